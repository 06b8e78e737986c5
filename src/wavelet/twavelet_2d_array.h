#pragma once
// twavelet_2d_array: the separable 2-D pyramid transform of a 1-based float
// matrix in place — the full 1-D pyramid along every row, then along every
// column — its exact reverse, the decimation between them, and the ranges
// the pipeline reports and the zerotree encoder starts from.
// Neither the wavelet nor the matrix is owned. A level too long for the
// double work vector (a side above 8124) is skipped in every row and column
// it occurs in, and reported once per transform.

#include <functional>

class twavelet;

class twavelet_2d_array {
 public:
  twavelet_2d_array(float** matrix, twavelet* wavelet, int rows, int cols);

  // Rows then columns; sets transform_dc, transform_max, transform_min.
  virtual void transform();
  // Keeps percent per cent of the coefficients (largest magnitudes), zeroes
  // the rest; from 99.99 (as a double) upward it does nothing.
  virtual void decimate(float percent);
  // Columns then rows; sets inverse_max, inverse_min.
  virtual void inverse_transform();
  // Declared last: the table of virtual operations is transform, decimate,
  // inverse_transform, then the destructor.
  virtual ~twavelet_2d_array() = default;

  // inverse_transform read from the matrix and written to `result` (rows x
  // cols; the matrix keeps its values unless it is `result`): result ends to
  // the bit as the matrix would. `rows_done`, when given, is told on the
  // workers of every run of result rows [first, last] once it is final.
  void inverse_transform_into(float** result, const std::function<void(int first, int last)>& rows_done = {});

  twavelet* wavelet;
  float** matrix;
  float transform_dc = 0.0f;
  float transform_max = 0.0f;
  float transform_min = 0.0f;
  float inverse_max = 0.0f;
  float inverse_min = 0.0f;
  int rows;
  int cols;
};
