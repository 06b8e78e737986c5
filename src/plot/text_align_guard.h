#pragma once
// Sets a context's text alignment for the length of a scope and puts the
// previous one back at its end.

#include "platform/win_gdi.h"

class ttext_align_guard {
 public:
  ttext_align_guard(HDC dc, UINT align) : dc_(dc), previous_(SetTextAlign(dc, align)) {}
  ~ttext_align_guard() {
    if (previous_ != GDI_ERROR) SetTextAlign(dc_, previous_);
  }
  ttext_align_guard(const ttext_align_guard&) = delete;
  ttext_align_guard& operator=(const ttext_align_guard&) = delete;

 private:
  HDC dc_;
  UINT previous_;
};
