/*
 * Shows message boxes and reduces the answer to 1 or 0. Both public functions end in show, which
 * looks up the style flags and gives the focus back to the window that had it.
 */
#include "messages/message_box.h"

#include <cstdarg>
#include <cstdio>

#include "platform/message_seam.h"

const std::uint16_t mb_styles[4] = {
    MB_OKCANCEL | MB_ICONHAND,
    MB_OKCANCEL | MB_ICONASTERISK,
    MB_YESNOCANCEL | MB_ICONQUESTION,
    MB_OKCANCEL | MB_ICONEXCLAMATION,
};

namespace {

// Styles outside 1..4 do not exist; a caller bug should still show its text.
unsigned style_flags(int style) {
  // Styles count from 1, the table from 0: style 3 reads entry 2, the question box.
  return (style >= 1 && style <= 4) ? mb_styles[style - 1] : mb_styles[0];
}

int show(int style, const char* caption, const char* text) {
  HWND owner = GetFocus();
  const int answer = MessageBox(owner, text, caption, style_flags(style));
  SetFocus(owner);
  return (answer == IDOK || answer == IDYES) ? 1 : 0;
}

}  // namespace

int message_puts(int style, const char* caption, const char* text) {
  return show(style, caption, text);
}

int message_printf(int style, const char* caption, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // Bounded by the buffer, so longer text is cut and still null-terminated.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return show(style, caption, buffer);
}
