/*
 * Formats numbers into a local buffer and hands them to TextOut, whose use of (x, y) depends on
 * the alignment the caller has set.
 */
#include "plot/graph_text.h"

#include <cstdio>
#include <cstring>

#include "platform/win_gdi.h"

void write_text(HDC dc, int x, int y, const char* text) {
  TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void format_number(char* out, int width, int decimals, float value) {
  // The width is a minimum: with width 6 and 3 decimals, 1234.5 becomes "1234.500". `out` must
  // hold number_text_size bytes.
  std::snprintf(out, number_text_size, "%*.*f", width, decimals, static_cast<double>(value));
}

void write_number(HDC dc, int x, int y, int width, int decimals, float value) {
  char text[number_text_size];
  format_number(text, width, decimals, value);
  write_text(dc, x, y, text);
}

void write_centred_number(HDC dc, int x, int y, int width, int decimals, float value) {
  char text[number_text_size];
  format_number(text, width, decimals, value);
  write_text(dc, x, y, without_padding(text));
}

int text_width(HDC dc, const char* text) {
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, text, static_cast<int>(std::strlen(text)), &extent);
  return extent.cx;
}

// Returns a pointer into `text`, not a copy; the terminator ends the loop, so an all-blank text
// gives an empty string.
const char* without_padding(const char* text) {
  while (*text == ' ') ++text;
  return text;
}
