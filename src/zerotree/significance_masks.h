#pragma once
// The significance of every coefficient in every pass of one encoding, known
// before the first pass. Within a pass every residual the coder classifies
// satisfies T < |r| ≤ 2T (T the pass's power-of-two threshold), so subtracting
// T is exact and never changes the sign: the residual of x before pass p is
// |x| minus the thresholds of the earlier passes in which it was significant.
// With P passes and last threshold T_P, x is significant in pass p exactly
// when bit P − p of ceil(|x| / T_P) − 1 is set (0 for |x| ≤ T_P, NaN, ±0).
//
// A pass mask holds bit P − p for pass p. The masks of the quadtree's inner
// positions also keep the union of their descendants' masks, so "has a
// significant descendant in pass p" is one lookup.

#include <cmath>
#include <cstdint>

#include "image/large_block.h"

using tpass_mask = std::uint32_t;

// The most passes the masks describe (units below 2^31 convert exactly to
// 32-bit integers).
constexpr int kmax_mask_passes = 30;

class tsignificance_masks {
 public:
  // The masks of the side-n coefficients x (1-based, (1, 1) left out) for
  // P passes ending at `last_threshold` (a power of two ≥ 1). Needs
  // P ≤ kmax_mask_passes and every |x| ≤ 2^P · last_threshold, which the
  // first threshold guarantees.
  tsignificance_masks(float** x, int n, float last_threshold);
  // false when the table of descendant masks could not be had.
  bool ok() const { return ok_; }

  // The pass mask of one coefficient value.
  // Without branches, so that a row of them vectorises: for |x| > T_P the
  // units |x| / T_P are exact (a power of two) and above 1, and
  // ceil(units) − 1 is their whole part, less 1 when they are whole; every
  // other value (NaN too) takes units 1, which gives 0. The product is formed
  // for every value, so that choosing it is a select, not a branch.
  tpass_mask own(float value) const {
    const float magnitude = std::fabs(value);
    const float scaled = magnitude * inverse_threshold_;
    const float units = magnitude > last_threshold_ ? scaled : 1.0f;
    const std::int32_t whole = static_cast<std::int32_t>(units);
    return static_cast<tpass_mask>(whole - (static_cast<float>(whole) == units ? 1 : 0));
  }
  // The union of the masks of every descendant of (i, j), for i, j ≤ n/2.
  tpass_mask below(int i, int j) const {
    return below_[static_cast<std::size_t>(i - 1) * half_ + static_cast<std::size_t>(j - 1)];
  }

  // out[j] = own(x[j]) for j = first … last.
  void own_row(const float* x, tpass_mask* out, int first, int last) const;

 private:
  tpass_mask* below_row(int i) { return below_ + static_cast<std::size_t>(i - 1) * half_; }

  float last_threshold_;
  float inverse_threshold_;
  int half_;
  tlarge_block below_block_;
  tpass_mask* below_ = nullptr;  // half_ x half_, in below_block_
  bool ok_ = false;
};
