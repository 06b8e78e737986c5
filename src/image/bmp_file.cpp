/*
 * Finds pixels and their colours in padded bottom-up rows.
 */
#include "image/bmp_file.h"

std::uint64_t bmp_row_bytes(unsigned bit_count, std::uint64_t width) {
  // Rounds up to whole words: 5 pixels of 8 bits give (40 + 31) / 32 = 2 words, 8 bytes.
  return ((bit_count * width + 31) / 32) * 4;
}

const std::uint8_t* bmp_row_from_top(const tbmp_file& bmp, int row_from_top) {
  // With height 3, top row 0 is stored row 2; row_from_top must lie in 0 to height - 1.
  const std::uint64_t stored_row = static_cast<std::uint64_t>(bmp.header.height) - 1 - row_from_top;
  return bmp.pixel_data.data() + stored_row * bmp_row_bytes(bmp.header.bit_count, bmp.header.width);
}

tbmp_colour bmp_colour_at(const tbmp_file& bmp, int row_from_top, int col) {
  const std::uint8_t* row = bmp_row_from_top(bmp, row_from_top);
  if (bmp_is_true_colour(bmp)) return {row[4 * col], row[4 * col + 1], row[4 * col + 2], 0};
  const unsigned index = bmp_index_in_row(row, bmp.header.bit_count, col);
  return index < bmp.colour_table.size() ? bmp.colour_table[index] : tbmp_colour{};
}

int power_n(int base, int exponent) {
  int result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}
