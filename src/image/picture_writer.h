#pragma once
// Saving a picture as seen: the file format follows the name (".png", in any
// case, gives a PNG, anything else a BMP); a picture all of whose pixels are
// gray is written as the 8-bit gray image of its levels (a BMP with the
// gray-ramp table, as `kor` writes, or a gray PNG), any other as 24-bit
// colour.

#include <cstdint>
#include <string>
#include <vector>

#include "image/bmp_file.h"
#include "image/rgb_picture.h"

tpicture_format picture_format_of_name(const std::string& path);
// The whole file; empty when the picture is empty, too large for the format
// or cannot be encoded.
std::vector<std::uint8_t> encode_picture_file(const trgb_picture& picture, tpicture_format format);
