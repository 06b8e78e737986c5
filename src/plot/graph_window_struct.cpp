/*
 * Manages a graph window's device context and turns its client size into pixel positions.
 * graph_setup acquires a context if none is held, measures a sample text and passes both sizes to
 * graph_layout, which needs no context. The drawing code reads the resulting fields, so the layout
 * must be redone after a resize. The context stays held until release_dc.
 */
#include "plot/graph_window_struct.h"

#include <cmath>
#include <cstring>

#include "messages/message_box.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

const float rstart_col = 0.175f;
const float rstart_row = 0.02f;
const float riter_row_1 = 0.62f;
const float riter_col = 0.002f;

namespace {

// ceil of an int times a float constant, the product formed in double.
int ceil_product(int value, float fraction) {
  // Rounds up: 300 x 0.62f lies slightly above 186 and gives 187.
  return static_cast<int>(std::ceil(static_cast<double>(value) * static_cast<double>(fraction)));
}

}  // namespace

graph_window_struct make_graph_window_struct(HWND hwnd) {
  graph_window_struct gw;
  std::memset(&gw, 0, sizeof gw);
  gw.hdc = nullptr;
  gw.hwnd = hwnd;
  return gw;
}

int set_dc_and_mode(graph_window_struct* gw) {
  // Overwriting a held handle would lose the only copy needed to release it.
  if (gw->hdc != nullptr) release_dc(gw);
  gw->hdc = GetDC(gw->hwnd);
  if (gw->hdc == nullptr) {
    message_puts(4, "UWGRSET", "Problem getting DC for this window!");
    return 0;
  }
  // Equal extents and default origins: one logical unit is one pixel, the
  // origin is the top-left corner and rows grow downward.
  SetMapMode(gw->hdc, MM_ISOTROPIC);
  // Extents only take effect in a scalable mapping mode, so the mode is set first; MM_ISOTROPIC
  // also needs the window extent before the viewport extent.
  SetWindowExtEx(gw->hdc, 2, 2, nullptr);
  SetViewportExtEx(gw->hdc, 2, 2, nullptr);
  return 1;
}

void release_dc(graph_window_struct* gw) {
  if (gw->hdc == nullptr) return;
  ReleaseDC(gw->hwnd, gw->hdc);
  // Null makes a second release do nothing and makes the next graph_setup fetch a fresh context.
  gw->hdc = nullptr;
}

int graph_setup(graph_window_struct* gw) {
  if (gw->hdc == nullptr && set_dc_and_mode(gw) == 0) return 0;
  RECT client{0, 0, 0, 0};
  GetClientRect(gw->hwnd, &client);
  SIZE text{0, 0};
  // 7 is the length of graph_layout_text and must change with it.
  GetTextExtentPoint(gw->hdc, graph_layout_text, 7, &text);
  graph_layout(gw, client, text);
  return 1;
}

void graph_layout(graph_window_struct* gw, const RECT& client_rect, SIZE text_size) {
  gw->client_rect = client_rect;
  const int w = gw->client_width = client_rect.right;
  const int h = gw->client_height = client_rect.bottom;
  gw->text_size = text_size;
  const int cx = text_size.cx;
  const int cy = text_size.cy;

  // The margins come first because the positions below build on them. A text of 56 x 16 gives
  // y_margin 4 and x_margin 5; the minimum of 2 keeps gaps and tics visible with tiny fonts.
  gw->y_margin = cy / 4;
  if (gw->y_margin < 2) gw->y_margin = 2;
  gw->x_margin = cx / 10;
  if (gw->x_margin < 2) gw->x_margin = 2;
  gw->x_tic_len = gw->x_margin;
  gw->y_tic_len = gw->y_margin;

  // In a 400 x 300 client area with that text, the border runs from column 70 to 334 and from row
  // 22 to 264.
  gw->start_col = ceil_product(w, rstart_col);
  gw->end_col = w - cx - 2 * gw->x_margin;
  // The half text height is a real number; the sum is truncated.
  gw->start_row = static_cast<int>(ceil_product(h, rstart_row) + cy / 2.0 + 2 * gw->y_margin);
  gw->title_row = gw->start_row - gw->y_margin;
  gw->end_row = h - 2 * cy - gw->y_margin;

  gw->first_col = gw->start_col + gw->x_margin / 2;
  gw->last_col = gw->end_col - gw->x_margin / 2;
  gw->last_row = gw->end_row - gw->y_margin / 2;
  gw->first_row = gw->start_row + gw->y_margin / 2;
  // Both end rows count, hence the added one: rows 24 to 262 make 239.
  gw->no_of_rows = gw->last_row - gw->first_row + 1;
  gw->no_of_cols = gw->last_col - gw->first_col + 1;
  gw->mid_col = gw->no_of_cols / 2 + gw->first_col;
  gw->mid_row = gw->no_of_rows / 2 + gw->first_row;

  gw->iter_row_1 = ceil_product(h, riter_row_1);
  gw->iter_row_2 = 2 * cy + gw->iter_row_1;
  gw->iter_col = ceil_product(w, riter_col);
  gw->x_label_row = gw->end_row + gw->y_margin;
  gw->y_label_col = gw->end_col + gw->x_margin;

  // Right and bottom are exclusive in a RECT, so columns 70 and 334 of the border leave 71 to 333
  // as the interior.
  gw->plot_rect = RECT{gw->start_col + 1, gw->start_row + 1, gw->end_col, gw->end_row};
  gw->iter_rect = RECT{gw->iter_col, gw->iter_row_2, gw->iter_col + cx, gw->iter_row_2 + cy};
}
