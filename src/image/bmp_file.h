#pragma once
// A picture as the readers hand it over, in the one form the image window
// makes its device bitmap and palette from: a 40-byte info header describing
// uncompressed bottom-up rows, each padded to a whole number of 32-bit words,
// of either 1, 4 or 8 bits per pixel with a colour table, or 32 bits per
// pixel (blue, green, red, 0) without one. Whatever the file held (RLE, bit
// fields, 16 or 24 bits, top-down rows, an OS/2 header, a PNG) is in `stored`.
// The window-free code converts the picture to gray.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t kbmp_file_header_bytes = 14;
constexpr std::size_t kbmp_info_header_bytes = 40;
constexpr std::size_t kbmp_colour_bytes = 4;
constexpr std::uint16_t kbmp_file_type = 0x4D42;  // "BM" read little-endian
// Bits per pixel of a true-colour picture in the record.
constexpr unsigned kbmp_true_colour_bits = 32;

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

// What the file itself held, for reports; the record's header describes the
// pixels as they are held in memory.
enum class tpicture_format { bmp, png };
struct tbmp_stored {
  tpicture_format format = tpicture_format::bmp;
  std::uint32_t header_size = 0;   // 12, 40, 52, 56, 108 or 124 for a BMP; 0 for a PNG
  std::uint32_t compression = 0;   // of a BMP: 0 none, 1 RLE8, 2 RLE4, 3 bit fields
  unsigned bit_count = 0;          // bits per pixel (of a PNG: channels times depth)
  bool top_down = false;           // rows stored top row first
  std::uint64_t pixel_offset = 0;  // where the pixel data began in the file
};

struct tbmp_file {
  // After a successful read: header_size 40, height positive, compression 0;
  // bit_count 1, 4 or 8 with colours_used the table size (never 0), or 32
  // with colours_used 0 and no table; image_size the pixel bytes.
  tbmp_info_header header;
  std::vector<tbmp_colour> colour_table;
  std::vector<std::uint8_t> pixel_data;  // header.image_size bytes
  tbmp_stored stored;
};

inline bool bmp_is_true_colour(const tbmp_file& bmp) {
  return bmp.header.bit_count == kbmp_true_colour_bits;
}

// Bytes of one stored row: whole 32-bit words.
std::uint64_t bmp_row_bytes(unsigned bit_count, std::uint64_t width);

// The stored row that shows as `row_from_top` (0 = top row of the picture).
const std::uint8_t* bmp_row_from_top(const tbmp_file& bmp, int row_from_top);

// Colour-table index of pixel `col` (0 = leftmost) of a stored row of a
// palette picture; the leftmost pixel sits in the high-order bits of its byte.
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

// The colour of pixel `col` of the picture row `row_from_top`: its table
// entry (black past a short table) or, in a true-colour picture, its own.
tbmp_colour bmp_colour_at(const tbmp_file& bmp, int row_from_top, int col);

// base raised to exponent by repeated multiplication; 1 when exponent <= 0.
int power_n(int base, int exponent);
