#pragma once
// The drawing primitives of a graph window's context: clearing, lines in the
// current pen or in a colour, and filled rectangles with both corners
// included. Pens and brushes are made and deleted per call.

#include "platform/win_types.h"

struct graph_window_struct;

// Fills client_rect with the stock white brush.
void clear_window(graph_window_struct* gw);
// From (x1, y1) to (x2, y2) in the current pen; the end point is not painted.
void line(graph_window_struct* gw, int x1, int y1, int x2, int y2);
// The same with a new solid pen one pixel wide in `color`.
void draw_color_line(graph_window_struct* gw, int x1, int y1, int x2, int y2, COLORREF color);
// Fills left..right x top..bottom, both corners included.
void color_rect(HDC hdc, int left, int top, int right, int bottom, COLORREF color);
