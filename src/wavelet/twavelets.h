#pragma once
// The three wavelets of the system. Their constructors only choose the table;
// Haar alone runs its pyramids down to length 2.

#include "wavelet/twavelet.h"

class tHaar_wavelet : public twavelet {
 public:
  tHaar_wavelet();
  void transform(float* a, int n) override;
  void inverse_transform(float* a, int n) override;
  int coarsest_length() const override { return 2; }
};

class tDaub4_wavelet : public twavelet {
 public:
  tDaub4_wavelet();
};

class tDaub6_wavelet : public twavelet {
 public:
  tDaub6_wavelet();
};
