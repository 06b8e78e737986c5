#pragma once
// The 256-entry gray colour table (entry i = (i, i, i)) of the BMPs the
// command line writes: in such a file the pixel index is the gray level.

#include <vector>

#include "image/bmp_file.h"

constexpr int kgray_ramp_entries = 256;

std::vector<tbmp_colour> gray_ramp_table();
// True for an 8-bit BMP whose table is exactly the ramp (reserved bytes aside).
bool has_gray_ramp(const tbmp_file& bmp);
