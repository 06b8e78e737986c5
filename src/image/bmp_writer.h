#pragma once
// Writing a gray image as an 8-bit BMP with the gray-ramp colour table:
// 40-byte info header, 256 colours, bottom-up rows padded to 4 bytes,
// pixel index = gray level, image size filled, pixel data at 54 + 1024.
// A colour picture becomes a 24-bit BMP: no colour table, blue, green, red
// per pixel, bottom-up rows padded to 4 bytes, pixel data at 54.

#include <cstdint>
#include <vector>

#include "image/rgb_picture.h"
#include "image/timage.h"

// The whole file in memory; empty for an empty image or one too large for a BMP.
std::vector<std::uint8_t> encode_gray_bmp(const timage& image);
// The 24-bit file; empty for an empty picture or one too large for a BMP.
std::vector<std::uint8_t> encode_rgb_bmp(const trgb_picture& picture);
// 1, or 0 after a "Write BMP" message (or the file opener's).
int write_gray_bmp(const char* path, const timage& image);
