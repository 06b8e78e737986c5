#include "zerotree/significance_masks.h"

#include <algorithm>
#include <new>

#include "wavelet/worker_threads.h"

namespace {

// Cells per worker below which another thread costs more than it saves.
constexpr long kmin_cells_per_worker = 1L << 16;

}  // namespace

tsignificance_masks::tsignificance_masks(float** x, int n, float last_threshold)
    : last_threshold_(last_threshold), inverse_threshold_(1.0f / last_threshold), half_(n / 2) {
  try {
    below_.assign(static_cast<std::size_t>(half_) * half_, 0);
  } catch (const std::bad_alloc&) {
    return;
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
        for (int j = first; j <= s; ++j) upper[j] = own(x_upper[j]);
        for (int j = first; j <= s; ++j) lower[j] = own(x_lower[j]);
        if (inner) {
          const tpass_mask* b_upper = &below_at(2 * a - 1, 1) - 1;
          const tpass_mask* b_lower = &below_at(2 * a, 1) - 1;
          for (int j = first; j <= s; ++j) upper[j] |= b_upper[j] | b_lower[j];
        }
        tpass_mask* parents = &below_at(a, 1) - 1;
        for (int j = first; j < s; j += 2) parents[(j + 1) / 2] |= upper[j] | upper[j + 1] | lower[j] | lower[j + 1];
      }
    });
  }
}
