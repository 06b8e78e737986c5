/*
 * Holds sixteen palette colours in two forms, as separate red, green and blue arrays and as packed
 * COLORREF values, and wraps any integer onto an entry. The two forms agree index by index, so a
 * changed colour must be changed in both.
 */
#include "plot/vga_colors.h"

// Index 6 is a dark red (64, 0, 0), not the usual brown.
const int vga_R_color_table[vga_color_count] = {0, 0, 0, 0, 255, 255, 64, 192, 128, 128, 0, 128, 255, 255, 255, 255};
const int vga_G_color_table[vga_color_count] = {0, 0, 128, 255, 0, 0, 0, 192, 128, 128, 255, 255, 128, 128, 255, 255};
const int vga_B_color_table[vga_color_count] = {0, 255, 0, 255, 0, 255, 0, 192, 128, 255, 0, 255, 128, 255, 0, 255};

const COLORREF vga_rgb_color_table[vga_color_count] = {
    RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(0, 128, 0),     RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(64, 0, 0),      RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(128, 128, 255), RGB(0, 255, 0),     RGB(128, 255, 255),
    RGB(255, 128, 128), RGB(255, 128, 255), RGB(255, 255, 0),   RGB(255, 255, 255),
};

COLORREF vga_to_rgb_color(int index) {
  int i = index % vga_color_count;
  // The remainder takes the sign of index: -1 gives -1 and becomes 15, while 17 gives 1.
  if (i < 0) i += vga_color_count;
  return vga_rgb_color_table[i];
}
