/*
 * Draws the frame as one closed pen path, then paints the interior on request, all from positions
 * already laid out in gw.
 */
#include "plot/graph_border.h"

#include "platform/gdi_guard.h"
#include "plot/graph_setup.h"
#include "plot/graph_window_struct.h"

void draw_border(graph_setup_rec* setup, graph_window_struct* gw, int fill) {
  {
    tgdi_object pen(CreatePen(PS_SOLID, 1, setup->line_color));
    tselect_guard select(gw->hdc, pen.get());
    MoveToEx(gw->hdc, gw->start_col, gw->start_row, nullptr);
    LineTo(gw->hdc, gw->end_col, gw->start_row);
    LineTo(gw->hdc, gw->end_col, gw->end_row);
    LineTo(gw->hdc, gw->start_col, gw->end_row);
    LineTo(gw->hdc, gw->start_col, gw->start_row);
  }
  // FillRect leaves out the right and bottom edges, so plot_rect can end at end_col and end_row
  // without erasing the frame.
  if (fill) {
    tgdi_object brush(CreateSolidBrush(setup->back_color));
    FillRect(gw->hdc, &gw->plot_rect, static_cast<HBRUSH>(brush.get()));
  }
}
