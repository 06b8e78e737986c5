#pragma once
// Drawing only the part of a gray image that a window can show: a picture
// larger than the client area costs no more than what lands inside it. The
// zerotree windows draw every bit plane this way while they run and keep the
// whole picture once (see their show_gray_image).

#include "platform/win_types.h"

struct graph_window_struct;
class timage;

// clear_window for a picture of cols x rows about to be drawn at the
// top-left of plot_rect: the client area is filled white except where the
// picture will cover it, which leaves the same pixels at less cost.
void clear_around_picture(graph_window_struct* gw, int cols, int rows);

// Draws `image` with its top-left pixel at (x, y) of `dc` as put_gray_image
// does, leaving out what would lie right of client.right or below
// client.bottom; TRUE also when nothing lands inside.
BOOL put_visible_gray_image(HDC dc, int x, int y, const timage& image, const RECT& client);
