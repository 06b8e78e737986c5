#pragma once
// Writing a gray image as an 8-bit BMP with the gray-ramp colour table:
// 40-byte info header, 256 colours, bottom-up rows padded to 4 bytes,
// pixel index = gray level, image size filled, pixel data at 54 + 1024.

#include <cstdint>
#include <vector>

#include "image/timage.h"

// The whole file in memory; empty for an empty image or one too large for a BMP.
std::vector<std::uint8_t> encode_gray_bmp(const timage& image);
// 1, or 0 after a "Write BMP" message (or the file opener's).
int write_gray_bmp(const char* path, const timage& image);
