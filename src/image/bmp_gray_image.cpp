#include "image/bmp_gray_image.h"

#include "messages/message_box.h"
#include "image/bmp_reader.h"
#include "image/gray_conversion.h"
#include "image/gray_ramp.h"

namespace {

// Calls store(pixel, table_index) for every pixel of the picture, top row first.
template <typename Store>
int fill_from_bmp(const tbmp_file& bmp, timage& image, Store store) {
  const int rows = bmp.header.height;
  const int cols = bmp.header.width;
  const unsigned bits = bmp.header.bit_count;
  // Guards a record not made by the reader.
  if (rows <= 0 || cols <= 0 || (bits != 1 && bits != 4 && bits != 8) ||
      bmp.pixel_data.size() < bmp_row_bytes(bits, cols) * static_cast<std::uint64_t>(rows)) {
    message_puts(4, "Read BMP", "Bitmap data incomplete: no gray image made");
    return 0;
  }
  if (!image.allocate_image_struct(rows, cols)) return 0;
  for (int i = 0; i < rows; ++i) {
    const std::uint8_t* row = bmp_row_from_top(bmp, i);
    unsigned char* out = image.pixels[i + 1] + 1;
    for (int j = 0; j < cols; ++j) store(out[j], bmp_index_in_row(row, bits, j));
  }
  return 1;
}

}  // namespace

int bmp_to_gray_image(const tbmp_file& bmp, timage& image) {
  const tgray_factors k = gray_factors(image.gray_levels);
  // One gray value per table entry; an index past a short table (say 200
  // with 20 colours used) names no colour and shows black.
  unsigned char gray_of_index[256] = {};
  for (std::size_t i = 0; i < bmp.colour_table.size() && i < 256; ++i) {
    const tbmp_colour& c = bmp.colour_table[i];
    gray_of_index[i] = gray_value(k, c.red, c.green, c.blue);
  }
  const unsigned char black = gray_value(k, 0, 0, 0);
  for (std::size_t i = bmp.colour_table.size(); i < 256; ++i) gray_of_index[i] = black;
  return fill_from_bmp(bmp, image,
                       [&](unsigned char& pixel, unsigned index) { pixel = gray_of_index[index]; });
}

int bmp_to_level_image(const tbmp_file& bmp, timage& image) {
  return fill_from_bmp(bmp, image, [](unsigned char& pixel, unsigned index) {
    pixel = static_cast<unsigned char>(index);
  });
}

int read_gray_image(const char* path, timage& image) {
  tbmp_file bmp;
  if (!read_bmp_file(path, bmp)) return 0;
  return bmp_to_gray_image(bmp, image);
}

int read_gray_levels_or_convert(const char* path, timage& image) {
  tbmp_file bmp;
  if (!read_bmp_file(path, bmp)) return 0;
  return has_gray_ramp(bmp) ? bmp_to_level_image(bmp, image) : bmp_to_gray_image(bmp, image);
}
