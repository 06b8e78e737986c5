#include "image/bmp_gray_image.h"

#include "messages/message_box.h"
#include "image/picture_reader.h"
#include "image/gray_conversion.h"
#include "image/gray_ramp.h"

namespace {

// A record not made by a reader is refused rather than read past its end.
bool check_record(const tbmp_file& bmp, bool palette_only) {
  const int rows = bmp.header.height;
  const int cols = bmp.header.width;
  const unsigned bits = bmp.header.bit_count;
  const bool palette = bits == 1 || bits == 4 || bits == 8;
  if (rows <= 0 || cols <= 0 || !(palette || (!palette_only && bits == kbmp_true_colour_bits)) ||
      bmp.pixel_data.size() < bmp_row_bytes(bits, cols) * static_cast<std::uint64_t>(rows)) {
    message_puts(4, "Read BMP", palette_only && bits == kbmp_true_colour_bits
                                    ? "A true-colour picture has no pixel indices: no level image made"
                                    : "Bitmap data incomplete: no gray image made");
    return false;
  }
  return true;
}

// Calls store(pixel, table_index) for every pixel of a palette picture, top row first.
template <typename Store>
int fill_from_bmp(const tbmp_file& bmp, timage& image, Store store) {
  if (!check_record(bmp, true)) return 0;
  const int rows = bmp.header.height;
  const int cols = bmp.header.width;
  const unsigned bits = bmp.header.bit_count;
  if (!image.allocate_image_struct(rows, cols)) return 0;
  for (int i = 0; i < rows; ++i) {
    const std::uint8_t* row = bmp_row_from_top(bmp, i);
    unsigned char* out = image.pixels[i + 1] + 1;
    if (bits == 8) {
      for (int j = 0; j < cols; ++j) store(out[j], row[j]);
    } else {
      for (int j = 0; j < cols; ++j) store(out[j], bmp_index_in_row(row, bits, j));
    }
  }
  return 1;
}

}  // namespace

int bmp_to_gray_image(const tbmp_file& bmp, timage& image) {
  const tgray_factors k = gray_factors(image.gray_levels);
  if (bmp_is_true_colour(bmp)) {
    // Each pixel's own colour through the same conversion as a table entry,
    // so a palette picture and its true-colour copy give the same levels.
    if (!check_record(bmp, false) || !image.allocate_image_struct(bmp.header.height, bmp.header.width))
      return 0;
    for (int i = 0; i < image.rows; ++i) {
      const std::uint8_t* in = bmp_row_from_top(bmp, i);
      unsigned char* out = image.pixels[i + 1] + 1;
      for (int j = 0; j < image.cols; ++j, in += 4) out[j] = gray_value(k, in[2], in[1], in[0]);
    }
    return 1;
  }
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
  if (!read_picture_file(path, bmp)) return 0;
  return bmp_to_gray_image(bmp, image);
}

int read_gray_levels_or_convert(const char* path, timage& image) {
  tbmp_file bmp;
  if (!read_picture_file(path, bmp)) return 0;
  return has_gray_ramp(bmp) ? bmp_to_level_image(bmp, image) : bmp_to_gray_image(bmp, image);
}
