#pragma once
// The texts around a graph: the title above the border, the numbers at the
// ends of the axes, the x-axis label on the bottom edge of the client area
// and the y-axis label rotated to read upward, left of the border.
//
// The title is written in the context's current text colour; the labels
// and end numbers in the setup's text colour, which graph_x_y_labels leaves
// set on the context.

#include "platform/win_gdi.h"

struct graph_setup_rec;
struct graph_window_struct;

// The y-axis label's font: bold, 12 pixels, running upward at 90 degrees,
// every other field the default.
extern const LOGFONT y_label_font;

// graph_title centred over the border on title_row, when show_title is on.
void display_title(graph_setup_rec* setup, graph_window_struct* gw);
// Sets the text colour, then writes the end numbers and axis labels that
// show_x_max_min, label_x_axis, show_y_max_min and label_y_axis ask for.
void graph_x_y_labels(graph_setup_rec* setup, graph_window_struct* gw);
