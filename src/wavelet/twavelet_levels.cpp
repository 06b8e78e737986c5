// Bit-exact sums need every multiply and add on its own, also where a build
// enables fused multiply-add.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#else
#pragma GCC optimize("fp-contract=off")
#endif

#include "wavelet/twavelet_levels.h"

#include <cassert>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/vectors.h"
#include "wavelet/twavelet_level_kernels.h"

namespace {

// The one-signal accumulator: products add up in double and are rounded to float only on store,
// which keeps a level to one rounding per output.
struct tscalar_sum {
  static constexpr int lanes = 1;
  using sample = float;
  double s = 0.0;
  void add(double c, const float* x) { s += c * static_cast<double>(*x); }
  void store(float* out) const { *out = static_cast<float>(s); }
  // Adds the two halves in double before rounding; rounding each half first would round more than
  // once and could change the last bit.
  void store_plus(const tscalar_sum& other, float* out) const {
    *out = static_cast<float>(s + other.s);
  }
};

#if defined(__SSE2__)
// The lanes in pairs of doubles.
struct tsse2_sum {
  static constexpr int lanes = kwavelet_lanes;
  using sample = double;
  // Eight registers of two lanes each; register q holds lanes 2q and 2q + 1.
  static constexpr int kq = lanes / 2;
  __m128d s[kq];
  tsse2_sum() {
    for (__m128d& v : s) v = _mm_setzero_pd();
  }
  void add(double c, const double* x) {
    const __m128d cv = _mm_set1_pd(c);
    for (int q = 0; q < kq; ++q) s[q] = _mm_add_pd(s[q], _mm_mul_pd(cv, _mm_loadu_pd(x + 2 * q)));
  }
  // Rounds to float and back: the stored double is the float result.
  static __m128d round(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
  void store(double* out) const {
    for (int q = 0; q < kq; ++q) _mm_storeu_pd(out + 2 * q, round(s[q]));
  }
  void store_plus(const tsse2_sum& other, double* out) const {
    for (int q = 0; q < kq; ++q) _mm_storeu_pd(out + 2 * q, round(_mm_add_pd(s[q], other.s[q])));
  }
};
using tblock_sum = tsse2_sum;
#else
// Without SSE2 every lane goes through the one-signal loop: a plain 16-lane
// accumulator would leave the float rounding of its stores to the compiler's
// vectoriser, and GCC 12 at -O3 was seen to drop it for some lanes.
template <bool forward>
void lanes_one_by_one(const double* c, int count, const double* in, double* out, int m) {
  // One pair of buffers serves all lanes: each level call writes all m outputs, so nothing of the
  // previous lane is left. For j = 2 (0-based) and lane 3 the sample comes from in[2 * 16 + 3] =
  // in[35].
  std::vector<float> a(m), w(m);
  for (int l = 0; l < kwavelet_lanes; ++l) {
    for (int j = 0; j < m; ++j) a[j] = static_cast<float>(in[j * kwavelet_lanes + l]);
    if (forward)
      forward_level_of<tscalar_sum>(c, count, a.data(), w.data(), m);
    else
      inverse_level_of<tscalar_sum>(c, count, a.data(), w.data(), m);
    for (int j = 0; j < m; ++j) out[j * kwavelet_lanes + l] = w[j];
  }
}
#endif

#if defined(__x86_64__) || defined(__i386__)
#define KOR_HAVE_AVX2_LEVELS 1
#endif

bool avx2_allowed = true;

bool use_avx2() {
#if defined(KOR_HAVE_AVX2_LEVELS)
  // The processor is asked once, on the first call; avx2_allowed stays outside the static so that
  // switching it later still takes effect.
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return has && avx2_allowed;
#else
  return false;
#endif
}

}  // namespace

void forward_wavelet_level(const double* c, int count, const float* in, float* out, int m) {
  // tterm_list and hc have room for kmax_taps entries, and m >= count lets a single wrap bring an
  // index back into range: with m = 4 and count = 4 the last low output reaches sample 3 + 3 = 6,
  // which becomes 2.
  assert(count >= 1 && count <= kmax_taps && m >= count);
  forward_level_of<tscalar_sum>(c, count, in, out, m);
}

void inverse_wavelet_level(const double* c, int count, const float* in, float* out, int m) {
  assert(count >= 1 && count <= kmax_taps && m >= count);
  inverse_level_of<tscalar_sum>(c, count, in, out, m);
}

void forward_wavelet_lanes(const double* c, int count, const double* in, double* out, int m) {
  assert(count >= 1 && count <= kmax_taps && m >= count && m <= kmax_d_vector_length);
#if defined(KOR_HAVE_AVX2_LEVELS)
  // Each path gives the same bits, so the choice affects speed only.
  if (use_avx2()) return forward_wavelet_lanes_avx2(c, count, in, out, m);
#endif
#if defined(__SSE2__)
  forward_level_of<tblock_sum>(c, count, in, out, m);
#else
  lanes_one_by_one<true>(c, count, in, out, m);
#endif
}

void inverse_wavelet_lanes(const double* c, int count, const double* in, double* out, int m) {
  assert(count >= 1 && count <= kmax_taps && m >= count && m <= kmax_d_vector_length);
#if defined(KOR_HAVE_AVX2_LEVELS)
  if (use_avx2()) return inverse_wavelet_lanes_avx2(c, count, in, out, m);
#endif
#if defined(__SSE2__)
  inverse_level_of<tblock_sum>(c, count, in, out, m);
#else
  lanes_one_by_one<false>(c, count, in, out, m);
#endif
}

void allow_avx2_wavelet_levels(bool allow) { avx2_allowed = allow; }

void report_level_too_long(int m) {
  // The allocation is tried for the message it shows when refused; should it succeed, the vector
  // is freed at once with the same lower bound 1.
  if (double* w = allocate_d_vector(1, m)) free_d_vector(w, 1);
}
