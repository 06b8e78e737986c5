#pragma once
// The world window of a graph — the x and y ranges it shows — and the
// mapping of world points onto the plotting area of the layout:
// win_x_min to first_col, win_x_max to last_col, win_y_min to last_row (the
// bottom), win_y_max to first_row (the top).

struct graph_setup_rec;
struct graph_window_struct;

// Sets the world window of `gw` from x_min .. x_max and y_min .. y_max of
// `setup`: as they are, or widened by 5 % of their range on each side when
// the window is scaled from data. A range below 1e-8 becomes one unit from
// the low end up (a constant signal). A window given high end first is kept:
// its axis runs the other way.
void set_graph_max_min_2(graph_setup_rec* setup, graph_window_struct* gw);

// The pixel of world point (x, y); false when the point lay outside the
// world window and was moved onto its edge.
bool xy_to_window_col_row(graph_window_struct* gw, float x, float y, int* col, int* row);
