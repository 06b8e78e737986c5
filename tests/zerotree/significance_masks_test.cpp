/*
 * Checks the masks that tell, for all passes at once, whether a coefficient or anything below it
 * in the quadtree is significant. A slow reference runs the passes one by one, halving the
 * threshold and reducing the residual as it goes. The single-value and row forms are compared with
 * it on values chosen around the thresholds, and the unions per node with a bottom-up walk over
 * the tree.
 */
#include "zerotree/significance_masks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "image/matrix2d.h"

namespace {

// The pass mask as the literal passes find it: a residual is significant in
// a pass when |r| > T, and then loses T toward zero.
tpass_mask literal_mask(float value, int passes, float last_threshold) {
  // Starts from the first pass's threshold, last_threshold · 2^(passes − 1), and gives the first
  // pass the highest bit. With 3 passes down to 1 the thresholds are 4, 2 and 1: 5 is significant
  // only in the first and gives 100, while 4 fails the strict test at 4, is significant at 2 and
  // 1, and gives 011.
  float threshold = last_threshold;
  for (int p = 1; p < passes; ++p) threshold = threshold * 2.0f;
  float r = value;
  tpass_mask mask = 0;
  for (int p = 1; p <= passes; ++p, threshold = threshold / 2.0f) {
    // Negated so that NaN, for which the comparison is false, sets no bit.
    if (!(std::fabs(r) > threshold)) continue;
    mask |= tpass_mask{1} << (passes - p);
    r = r > 0.0f ? r - threshold : r + threshold;
  }
  return mask;
}

float bits_to_float(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Values at and next to every multiple of the last threshold up to the
// largest the first threshold allows, both signs, zeros, subnormals, NaN.
std::vector<float> adversarial_values(int passes, float last_threshold) {
  std::vector<float> v = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -bits_to_float(0x007FFFFF),
                          std::numeric_limits<float>::quiet_NaN(), last_threshold, -last_threshold};
  // Twice the first threshold. At this value each pass finds the residual at twice its own
  // threshold, so all bits are set.
  const float top = std::ldexp(last_threshold, passes);
  const int steps = passes <= 8 ? (1 << passes) : 256;
  for (int k = 0; k <= steps; ++k) {
    const float at = passes <= 8 ? last_threshold * static_cast<float>(k) : top * static_cast<float>(k) / steps;
    for (float x : {at, std::nextafter(at, 0.0f), std::nextafter(at, top)}) {
      if (x > top) continue;
      v.push_back(x);
      v.push_back(-x);
    }
  }
  std::uint32_t seed = 99;
  for (int k = 0; k < 500; ++k) {
    // Unsigned arithmetic wraps, so the fixed seed gives the same values on every run.
    seed = seed * 1664525u + 1013904223u;
    const float x = top * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    v.push_back((seed & 1) ? x : -x);
  }
  return v;
}

TEST(significance_masks, own_and_a_row_of_them_match_the_literal_passes) {
  for (int passes : {1, 2, 3, 7, 13, 18, 21, 30}) {
    for (float last_threshold : {1.0f, 4.0f, 1024.0f}) {
      SCOPED_TRACE(::testing::Message() << passes << " passes down to " << last_threshold);
      // The matrix only serves to construct the object; own and own_row take their values as
      // arguments.
      tmatrix2d x(2, 2);
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) x.get()[i][j] = 0.0f;
      const tsignificance_masks masks(x.get(), 2, last_threshold);
      ASSERT_TRUE(masks.ok());
      const std::vector<float> values = adversarial_values(passes, last_threshold);
      // From several starting columns, so that every lane and the tail see each value.
      for (int first = 0; first < 4; ++first) {
        std::vector<float> padded(static_cast<std::size_t>(first), 0.0f);
        padded.insert(padded.end(), values.begin(), values.end());
        std::vector<tpass_mask> row(padded.size(), 0);
        masks.own_row(padded.data(), row.data(), first, static_cast<int>(padded.size()) - 1);
        for (std::size_t k = 0; k < values.size(); ++k) {
          const tpass_mask expected = literal_mask(values[k], passes, last_threshold);
          ASSERT_EQ(masks.own(values[k]), expected) << "value " << values[k];
          ASSERT_EQ(row[k + static_cast<std::size_t>(first)], expected) << "value " << values[k] << " lane " << first;
        }
      }
    }
  }
}

TEST(significance_masks, below_is_the_union_over_every_descendant) {
  // Each side gets values at the thresholds' edges in random places, and
  // whole subtrees of zeros.
  for (int n : {2, 4, 8, 32}) {
    SCOPED_TRACE(n);
    const int passes = 9;
    const float last_threshold = 2.0f;
    const std::vector<float> values = adversarial_values(passes, last_threshold);
    tmatrix2d matrix(n, n);
    float** x = matrix.get();
    std::uint32_t seed = static_cast<std::uint32_t>(n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        seed = seed * 1664525u + 1013904223u;
        // For n = 8 the zeros fill rows 5–8 of columns 1–2, which are all the children of (3, 1)
        // and (4, 1), so the masks of those two must be 0.
        x[i][j] = (i > n / 2 && j <= n / 4) ? 0.0f : values[(seed >> 8) % values.size()];
      }
    const tsignificance_masks masks(x, n, last_threshold);
    ASSERT_TRUE(masks.ok());
    // The literal union, from the finest positions up.
    std::vector<std::vector<tpass_mask>> below(static_cast<std::size_t>(n) + 1,
                                               std::vector<tpass_mask>(static_cast<std::size_t>(n) + 1, 0));
    // Going backwards means that a node's children, at 2i − 1 to 2i and 2j − 1 to 2j, already have
    // their unions when the node is reached.
    for (int i = n / 2; i >= 1; --i)
      for (int j = n / 2; j >= 1; --j) {
        // The corner would count itself among its own children, so it has no union here.
        if (i == 1 && j == 1) continue;
        tpass_mask all = 0;
        for (int ci = 2 * i - 1; ci <= 2 * i; ++ci)
          for (int cj = 2 * j - 1; cj <= 2 * j; ++cj) {
            all |= literal_mask(x[ci][cj], passes, last_threshold);
            if (ci <= n / 2 && cj <= n / 2) all |= below[ci][cj];
          }
        below[i][j] = all;
      }
    for (int i = 1; i <= n / 2; ++i)
      for (int j = 1; j <= n / 2; ++j)
        if (i != 1 || j != 1) {
          ASSERT_EQ(masks.below(i, j), below[i][j]) << i << ", " << j;
        }
  }
}

}  // namespace
