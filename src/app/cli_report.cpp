/*
 * Sends message-box texts to standard output by being the message answerer from construction to
 * destruction. The previous answerer is then put back, so nested instances must end in reverse
 * order.
 */
#include "app/cli_report.h"

#include <cstdio>
#include <cstring>

tstdout_report::tstdout_report() : previous_(set_message_answerer(this)) {}

tstdout_report::~tstdout_report() { set_message_answerer(previous_); }

int tstdout_report::answer(HWND, const char* text, const char*, unsigned style) {
  for (const char* c = text; *c != '\0'; ++c)
    if (*c != '\r') std::fputc(*c, stdout);
  // Testing for an empty text first keeps the index from wrapping below zero.
  if (*text == '\0' || text[std::strlen(text) - 1] != '\n')
    std::fputc('\n', stdout);
  std::fflush(stdout);
  const unsigned buttons = style & MB_TYPEMASK;
  return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}
