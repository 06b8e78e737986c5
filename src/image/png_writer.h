#pragma once
// Writing pictures as PNG files through libpng: a gray image as an 8-bit
// gray PNG (the level is the gray value), a colour picture as an 8-bit RGB
// PNG; not interlaced, default compression, no ancillary chunks.

#include <cstdint>
#include <vector>

#include "image/rgb_picture.h"
#include "image/timage.h"

// The whole file in memory; empty for an empty image or when libpng fails.
std::vector<std::uint8_t> encode_gray_png(const timage& image);
std::vector<std::uint8_t> encode_rgb_png(const trgb_picture& picture);
