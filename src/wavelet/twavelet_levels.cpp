// Bit-exact sums need every multiply and add on its own, also where a build
// enables fused multiply-add.
#pragma GCC optimize("fp-contract=off")

#include "wavelet/twavelet_levels.h"

#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/vectors.h"
#include "wavelet/twavelet_level_kernels.h"

namespace {

struct tscalar_sum {
  static constexpr int lanes = 1;
  double s = 0.0;
  void add(double c, const float* x) { s += c * static_cast<double>(*x); }
  void store(float* out) const { *out = static_cast<float>(s); }
  void store_plus(const tscalar_sum& other, float* out) const {
    *out = static_cast<float>(s + other.s);
  }
};

#if defined(__SSE2__)
// Sixteen lanes in eight pairs of doubles.
struct tsse2_sum {
  static constexpr int lanes = kwavelet_lanes;
  __m128d s[8];
  tsse2_sum() {
    for (__m128d& v : s) v = _mm_setzero_pd();
  }
  void add(double c, const float* x) {
    const __m128d cv = _mm_set1_pd(c);
    for (int q = 0; q < 4; ++q) {
      const __m128 f = _mm_loadu_ps(x + 4 * q);
      s[2 * q] = _mm_add_pd(s[2 * q], _mm_mul_pd(cv, _mm_cvtps_pd(f)));
      s[2 * q + 1] = _mm_add_pd(s[2 * q + 1], _mm_mul_pd(cv, _mm_cvtps_pd(_mm_movehl_ps(f, f))));
    }
  }
  static void put(__m128d lo, __m128d hi, float* out) {
    _mm_storeu_ps(out, _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)));
  }
  void store(float* out) const {
    for (int q = 0; q < 4; ++q) put(s[2 * q], s[2 * q + 1], out + 4 * q);
  }
  void store_plus(const tsse2_sum& other, float* out) const {
    for (int q = 0; q < 4; ++q)
      put(_mm_add_pd(s[2 * q], other.s[2 * q]), _mm_add_pd(s[2 * q + 1], other.s[2 * q + 1]),
          out + 4 * q);
  }
};
using tblock_sum = tsse2_sum;
#else
struct tplain_sum {
  static constexpr int lanes = kwavelet_lanes;
  double s[lanes] = {};
  void add(double c, const float* x) {
    for (int l = 0; l < lanes; ++l) s[l] += c * static_cast<double>(x[l]);
  }
  void store(float* out) const {
    for (int l = 0; l < lanes; ++l) out[l] = static_cast<float>(s[l]);
  }
  void store_plus(const tplain_sum& other, float* out) const {
    for (int l = 0; l < lanes; ++l) out[l] = static_cast<float>(s[l] + other.s[l]);
  }
};
using tblock_sum = tplain_sum;
#endif

#if defined(__x86_64__) || defined(__i386__)
#define KOR_HAVE_AVX2_LEVELS 1
#endif

bool avx2_allowed = true;

bool use_avx2() {
#if defined(KOR_HAVE_AVX2_LEVELS)
  static const bool has = __builtin_cpu_supports("avx2");
  return has && avx2_allowed;
#else
  return false;
#endif
}

}  // namespace

void forward_wavelet_level(const double* c, int count, const float* in, float* out, int m,
                           int lanes) {
  assert(count >= 1 && count <= kmax_taps && m >= count);
  if (lanes == 1)
    forward_level_of<tscalar_sum>(c, count, in, out, m);
#if defined(KOR_HAVE_AVX2_LEVELS)
  else if (use_avx2())
    forward_wavelet_level_avx2(c, count, in, out, m);
#endif
  else
    forward_level_of<tblock_sum>(c, count, in, out, m);
}

void inverse_wavelet_level(const double* c, int count, const float* in, float* out, int m,
                           int lanes) {
  assert(count >= 1 && count <= kmax_taps && m >= count);
  if (lanes == 1)
    inverse_level_of<tscalar_sum>(c, count, in, out, m);
#if defined(KOR_HAVE_AVX2_LEVELS)
  else if (use_avx2())
    inverse_wavelet_level_avx2(c, count, in, out, m);
#endif
  else
    inverse_level_of<tblock_sum>(c, count, in, out, m);
}

void allow_avx2_wavelet_levels(bool allow) { avx2_allowed = allow; }

void report_level_too_long(int m) {
  if (double* w = allocate_d_vector(1, m)) free_d_vector(w, 1);
}
