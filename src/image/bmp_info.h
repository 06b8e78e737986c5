#pragma once
// The "Bitmap Info" report of a picture: file name, width, height, image size
// and, for a file that held its pixels in another form than the plain one
// (a PNG, true colour, RLE, bit fields, another header, top-down rows), what
// the file held.

#include <string>

#include "image/bmp_file.h"

// The four lines of the report.
int show_bmp_info(const char* file_name, long width, long height, long image_size);
// The four lines for the picture as held (Image Size: the bytes of its rows
// in memory), then the line of picture_stored_line when it is not empty.
int show_picture_info(const char* file_name, const tbmp_file& bmp);
// "Stored: PNG, 24 bits per pixel", "Stored: BMP, 124-byte header, 32 bits
// per pixel, bit fields", ...; empty for a plain BMP (40-byte header,
// uncompressed bottom-up rows of 1, 4 or 8 bits).
std::string picture_stored_line(const tbmp_stored& stored);
