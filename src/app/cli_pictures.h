#pragma once
// How `kor` reads its pictures and writes its results. An input picture (a
// BMP in any variant, or a PNG) is the gray conversion of each pixel's
// colour (what the window shows for an unstretched picture); results are 8-bit gray-ramp BMPs, pixel index =
// gray level. Every failure has been reported when these return 0.

#include <string>

class timage;

// A picture as the gray image a pipeline works on; refuses a picture that
// does not fit a float matrix.
int read_pipeline_picture(const std::string& path, timage& image);
// A picture as its gray image, whatever its size (kor gray).
int read_input_picture(const std::string& path, timage& image);
// The decoded operand of a comparison: a .koz file is decoded, a gray-ramp
// BMP is read as its levels, any other BMP like an input picture. A .koz
// whose data ran out early gives 0 with the image of its complete passes.
int read_decoded_picture(const std::string& path, timage& image);

int write_result_picture(const std::string& path, const timage& image);

// True when the name ends in ".koz" (any case): such operands are zerotree files.
bool is_zerotree_name(const std::string& path);
