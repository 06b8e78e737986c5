#pragma once
// The wait cursor for the length of a scope; the previous cursor comes back
// at its end (also on the early returns of a failing operation).

#include "platform/win_user.h"

class twait_cursor {
 public:
  twait_cursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~twait_cursor() { SetCursor(previous_); }
  twait_cursor(const twait_cursor&) = delete;
  twait_cursor& operator=(const twait_cursor&) = delete;

 private:
  HCURSOR previous_;
};
