#pragma once
// What the zerotree windows write in the left margin beside their picture:
// the two status lines "Bit Plane:" / " p of  n" and, in the encoder window,
// the legend of the five map values in the grays of its map picture.
//
// Both draw into gw->hdc as laid out by the last graph_setup, with the gray
// palette selected (the legend's grays are palette indices).

#include "platform/win_types.h"

struct graph_window_struct;

// "Bit Plane:" at (iter_col, iter_row_1) and "%2d of %2d" at (iter_col,
// iter_row_2), both in `text_color`; the second line opaque and clipped to
// iter_rect, so that it erases the number it replaces. A text wider than
// iter_rect widens the box rather than losing its end.
void draw_bit_plane_status(graph_window_struct* gw, COLORREF text_color, int bit_plane, int bit_plane_total);

// The second status line's text: " 5 of  6".
const char* bit_plane_status_format();

// The legend: for map values 1 … 5 (POS, NEG, IZ, ZR, ZT) a box 4·x_margin
// wide and 4·y_margin high at x = 2·x_margin, the first at y = plot_rect.top
// + y_margin, each next one below the last; filled with palette gray
// (value − 1)·gray_step while that is below 255, otherwise an open box (left,
// bottom and right side in palette gray 0). Each label stands at x =
// 7·x_margin level with its box's top, in `text_color`.
void draw_map_legend(graph_window_struct* gw, COLORREF text_color, int gray_step);

// Where box k (1 … 5) of the legend lies, both corners included.
RECT map_legend_box(const graph_window_struct* gw, int k);

// The label of map value k (1 … 5).
const char* map_value_label(int k);
