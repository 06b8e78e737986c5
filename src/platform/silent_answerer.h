#pragma once
// Answers every message box with OK without showing or printing it: for the
// fuzzers and benchmarks, whose runs would otherwise drown in reports.

#include "platform/message_seam.h"

class tsilent_answerer : public tmessage_answerer {
 public:
  int answer(HWND, const char*, const char*, unsigned) override { return IDOK; }
};
