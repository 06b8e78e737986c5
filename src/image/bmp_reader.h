#pragma once
// Reading a BMP in any of the common variants (see bmp_reader.cpp for what is
// accepted) into a tbmp_file of uncompressed bottom-up rows. Every failure is
// reported in a style-4 "Read BMP" box (or by the file opener) and gives 0.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/bmp_file.h"

// Parses the `size` bytes at `data`. On failure `bmp` holds the header fields
// parsed so far (the window shows them in its bitmap info) and no table or pixels.
int parse_bmp(const std::uint8_t* data, std::size_t size, tbmp_file& bmp);

// Opens `path` with open_input_binary_file, reads no more of it than its
// headers declare, and parses it as parse_bmp does.
int read_bmp_file(const char* path, tbmp_file& bmp);

// The same on a file the caller opened and has begun to read: `bytes` holds
// its first bytes (possibly none) and receives what is read after them.
int read_bmp_handle(int handle, std::vector<std::uint8_t>& bytes, tbmp_file& bmp);
