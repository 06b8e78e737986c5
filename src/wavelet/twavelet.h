#pragma once
// twavelet: one orthogonal wavelet as a periodic low-pass / high-pass filter pair
// working in place on a 1-based float vector a[1] .. a[n]. One forward level
// (filter) puts n/2 smooth values before n/2 detail values; transpose_filter
// is its transpose, hence its inverse. The pyramids repeat the levels on the
// ever smaller smooth part.

#include <memory>

// Wavelet type codes, shared by the windows and the zerotree file.
constexpr int HAAR_WAVELET = 0;
constexpr int DAUB4_WAVELET = 1;
constexpr int DAUB6_WAVELET = 2;

// 1.0 / sqrt(2.0), set before anything else runs; both Haar taps equal it.
extern const double sqrt_2_inv;
extern const double Haar_coeff[2];
extern const double D4_coeff[4];
extern const double D6_coeff[6];

class twavelet {
 public:
  // Not owned: one of the static coefficient tables above.
  twavelet(int coefficient_count, const double* coefficients);

  // Forward pyramid: filter at n, n/2, ... while the length is at least
  // coarsest_length(); refused levels are skipped.
  virtual void transform(float* a, int n);
  // Inverse pyramid: transpose_filter at coarsest_length(), twice that, ...
  // while the length is at most n.
  virtual void inverse_transform(float* a, int n);
  // One forward level. 1, or 0 with a unchanged when n < coefficient_count or
  // when n exceeds the double work vector limit (after that limit's message).
  // For odd n the last sample receives no output and keeps its input value.
  virtual int filter(float* a, int n);
  // One inverse level; same results and refusals.
  virtual int transpose_filter(float* a, int n);

  // Shortest level length the pyramids visit: 4, or 2 for Haar. The 2-D
  // transform runs these same pyramids itself on blocks of rows and columns,
  // from coefficient_count, coefficients and this length alone.
  virtual int coarsest_length() const { return 4; }
  // Declared after the operations: the table of virtual operations starts
  // transform, inverse_transform, filter, transpose_filter.
  virtual ~twavelet() = default;

  int coefficient_count;
  const double* coefficients;
};

// Display name of a type code: "Haar Wavelet", "Daub4 Wavelet", "Daub6 Wavelet";
// any code other than 1 or 2 is Haar.
const char* wavelet_display_name(int type);
// The wavelet of a type code (1 Daub4, 2 Daub6, anything else Haar).
std::unique_ptr<twavelet> make_wavelet(int type);
