/*
 * Runs a periodic wavelet filter pair over a 1-based float vector, one level at a time or as a
 * whole pyramid. The pyramids ignore the result of each level, so a refused length leaves the data
 * as it was and the loop moves on. Both level methods compute into a stack vector and then copy
 * back over the input.
 */
#include "wavelet/twavelet.h"

#include <cmath>
#include <cstring>

#include "image/vectors.h"
#include "wavelet/twavelet_levels.h"
#include "wavelet/twavelets.h"

const double sqrt_2_inv = 1.0 / std::sqrt(2.0);
const double Haar_coeff[2] = {sqrt_2_inv, sqrt_2_inv};
const double D4_coeff[4] = {0.4829629131445341, 0.8365163037378079, 0.2241438680420134,
                            -0.1294095225512604};
const double D6_coeff[6] = {0.33267055295,  0.806891509311,  0.459877502118,
                            -0.13501102001, -0.085441273882, 0.035226291882};

twavelet::twavelet(int coefficient_count, const double* coefficients)
    : coefficient_count(coefficient_count), coefficients(coefficients) {}

void twavelet::transform(float* a, int n) {
  for (int m = n; m >= coarsest_length(); m /= 2) filter(a, m);
}

// Lengths grow from the coarsest, so they mirror transform's when n is coarsest_length() times a
// power of two; with coarsest 4, n = 12 goes forward at 12, 6 but back at 4, 8.
void twavelet::inverse_transform(float* a, int n) {
  for (long m = coarsest_length(); m <= n; m *= 2) transpose_filter(a, static_cast<int>(m));
}

namespace {

// 1 when a level of length n can run; else 0, after the long-level message.
int level_allowed(int n, int count) {
  // Silent: six taps at length 4 simply do nothing.
  if (n < count) return 0;
  if (n > kmax_d_vector_length) {
    report_level_too_long(n);
    return 0;
  }
  return 1;
}

}  // namespace

int twavelet::filter(float* a, int n) {
  if (!level_allowed(n, coefficient_count)) return 0;
  // Fixed size, hence the length check first.
  float w[kmax_d_vector_length];
  forward_wavelet_level(coefficients, coefficient_count, a + 1, w, n);
  std::memcpy(a + 1, w, n * sizeof(float));
  return 1;
}

int twavelet::transpose_filter(float* a, int n) {
  if (!level_allowed(n, coefficient_count)) return 0;
  float w[kmax_d_vector_length];
  inverse_wavelet_level(coefficients, coefficient_count, a + 1, w, n);
  std::memcpy(a + 1, w, n * sizeof(float));
  return 1;
}

const char* wavelet_display_name(int type) {
  switch (type) {
    case DAUB4_WAVELET:
      return "Daub4 Wavelet";
    case DAUB6_WAVELET:
      return "Daub6 Wavelet";
    default:
      return "Haar Wavelet";
  }
}

// The caller owns the result.
std::unique_ptr<twavelet> make_wavelet(int type) {
  switch (type) {
    case DAUB4_WAVELET:
      return std::make_unique<tDaub4_wavelet>();
    case DAUB6_WAVELET:
      return std::make_unique<tDaub6_wavelet>();
    default:
      return std::make_unique<tHaar_wavelet>();
  }
}
