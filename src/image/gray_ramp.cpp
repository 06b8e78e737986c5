/*
 * Builds the 256-entry gray table and recognises it in a parsed BMP by comparing each entry with
 * its index.
 */
#include "image/gray_ramp.h"

std::vector<tbmp_colour> gray_ramp_table() {
  std::vector<tbmp_colour> table(kgray_ramp_entries);
  for (int i = 0; i < kgray_ramp_entries; ++i) {
    const auto level = static_cast<std::uint8_t>(i);
    table[i] = {level, level, level, 0};
  }
  return table;
}

bool has_gray_ramp(const tbmp_file& bmp) {
  if (bmp.header.bit_count != 8 || bmp.colour_table.size() != kgray_ramp_entries) return false;
  // The size test above keeps every index here inside the table.
  for (int i = 0; i < kgray_ramp_entries; ++i) {
    const tbmp_colour& c = bmp.colour_table[i];
    if (c.red != i || c.green != i || c.blue != i) return false;
  }
  return true;
}
