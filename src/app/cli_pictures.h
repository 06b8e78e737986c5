#pragma once
// How `kor` reads its pictures. An input picture (a BMP in any variant the
// reader takes, or a PNG) is the gray conversion of each pixel's colour (what
// the window shows for an unstretched picture). A result of kor — an 8-bit
// BMP whose colour table is the gray ramp — can also be read as its levels
// (pixel index = gray level). Each input is first checked as an input file
// (cli_files.h). Every failure has been reported when these return 0.

#include <string>

class timage;

// A picture as the gray image a pipeline works on; refuses a picture that
// does not fit a float matrix.
int read_pipeline_picture(const std::string& path, timage& image);
// A picture as its gray image, whatever its size (kor gray).
int read_input_picture(const std::string& path, timage& image);
// An 8-bit picture with the gray-ramp table as its levels (`as_levels` set),
// any other through the gray conversion.
int read_levels_or_converted(const std::string& path, timage& image, bool& as_levels);

// True when the name ends in ".koz" (any case): such operands are zerotree files.
bool is_zerotree_name(const std::string& path);
