/*
 * For n = 8 the Haar pyramid filters lengths 8, 4, 2 forward and 2, 4, 8 back; the other two
 * wavelets inherit theirs.
 */
#include "wavelet/twavelets.h"

tHaar_wavelet::tHaar_wavelet() : twavelet(2, Haar_coeff) {}

void tHaar_wavelet::transform(float* a, int n) {
  for (int m = n; m >= 2; m /= 2) filter(a, m);
}

void tHaar_wavelet::inverse_transform(float* a, int n) {
  for (long m = 2; m <= n; m *= 2) transpose_filter(a, static_cast<int>(m));
}

tDaub4_wavelet::tDaub4_wavelet() : twavelet(4, D4_coeff) {}

tDaub6_wavelet::tDaub6_wavelet() : twavelet(6, D6_coeff) {}
