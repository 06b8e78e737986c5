#pragma once
// How `kor` reads its pictures. An input picture is the gray conversion of
// each pixel's palette colour (what the window shows for an unstretched BMP).
// A result of kor — an 8-bit BMP whose colour table is the gray ramp — can
// also be read as its levels (pixel index = gray level). Each input is first
// checked as an input file (cli_files.h). Every failure has been reported
// when these return 0.

#include <string>

class timage;

// A BMP as the gray image a pipeline works on; refuses a picture that does
// not fit a float matrix.
int read_pipeline_picture(const std::string& path, timage& image);
// A BMP as its gray image, whatever its size (kor gray).
int read_input_picture(const std::string& path, timage& image);
// A gray-ramp BMP as its levels (`as_levels` set), any other through the
// gray conversion.
int read_levels_or_converted(const std::string& path, timage& image, bool& as_levels);

// True when the name ends in ".koz" (any case): such operands are zerotree files.
bool is_zerotree_name(const std::string& path);
