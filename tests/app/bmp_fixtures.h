#pragma once
// Small BMP files made by the tests, and an independent reader of the 8-bit
// gray-ramp BMPs kor writes, so a result is checked byte by byte rather than
// through the library that wrote it.

#include <cstdint>
#include <string>
#include <vector>

struct tpalette_entry {
  std::uint8_t red, green, blue;
};

// An 8-bit bottom-up BMP with a 40-byte header; `indices` row-major, top row first.
void write_indexed_bmp(const std::string& path, int width, int height,
                       const std::vector<tpalette_entry>& palette,
                       const std::vector<std::uint8_t>& indices);
// The 256-entry gray ramp, entry i = (i, i, i).
std::vector<tpalette_entry> gray_ramp();

struct tgray_bmp {
  bool valid = false;   // 8 bits, 40-byte header, bottom-up, 256-entry gray ramp, sizes consistent
  std::string problem;  // why not, when not valid
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> levels;  // row-major, top row first
  int level(int row, int col) const { return levels[static_cast<std::size_t>(row) * width + col]; }
};

tgray_bmp read_gray_bmp(const std::string& path);

std::vector<std::uint8_t> file_bytes(const std::string& path);
