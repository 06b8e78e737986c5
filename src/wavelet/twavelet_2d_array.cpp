#include "wavelet/twavelet_2d_array.h"

#include "wavelet/decimate_array.h"
#include "wavelet/decimate_keep_count.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_block_passes.h"
#include "wavelet/twavelet_levels.h"
#include "wavelet/twavelet_range_scan.h"

twavelet_2d_array::twavelet_2d_array(float** matrix, twavelet* wavelet, int rows, int cols)
    : wavelet(wavelet), matrix(matrix), rows(rows), cols(cols) {}

namespace {

// A side above the double work vector's length has its long level refused in
// every row or column; the user hears of it once per transform.
void report_long_levels(const twavelet& w, int rows, int cols, bool forward) {
  if (pyramid_refuses_long_level(w, cols, forward) || pyramid_refuses_long_level(w, rows, forward))
    report_level_too_long(rows > cols ? rows : cols);
}

}  // namespace

void twavelet_2d_array::transform() {
  if (rows < 1 || cols < 1) return;
  report_long_levels(*wavelet, rows, cols, true);
  wavelet_row_pass(matrix, rows, cols, *wavelet, true, nullptr);
  // The range is taken while the column pass writes its results back.
  trange_scan scan;
  const bool scanned = wavelet_column_pass(matrix, rows, cols, *wavelet, true, &scan);

  transform_dc = matrix[1][1];
  if (rows == 1 && cols == 1) {
    transform_max = transform_min = 0.0f;
    return;
  }
  // Element (1, 1) is left out; a single column starts from (2, 1).
  const float start = cols > 1 ? matrix[1][2] : matrix[2][1];
  if (!scanned || !scan.result(transform_min, transform_max))
    literal_range(matrix, rows, cols, 1, 2, start, transform_min, transform_max);
}

void twavelet_2d_array::decimate(float percent) {
  if (static_cast<double>(percent) >= 99.99) return;
  decimate_array(matrix, rows, cols, decimate_keep_count(percent, rows, cols));
}

void twavelet_2d_array::inverse_transform() { inverse_transform_into(matrix); }

// The column pass moves the values over; the row pass then works on the
// result in place.
void twavelet_2d_array::inverse_transform_into(float** result, const std::function<void(int, int)>& rows_done) {
  if (rows < 1 || cols < 1) return;
  report_long_levels(*wavelet, rows, cols, false);
  wavelet_column_pass(matrix, result, rows, cols, *wavelet, false, nullptr);
  trange_scan scan;
  const bool scanned = wavelet_row_pass(result, rows, cols, *wavelet, false, &scan, rows_done);
  if (!scanned || !scan.result(inverse_min, inverse_max))
    literal_range(result, rows, cols, 1, 1, result[1][1], inverse_min, inverse_max);
}
