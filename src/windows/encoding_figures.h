#pragma once
// What the encoder window writes in its left margin after a run, under the
// two bit-plane status lines: the size of the file it wrote, its bits per
// pixel and its compression ratio against the 8-bit gray image (one byte a
// pixel), as `kor encode` reports them:
//   "18374 bytes"
//   "0.5607 bpp"
//   "14.27 : 1"

#include <string>

#include "platform/win_types.h"

struct graph_window_struct;

constexpr int encoding_figure_lines = 3;

// Line k (0, 1, 2) of the figures of a file of `bytes` for `pixels` pixels.
std::string encoding_figure_text(int k, long long bytes, long long pixels);

// Where line k stands: x = iter_col, its top one text line below the second
// status line's (iter_row_2 + 2 · text height), each next line a text
// height and a y margin lower.
POINT encoding_figure_position(const graph_window_struct* gw, int k);

// Draws the three lines into gw->hdc, laid out by the last graph_setup, in
// `text_color`.
void draw_encoding_figures(graph_window_struct* gw, COLORREF text_color, long long bytes, long long pixels);
