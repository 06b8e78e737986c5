#pragma once
// Reading a PNG (see png_reader.cpp for what is accepted) into a tbmp_file:
// an 8-bit palette picture or a 32-bit true-colour one, bottom-up rows.
// Every failure is reported in a style-4 "Read PNG" box (or by the file
// opener) and gives 0, `bmp` then holding no table or pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/bmp_file.h"

constexpr std::size_t kpng_signature_bytes = 8;

// True when the bytes begin with the eight-byte PNG signature.
bool is_png_signature(const std::uint8_t* data, std::size_t size);

// Parses the `size` bytes at `data`.
int parse_png(const std::uint8_t* data, std::size_t size, tbmp_file& bmp);

// Opens `path` with open_input_binary_file and parses the whole file.
int read_png_file(const char* path, tbmp_file& bmp);

// The same on a file the caller opened and has begun to read: `bytes` holds
// its first bytes and receives the rest.
int read_png_handle(int handle, std::vector<std::uint8_t>& bytes, tbmp_file& bmp);
