#pragma once
// A scripted user for message boxes. Every box is recorded (owner, style,
// caption, text, answer). Boxes are answered from a queue of expectations in
// order; a box that does not match the next expectation, or arrives when none
// is left, is reported through `on_unexpected` (tests make that a failure)
// and answered with Cancel.

#include <functional>
#include <string>
#include <vector>

#include "platform/message_seam.h"

struct tmessage_box_record {
  HWND owner = nullptr;
  unsigned style = 0;
  std::string caption;
  std::string text;
  int answer = 0;
};

class ttest_answerer : public tmessage_answerer {
 public:
  // Expect a box with this caption (and, when `text` is not empty, this exact
  // text) next, and answer it with `answer`.
  void expect(std::string caption, std::string text = "", int answer = IDOK);
  // Answer every box not covered by an expectation with `answer` instead of
  // reporting it (for runs that show many reports).
  void answer_all(int answer);

  int answer(HWND owner, const char* text, const char* caption, unsigned style) override;

  const std::vector<tmessage_box_record>& shown() const { return shown_; }
  std::size_t pending() const { return expected_.size() - next_; }
  void clear();

  std::function<void(const std::string&)> on_unexpected;

 private:
  struct texpectation {
    std::string caption;
    std::string text;
    int answer;
  };
  std::vector<texpectation> expected_;
  std::size_t next_ = 0;
  int answer_all_ = 0;
  std::vector<tmessage_box_record> shown_;
};
