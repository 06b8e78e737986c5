#include "platform/console_answerer.h"

#include <cstdio>

int tconsole_answerer::answer(HWND, const char* text, const char* caption, unsigned style) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  const unsigned buttons = style & MB_TYPEMASK;
  return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}
