#pragma once
// The 16-colour VGA palette: index 0 (black) is the default colour of the
// image windows, index 7 (light gray) the colour of grid lines.

#include "platform/win_types.h"

constexpr int vga_color_count = 16;

extern const COLORREF vga_rgb_color_table[vga_color_count];
extern const int vga_R_color_table[vga_color_count];
extern const int vga_G_color_table[vga_color_count];
extern const int vga_B_color_table[vga_color_count];

// The entry for index modulo 16 (the non-negative remainder).
COLORREF vga_to_rgb_color(int index);
