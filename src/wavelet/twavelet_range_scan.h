#pragma once
// Ranges of the 2-D transform: the smallest and largest element, found by a
// row-by-row scan that moves them only on strict comparisons.

#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Largest and smallest of the values shown to it, in any order, and whether
// a NaN was among them. With no NaN and non-zero extremes that is exactly
// what the row-by-row scan with strict comparisons gives; otherwise the order
// can show (the first of -0.0 and +0.0 stays, a NaN start stays) and the
// literal scan must decide.
class trange_scan {
 public:
  trange_scan();
  // Shows count contiguous values.
  void add(const float* v, int count);
  // Takes in every value shown to `other`.
  void merge(const trange_scan& other);
  // The smallest and largest value shown; false when the order may matter.
  bool result(float& lo, float& hi) const;

 private:
  static constexpr float kinf = std::numeric_limits<float>::infinity();
  float max_, min_;
  bool nan_;
#if defined(__SSE2__)
  __m128 vmax_, vmin_, vnan_;
#endif
};

// The literal scan over every element from (i0, j0) on, row by row, started
// at `start`: among equal extremes the first stays, so -0.0 and +0.0 depend
// on the order, and a NaN start stays.
void literal_range(float** m, int rows, int cols, int i0, int j0, float start, float& lo,
                   float& hi);
