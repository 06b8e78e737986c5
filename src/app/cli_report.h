#pragma once
// While it lives, message boxes print their text on standard output (line
// ends made "\n") instead of on stderr: for the reports that are the very
// result of a command, so that `kor info` and `kor compare` can be piped.

#include "platform/message_seam.h"

class tstdout_report : public tmessage_answerer {
 public:
  tstdout_report();
  ~tstdout_report() override;
  tstdout_report(const tstdout_report&) = delete;
  tstdout_report& operator=(const tstdout_report&) = delete;

  int answer(HWND owner, const char* text, const char* caption, unsigned style) override;

 private:
  tmessage_answerer* previous_;
};
