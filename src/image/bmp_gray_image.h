#pragma once
// From a picture to the gray image all computation runs on: the gray
// conversion of each pixel's colour (its palette colour, or its own in a
// true-colour picture), as the image window shows an unstretched picture.

#include "image/bmp_file.h"
#include "image/timage.h"

// Allocates `image` (rows = height, cols = width, its gray_levels kept) and
// fills it; row 1 is the top row of the picture. 1, or 0 after a message.
int bmp_to_gray_image(const tbmp_file& bmp, timage& image);
// Copies the pixel indices themselves as levels (for gray-ramp BMPs); a
// true-colour picture has none and is refused with a message.
int bmp_to_level_image(const tbmp_file& bmp, timage& image);

// Picture file (any BMP read_picture_file accepts, or a PNG) -> gray image by conversion.
int read_gray_image(const char* path, timage& image);
// An 8-bit picture with the gray-ramp table is read as its levels (pixel
// index = level), any other through the gray conversion.
int read_gray_levels_or_convert(const char* path, timage& image);
