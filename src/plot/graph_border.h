#pragma once
// The border of a graph: a one-pixel rectangle in the line colour through
// start_col .. end_col and start_row .. end_row, and its interior
// (plot_rect) filled with the back colour.

struct graph_setup_rec;
struct graph_window_struct;

// The rectangle, and the interior fill when `fill` is non-zero.
void draw_border(graph_setup_rec* setup, graph_window_struct* gw, int fill);
