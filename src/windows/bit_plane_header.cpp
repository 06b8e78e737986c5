/*
 * Draws the margin text and the map legend straight into gw->hdc, taking every position from
 * layout fields of the graph window. The status number is painted over an opaque box so it can be
 * redrawn in place, while other text goes through text_at. The legend asks map_legend_box for each
 * box, so fill, outline and label share one geometry. Both drawing calls set the context's text
 * colour and leave it set.
 */
#include "windows/bit_plane_header.h"

#include <cstdio>
#include <cstring>

#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"
#include "plot/graph_primitives.h"
#include "plot/graph_window_struct.h"

namespace {

constexpr int legend_boxes = 5;
const char* const labels[legend_boxes] = {"POS", "NEG", "IZ", "ZR", "ZT"};

void text_at(HDC dc, int x, int y, const char* text) { TextOut(dc, x, y, text, static_cast<int>(std::strlen(text))); }

}  // namespace

const char* bit_plane_status_format() { return "%2d of %2d"; }

void draw_bit_plane_status(graph_window_struct* gw, COLORREF text_color, int bit_plane, int bit_plane_total) {
  HDC dc = gw->hdc;
  SetTextColor(dc, text_color);
  text_at(dc, gw->iter_col, gw->iter_row_1, "Bit Plane:");
  char status[32];
  std::snprintf(status, sizeof status, bit_plane_status_format(), bit_plane, bit_plane_total);
  const int length = static_cast<int>(std::strlen(status));
  // A copy, so widening it for a long number leaves iter_rect as laid out.
  RECT box = gw->iter_rect;
  SIZE extent{};
  if (GetTextExtentPoint32(dc, status, length, &extent) && gw->iter_col + extent.cx > box.right)
    box.right = gw->iter_col + extent.cx;
  ExtTextOut(dc, gw->iter_col, gw->iter_row_2, ETO_OPAQUE | ETO_CLIPPED, &box, status, static_cast<UINT>(length),
             nullptr);
}

RECT map_legend_box(const graph_window_struct* gw, int k) {
  const int height = 4 * gw->y_margin;
  RECT box;
  box.left = 2 * gw->x_margin;
  box.right = 6 * gw->x_margin - 1;
  // With plot_rect.top 20 and y_margin 10, box 1 covers rows 30 to 69 and box 2 rows 70 to 109.
  box.top = gw->plot_rect.top + gw->y_margin + (k - 1) * height;
  box.bottom = box.top + height - 1;
  return box;
}

// A k outside 1 to 5 gives an empty string, not null.
const char* map_value_label(int k) { return k >= 1 && k <= legend_boxes ? labels[k - 1] : ""; }

void draw_map_legend(graph_window_struct* gw, COLORREF text_color, int gray_step) {
  HDC dc = gw->hdc;
  SetTextColor(dc, text_color);
  for (int k = 1; k <= legend_boxes; ++k) {
    const RECT box = map_legend_box(gw, k);
    const int gray = (k - 1) * gray_step;
    // With gray_step 64 the first four boxes get indices 0, 64, 128 and 192; the fifth reaches 256
    // and is outlined.
    if (gray < 255) {
      color_rect(dc, box.left, box.top, box.right, box.bottom, PALETTEINDEX(static_cast<WORD>(gray)));
    } else {
      // The white of ZT is the background: only the outline shows it. GDI
      // lines leave out their end point, hence the one-pixel extensions.
      tgdi_object pen(CreatePen(PS_SOLID, 1, PALETTEINDEX(0)));
      tselect_guard select(dc, pen.get());
      MoveToEx(dc, box.left, box.top, nullptr);
      LineTo(dc, box.left, box.bottom);
      LineTo(dc, box.right, box.bottom);
      LineTo(dc, box.right, box.top - 1);
    }
    text_at(dc, 7 * gw->x_margin, box.top, labels[k - 1]);
  }
}
