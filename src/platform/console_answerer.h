#pragma once
// Answers every message box by printing it to stderr ("caption: text") and
// pressing OK (or Yes). Used by the command line and by default.

#include "platform/message_seam.h"

class tconsole_answerer : public tmessage_answerer {
 public:
  int answer(HWND owner, const char* text, const char* caption, unsigned style) override;
};
