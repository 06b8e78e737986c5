/*
 * Thin GDI helpers that paint at once into whichever context the caller holds, so one must be
 * acquired before any call.
 */
#include "plot/graph_primitives.h"

#include "platform/gdi_guard.h"
#include "plot/graph_window_struct.h"

void clear_window(graph_window_struct* gw) {
  FillRect(gw->hdc, &gw->client_rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void line(graph_window_struct* gw, int x1, int y1, int x2, int y2) {
  MoveToEx(gw->hdc, x1, y1, nullptr);
  LineTo(gw->hdc, x2, y2);
}

void draw_color_line(graph_window_struct* gw, int x1, int y1, int x2, int y2, COLORREF color) {
  tgdi_object pen(CreatePen(PS_SOLID, 1, color));
  tselect_guard select(gw->hdc, pen.get());
  line(gw, x1, y1, x2, y2);
}

void color_rect(HDC hdc, int left, int top, int right, int bottom, COLORREF color) {
  tgdi_object brush(CreateSolidBrush(color));
  // FillRect excludes the right and bottom edges, so one is added to each; with left and right
  // both 5, one column is still painted.
  const RECT rect{left, top, right + 1, bottom + 1};
  FillRect(hdc, &rect, static_cast<HBRUSH>(brush.get()));
}
