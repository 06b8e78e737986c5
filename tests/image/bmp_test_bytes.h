#pragma once
// Tiny BMP files built field by field for the reader and writer tests.

#include <cstdint>
#include <vector>

struct tbmp_fields {
  char type[2] = {'B', 'M'};
  std::uint32_t pixel_offset = 0;  // the reader never consults it
  std::uint32_t header_size = 40;
  std::int32_t width = 2;
  std::int32_t height = 2;
  std::uint16_t bit_count = 1;
  std::uint32_t compression = 0;
  std::uint32_t image_size = 0;
  std::uint32_t colours_used = 0;
  // What follows the 54 header bytes: table entries (b, g, r, 0) and then pixel bytes.
  std::vector<std::uint8_t> table;
  std::vector<std::uint8_t> pixels;
};

inline void put_le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::vector<std::uint8_t> bmp_bytes(const tbmp_fields& f) {
  std::vector<std::uint8_t> out;
  out.push_back(static_cast<std::uint8_t>(f.type[0]));
  out.push_back(static_cast<std::uint8_t>(f.type[1]));
  put_le(out, 0, 4);  // file size
  put_le(out, 0, 4);  // reserved
  put_le(out, f.pixel_offset, 4);
  put_le(out, f.header_size, 4);
  put_le(out, static_cast<std::uint32_t>(f.width), 4);
  put_le(out, static_cast<std::uint32_t>(f.height), 4);
  put_le(out, 1, 2);
  put_le(out, f.bit_count, 2);
  put_le(out, f.compression, 4);
  put_le(out, f.image_size, 4);
  put_le(out, 2835, 4);
  put_le(out, 2835, 4);
  put_le(out, f.colours_used, 4);
  put_le(out, 0, 4);
  out.insert(out.end(), f.table.begin(), f.table.end());
  out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  return out;
}

// A valid 2 x 2 1-bit file: black and white, top row "white black", bottom
// row "black white".
inline tbmp_fields two_by_two_bw() {
  tbmp_fields f;
  f.table = {0, 0, 0, 0, 255, 255, 255, 0};
  f.pixels = {0x40, 0, 0, 0,   // bottom row: 0 1
              0x80, 0, 0, 0};  // top row: 1 0
  return f;
}
