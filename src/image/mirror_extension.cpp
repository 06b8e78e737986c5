/*
 * Grows an image to power-of-two sides by reflection and cuts results back to size.
 * extend_to_power_of_two chooses the sides and refuses any past kmax_matrix_side before
 * allocating. mirror_extend then fills each pixel through fold, whose indices stay 1-based.
 */
#include "image/mirror_extension.h"

#include <cstring>
#include <vector>

#include "messages/message_box.h"
#include "image/bmp_matrix_limit.h"
#include "image/timage.h"

namespace {

// The 1-based source index that 1-based index i of the extension shows.
int fold(int i, int n) {
  // The pattern repeats every 2n indices: with n = 3, i = 1 to 7 gives 1, 2, 3, 3, 2, 1, 1.
  const int m = (i - 1) % (2 * n);
  return m < n ? m + 1 : 2 * n - m;
}

}  // namespace

bool is_power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

int enclosing_power_of_two(int n) {
  int p = 1;
  while (p < n) {
    // At 2^30 another doubling would overflow int, so 0 reports that no size was found.
    if (p > (1 << 29)) return 0;
    p *= 2;
  }
  return p;
}

int mirror_extend(const timage& source, int rows, int cols, timage& extended) {
  extended.gray_levels = source.gray_levels;
  if (!extended.allocate_image_struct(rows, cols)) return 0;
  std::vector<int> column(static_cast<std::size_t>(cols) + 1);
  // Every row uses the same column mapping, so it is folded once here.
  for (int j = 1; j <= cols; ++j) column[j] = fold(j, source.cols);
  for (int i = 1; i <= rows; ++i) {
    const unsigned char* in = source.pixels[fold(i, source.rows)];
    unsigned char* out = extended.pixels[i];
    for (int j = 1; j <= cols; ++j) out[j] = in[column[j]];
  }
  return 1;
}

int extend_to_power_of_two(const timage& source, bool square, const char* caption, timage& extended) {
  int rows = enclosing_power_of_two(source.rows);
  int cols = enclosing_power_of_two(source.cols);
  if (square) rows = cols = rows > cols ? rows : cols;
  if (rows == 0 || cols == 0 || rows > kmax_matrix_side || cols > kmax_matrix_side) {
    message_printf(4, caption,
                   "The image of %d rows and %d columns would be extended to %d x %d, which does not "
                   "fit a float matrix (at most %d x %d).",
                   source.rows, source.cols, rows, cols, kmax_matrix_side, kmax_matrix_side);
    return 0;
  }
  return mirror_extend(source, rows, cols, extended);
}

int crop_image(const timage& image, int rows, int cols, timage& cropped) {
  cropped.gray_levels = image.gray_levels;
  if (!cropped.allocate_image_struct(rows, cols)) return 0;
  // Pixels start at element 1 of a row, hence the + 1 on both sides.
  for (int i = 1; i <= rows; ++i) std::memcpy(cropped.pixels[i] + 1, image.pixels[i] + 1, cols);
  return 1;
}
