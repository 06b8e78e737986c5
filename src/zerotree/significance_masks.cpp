#include "zerotree/significance_masks.h"

#include <new>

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
  // parent: rows 2a − 1 and 2a, columns 2b − 1 and 2b go to (a, b).
  for (int s = n; s >= 4; s /= 2) {
    const int quarter = s / 2;
    const bool inner = s < n;  // positions of square s have descendants
    for (int a = 1; a <= quarter; ++a) {
      const float* upper = x[2 * a - 1];
      const float* lower = x[2 * a];
      // Rows of the upper-left quarter hold only its right half here.
      const int first = (2 * a <= quarter) ? quarter + 1 : 1;
      tpass_mask* parents = &below_at(a, 1) - 1;
      for (int j = first; j < s; j += 2) {
        tpass_mask m = own(upper[j]) | own(upper[j + 1]) | own(lower[j]) | own(lower[j + 1]);
        if (inner)
          m |= below(2 * a - 1, j) | below(2 * a - 1, j + 1) | below(2 * a, j) | below(2 * a, j + 1);
        parents[(j + 1) / 2] |= m;
      }
    }
  }
}
