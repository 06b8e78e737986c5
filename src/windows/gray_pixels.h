#pragma once
// Drawing gray images: one pixel through a pen in a palette-index gray, as
// every picture window's show_gray_image is defined, and the whole image in
// one bulk copy that puts every pixel where and in the gray put_gray_pixel
// would (the tests compare the two pixel by pixel).

#include "platform/win_types.h"

struct graph_window_struct;
class timage;

// Pixel (row, col) of an image (from 1) at (plot_rect.left + col - 1,
// plot_rect.top + row - 1) in palette entry `gray` of the selected palette.
void put_gray_pixel(graph_window_struct* gw, int row, int col, int gray);

// The palette index put_gray_pixel gets for a pixel value: value limited
// from above to gray_levels - 1, times 256 / gray_levels.
int gray_palette_index(int value, int gray_levels);

// Draws `image` with its top-left pixel at (x, y) of `dc` in the grays of the
// 256-entry gray ramp (entry i = (i, i, i)), as put_gray_pixel does with the
// gray palette selected; FALSE when the platform refused.
BOOL put_gray_image(HDC dc, int x, int y, const timage& image);
// The same for the top-left rows x cols of `image` alone, which reads no
// other pixel; FALSE also when the part is empty or larger than the image.
BOOL put_gray_image_part(HDC dc, int x, int y, const timage& image, int rows, int cols);
