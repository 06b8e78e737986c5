#pragma once
// A BMP file as the reader parsed it: the 40-byte info header, the colour
// table and the pixel rows exactly as stored (bottom-up, each row padded to a
// whole number of 32-bit words). The image window makes its device bitmap and
// palette from these three; the window-free code converts them to gray.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t kbmp_file_header_bytes = 14;
constexpr std::size_t kbmp_info_header_bytes = 40;
constexpr std::size_t kbmp_colour_bytes = 4;
constexpr std::uint16_t kbmp_file_type = 0x4D42;  // "BM" read little-endian

// The info header fields in file order.
struct tbmp_info_header {
  std::uint32_t header_size = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bit_count = 0;
  std::uint32_t compression = 0;
  std::uint32_t image_size = 0;
  std::int32_t x_pixels_per_metre = 0;
  std::int32_t y_pixels_per_metre = 0;
  std::uint32_t colours_used = 0;
  std::uint32_t important_colours = 0;
};

// One colour-table entry, in file order.
struct tbmp_colour {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;
};

struct tbmp_file {
  // After a successful read: colours_used is the table size (never 0) and
  // image_size the pixel bytes (computed when the file said 0).
  tbmp_info_header header;
  std::vector<tbmp_colour> colour_table;
  std::vector<std::uint8_t> pixel_data;  // header.image_size bytes
};

// Bytes of one stored row: whole 32-bit words.
std::uint64_t bmp_row_bytes(unsigned bit_count, std::uint64_t width);

// The stored row that shows as `row_from_top` (0 = top row of the picture).
const std::uint8_t* bmp_row_from_top(const tbmp_file& bmp, int row_from_top);

// Colour-table index of pixel `col` (0 = leftmost) of a stored row; the
// leftmost pixel sits in the high-order bits of its byte.
inline unsigned bmp_index_in_row(const std::uint8_t* row, unsigned bit_count, int col) {
  switch (bit_count) {
    case 8:
      return row[col];
    case 4:
      return (row[col >> 1] >> ((col & 1) ? 0 : 4)) & 0x0F;
    default:
      return (row[col >> 3] >> (7 - (col & 7))) & 0x01;
  }
}

// base raised to exponent by repeated multiplication; 1 when exponent <= 0.
int power_n(int base, int exponent);
