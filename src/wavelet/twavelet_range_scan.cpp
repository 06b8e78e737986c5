/*
 * Finds the smallest and largest values in two ways. trange_scan gathers them in any order, in
 * vector and scalar parts that meet only in result. When a NaN or a zero extreme makes the order
 * matter, result returns false, and literal_range is there to scan in matrix order.
 */
#include "wavelet/twavelet_range_scan.h"

trange_scan::trange_scan() : max_(-kinf), min_(kinf), nan_(false) {
#if defined(__SSE2__)
  vmax_ = _mm_set1_ps(-kinf);
  vmin_ = _mm_set1_ps(kinf);
  vnan_ = _mm_setzero_ps();
#endif
}

void trange_scan::add(const float* v, int count) {
  int j = 0;
#if defined(__SSE2__)
  // Locals, so that the loop keeps them in registers: v may alias members.
  __m128 vmax = vmax_, vmin = vmin_, vnan = vnan_;
  for (; j + 4 <= count; j += 4) {
    const __m128 x = _mm_loadu_ps(v + j);
    // A NaN in x replaces the lane's maximum and the next value replaces the NaN, so the earlier
    // extreme is lost; vnan keeps the record that makes result refuse.
    vmax = _mm_max_ps(vmax, x);
    vmin = _mm_min_ps(vmin, x);
    vnan = _mm_or_ps(vnan, _mm_cmpunord_ps(x, x));
  }
  vmax_ = vmax;
  vmin_ = vmin;
  vnan_ = vnan;
#endif
  // Takes what the vector loop left: for count = 10 that is v[8] and v[9].
  for (; j < count; ++j) {
    nan_ = nan_ || v[j] != v[j];
    if (v[j] > max_) max_ = v[j];
    if (v[j] < min_) min_ = v[j];
  }
}

void trange_scan::merge(const trange_scan& other) {
  nan_ = nan_ || other.nan_;
  if (other.max_ > max_) max_ = other.max_;
  if (other.min_ < min_) min_ = other.min_;
#if defined(__SSE2__)
  vmax_ = _mm_max_ps(vmax_, other.vmax_);
  vmin_ = _mm_min_ps(vmin_, other.vmin_);
  vnan_ = _mm_or_ps(vnan_, other.vnan_);
#endif
}

bool trange_scan::result(float& lo, float& hi) const {
  float smax = max_, smin = min_;
  bool nan = nan_;
#if defined(__SSE2__)
  float maxes[4], mins[4];
  _mm_storeu_ps(maxes, vmax_);
  _mm_storeu_ps(mins, vmin_);
  for (int q = 0; q < 4; ++q) {
    if (maxes[q] > smax) smax = maxes[q];
    if (mins[q] < smin) smin = mins[q];
  }
  nan = nan || _mm_movemask_ps(vnan_) != 0;
#endif
  // -0.0 and +0.0 compare equal, so the sign of a zero extreme would depend on the order; lo and
  // hi stay untouched on false.
  if (nan || smax == 0.0f || smin == 0.0f) return false;
  lo = smin;
  hi = smax;
  return true;
}

void literal_range(float** m, int rows, int cols, int i0, int j0, float start, float& lo,
                   float& hi) {
  lo = hi = start;
  for (int i = i0; i <= rows; ++i) {
    const float* row = m[i];
    for (int j = (i == i0) ? j0 : 1; j <= cols; ++j) {
      if (row[j] > hi) hi = row[j];
      if (row[j] < lo) lo = row[j];
    }
  }
}
