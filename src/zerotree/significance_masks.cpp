#include "zerotree/significance_masks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "wavelet/worker_threads.h"

namespace {

// Cells per worker below which another thread costs more than it saves.
constexpr long kmin_cells_per_worker = 1L << 16;

}  // namespace

tsignificance_masks::tsignificance_masks(float** x, int n, float last_threshold)
    : last_threshold_(last_threshold), inverse_threshold_(1.0f / last_threshold), half_(n / 2) {
  const std::size_t cells = static_cast<std::size_t>(half_) * static_cast<std::size_t>(half_);
  if (cells > 0) {
    below_block_ = tlarge_block(cells * sizeof(tpass_mask));
    if (!below_block_) return;
    below_ = static_cast<tpass_mask*>(below_block_.get());
    if (!below_block_.zeroed()) std::memset(below_, 0, cells * sizeof(tpass_mask));
  }
  ok_ = true;
  // Square s (rows and columns 1 … s) less its upper-left quarter holds the
  // three bands whose parents lie in that quarter. From the finest square
  // inwards, every position hands its own mask and its descendants' to its
  // parent: rows 2a − 1 and 2a, columns 2b − 1 and 2b go to (a, b). Parent
  // rows are independent, so they are shared out among the workers.
  for (int s = n; s >= 4; s /= 2) {
    const int quarter = s / 2;
    const bool inner = s < n;  // positions of square s have descendants
    const int min_rows = static_cast<int>(std::max(1L, kmin_cells_per_worker / (2L * s)));
    const int workers = block_workers(quarter, min_rows);
    run_block_ranges(quarter, workers, [&](int first_row, int last_row, int) {
      std::vector<tpass_mask> upper(static_cast<std::size_t>(s) + 2), lower(static_cast<std::size_t>(s) + 2);
      for (int a = first_row + 1; a <= last_row + 1; ++a) {
        const float* x_upper = x[2 * a - 1];
        const float* x_lower = x[2 * a];
        // Rows of the upper-left quarter hold only its right half here.
        const int first = (2 * a <= quarter) ? quarter + 1 : 1;
        own_row(x_upper, upper.data(), first, s);
        own_row(x_lower, lower.data(), first, s);
        tpass_mask* __restrict up = upper.data();
        const tpass_mask* __restrict down = lower.data();
        if (inner) {
          const tpass_mask* __restrict b_upper = below_row(2 * a - 1) - 1;
          const tpass_mask* __restrict b_lower = below_row(2 * a) - 1;
          for (int j = first; j <= s; ++j) up[j] |= b_upper[j] | b_lower[j] | down[j];
        } else {
          for (int j = first; j <= s; ++j) up[j] |= down[j];
        }
        tpass_mask* __restrict parents = below_row(a) - 1;
        for (int j = first; j < s; j += 2) parents[(j + 1) / 2] |= up[j] | up[j + 1];
      }
    });
  }
}

void tsignificance_masks::own_row(const float* x, tpass_mask* out, int first, int last) const {
  int j = first;
#if defined(__SSE2__)
  // own() four at a time, step for step: the magnitude, the product, the
  // select of 1 where |x| ≤ T_P (NaN included), the truncation and the
  // correction of whole units (a true compare is −1).
  const __m128 sign_off = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 threshold = _mm_set1_ps(last_threshold_);
  const __m128 inverse = _mm_set1_ps(inverse_threshold_);
  const __m128 one = _mm_set1_ps(1.0f);
  for (; j + 3 <= last; j += 4) {
    const __m128 magnitude = _mm_and_ps(_mm_loadu_ps(x + j), sign_off);
    const __m128 above = _mm_cmpgt_ps(magnitude, threshold);
    const __m128 units = _mm_or_ps(_mm_and_ps(above, _mm_mul_ps(magnitude, inverse)), _mm_andnot_ps(above, one));
    const __m128i whole = _mm_cvttps_epi32(units);
    const __m128i exact = _mm_castps_si128(_mm_cmpeq_ps(_mm_cvtepi32_ps(whole), units));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_add_epi32(whole, exact));
  }
#endif
  for (; j <= last; ++j) out[j] = own(x[j]);
}
