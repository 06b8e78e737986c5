#pragma once
// For its lifetime, report boxes (information) are answered OK without
// being shown; every other box — a failure, a warning, a question — goes to
// whoever answered boxes before. For a computation whose reports the user
// has already read once, such as the rate–distortion table of an encoding.

#include "platform/message_seam.h"

class tquiet_reports : public tmessage_answerer {
 public:
  tquiet_reports() : previous_(set_message_answerer(this)) {}
  ~tquiet_reports() override { set_message_answerer(previous_); }
  tquiet_reports(const tquiet_reports&) = delete;
  tquiet_reports& operator=(const tquiet_reports&) = delete;

  int answer(HWND owner, const char* text, const char* caption, unsigned style) override {
    if ((style & MB_ICONMASK) == MB_ICONASTERISK) return IDOK;
    return previous_->answer(owner, text, caption, style);
  }

 private:
  tmessage_answerer* previous_;  // never null: the console answerer at least
};
