/*
 * Formats a run's size figures and stacks them in the left margin, pairing each line's text with a
 * position computed from the same index.
 */
#include "windows/encoding_figures.h"

#include <cstdio>

#include "platform/win_gdi.h"
#include "plot/graph_window_struct.h"
#include "zerotree/rate_distortion.h"

std::string encoding_figure_text(int k, long long bytes, long long pixels) {
  char text[64] = {};
  switch (k) {
    case 0: std::snprintf(text, sizeof text, "%lld bytes", bytes); break;
    case 1: std::snprintf(text, sizeof text, "%.4f bpp", bits_per_pixel(bytes, pixels)); break;
    case 2: std::snprintf(text, sizeof text, "%.2f : 1", compression_ratio(bytes, pixels)); break;
    // A k other than 0 to 2 leaves the zeroed buffer, so the text is empty.
    default: break;
  }
  return text;
}

POINT encoding_figure_position(const graph_window_struct* gw, int k) {
  const int cy = gw->text_size.cy;
  // With iter_row_2 100, text height 16 and y_margin 4, the lines start at 132, 152 and 172.
  return POINT{gw->iter_col, gw->iter_row_2 + 2 * cy + k * (cy + gw->y_margin)};
}

void draw_encoding_figures(graph_window_struct* gw, COLORREF text_color, long long bytes, long long pixels) {
  HDC dc = gw->hdc;
  SetTextColor(dc, text_color);
  for (int k = 0; k < encoding_figure_lines; ++k) {
    const std::string text = encoding_figure_text(k, bytes, pixels);
    const POINT at = encoding_figure_position(gw, k);
    TextOut(dc, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
  }
}
