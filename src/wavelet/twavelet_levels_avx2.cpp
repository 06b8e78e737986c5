// The 16-lane level loops for processors with AVX2: four lanes per register
// instead of two. Only AVX2 is enabled here, not FMA, and contraction is off:
// each lane still multiplies and adds separately, as the scalar loop does.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#else
#pragma GCC optimize("fp-contract=off")
#endif

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "wavelet/twavelet_levels.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

#include "wavelet/twavelet_level_kernels.h"

namespace {

struct tavx2_sum {
  static constexpr int lanes = kwavelet_lanes;
  using sample = double;
  static constexpr int kq = lanes / 4;
  __m256d s[kq];
  tavx2_sum() {
    for (__m256d& v : s) v = _mm256_setzero_pd();
  }
  void add(double c, const double* x) {
    const __m256d cv = _mm256_set1_pd(c);
    for (int q = 0; q < kq; ++q)
      s[q] = _mm256_add_pd(s[q], _mm256_mul_pd(cv, _mm256_loadu_pd(x + 4 * q)));
  }
  // Rounds to float and back: the stored double is the float result.
  static __m256d round(__m256d v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
  void store(double* out) const {
    for (int q = 0; q < kq; ++q) _mm256_storeu_pd(out + 4 * q, round(s[q]));
  }
  void store_plus(const tavx2_sum& other, double* out) const {
    for (int q = 0; q < kq; ++q)
      _mm256_storeu_pd(out + 4 * q, round(_mm256_add_pd(s[q], other.s[q])));
  }
};

}  // namespace

void forward_wavelet_lanes_avx2(const double* c, int count, const double* in, double* out, int m) {
  forward_level_of<tavx2_sum>(c, count, in, out, m);
}

void inverse_wavelet_lanes_avx2(const double* c, int count, const double* in, double* out, int m) {
  inverse_level_of<tavx2_sum>(c, count, in, out, m);
}

#if defined(__clang__)
#pragma clang attribute pop
#endif
#endif
