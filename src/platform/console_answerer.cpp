#include "platform/console_answerer.h"

#include <cstdio>

int tconsole_answerer::answer(HWND, const char* text, const char* caption, unsigned style) {
  // Box texts break lines with "\r\n"; a terminal wants plain "\n".
  std::fprintf(stderr, "%s: ", caption);
  for (const char* c = text; *c != '\0'; ++c)
    if (!(c[0] == '\r' && c[1] == '\n')) std::fputc(*c, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  const unsigned buttons = style & MB_TYPEMASK;
  return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}
