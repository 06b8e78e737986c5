/*
 * Draws a graph in two stages: the frame sets the world window in gw, and curves are then mapped
 * through that window, so the frame has to be drawn before them.
 */
#include "plot/xy_graph.h"

#include "plot/graph_axes.h"
#include "plot/graph_border.h"
#include "plot/graph_labels.h"
#include "plot/graph_primitives.h"
#include "plot/world_window.h"

void draw_graph_frame(graph_setup_rec* setup, graph_window_struct* gw) {
  set_graph_max_min_2(setup, gw);
  clear_window(gw);
  draw_border(setup, gw, 1);
  draw_border_axes(setup, gw);
  display_title(setup, gw);
  graph_x_y_labels(setup, gw);
}

void draw_xy_curve(graph_window_struct* gw, const float* x, const float* y, int count, COLORREF color) {
  if (count <= 0) return;
  int col = 0, row = 0;
  xy_to_window_col_row(gw, x[0], y[0], &col, &row);
  draw_color_line(gw, col, row, col, row, color);
  for (int i = 1; i < count; ++i) {
    int next_col = 0, next_row = 0;
    xy_to_window_col_row(gw, x[i], y[i], &next_col, &next_row);
    draw_color_line(gw, col, row, next_col, next_row, color);
    // Each segment starts at the pixel where the previous one ended.
    col = next_col;
    row = next_row;
  }
}
