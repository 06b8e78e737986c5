#pragma once
// A whole x-y graph on a context laid out by graph_setup: the frame (world
// window, clearing, filled border, tic marks, title, labels) and curves
// through sample points. Any plot of x/y data draws itself with these two.

#include "platform/win_types.h"

struct graph_setup_rec;
struct graph_window_struct;

// In this order: set_graph_max_min_2, clear_window, draw_border with
// filling, draw_border_axes, display_title, graph_x_y_labels.
void draw_graph_frame(graph_setup_rec* setup, graph_window_struct* gw);

// The polyline through (x[i], y[i]), i = 0 .. count - 1, in `color`, one
// pen per segment; points outside the world window are moved onto its edge.
// The first point is drawn as a segment of length zero, which paints nothing.
void draw_xy_curve(graph_window_struct* gw, const float* x, const float* y, int count, COLORREF color);
