/*
 * Checks each message box against the next queued expectation, then falls back to a blanket
 * answer, then to a report and Cancel; every outcome is recorded.
 */
#include "platform/test_answerer.h"

#include <cstdio>

void ttest_answerer::expect(std::string caption, std::string text, int answer) {
  expected_.push_back({std::move(caption), std::move(text), answer});
}

void ttest_answerer::answer_all(int answer) { answer_all_ = answer; }

int ttest_answerer::answer(HWND owner, const char* text, const char* caption, unsigned style) {
  tmessage_box_record record{owner, style, caption, text, IDCANCEL};
  if (next_ < expected_.size()) {
    const texpectation& e = expected_[next_];
    // A mismatch leaves next_ alone, so the same expectation still waits for a later box.
    if (e.caption == record.caption && (e.text.empty() || e.text == record.text)) {
      ++next_;
      record.answer = e.answer;
      shown_.push_back(record);
      return record.answer;
    }
  }
  // Zero means no blanket answer is set.
  if (answer_all_ != 0) {
    record.answer = answer_all_;
    shown_.push_back(record);
    return record.answer;
  }
  std::string what = "unscripted message box: [" + record.caption + "] " + record.text;
  if (next_ < expected_.size())
    what += "  (expected [" + expected_[next_].caption + "] " + expected_[next_].text + ")";
  // Recorded before the callback runs, so shown() already includes this box there.
  shown_.push_back(record);
  if (on_unexpected)
    on_unexpected(what);
  else
    std::fprintf(stderr, "%s\n", what.c_str());
  return record.answer;
}

// Leaves on_unexpected installed.
void ttest_answerer::clear() {
  expected_.clear();
  next_ = 0;
  answer_all_ = 0;
  shown_.clear();
}
