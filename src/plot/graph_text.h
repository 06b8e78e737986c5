#pragma once
// Text at a point of a graph window's context, in its current font, colour
// and alignment; numbers formatted "%*.*f" as the axes write them.

#include "platform/win_types.h"

// Room for any number the axes write (longer ones are cut).
constexpr int number_text_size = 128;

void write_text(HDC dc, int x, int y, const char* text);
// `value` with field width `width` and `decimals` decimals.
void format_number(char* out, int width, int decimals, float value);
void write_number(HDC dc, int x, int y, int width, int decimals, float value);
// A number written centred on (x, y): the digits are centred, the blanks
// that pad them to their field width are not written.
void write_centred_number(HDC dc, int x, int y, int width, int decimals, float value);
// Width of `text` in the context's font.
int text_width(HDC dc, const char* text);
// The text after its leading blanks.
const char* without_padding(const char* text);
