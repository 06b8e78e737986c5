#pragma once
// How far a rebuilt gray image is from its original: the PSNR the program
// has always reported, the mean squared error and the largest difference.
// The subtraction window, `kor compare` and the rate–distortion table all
// measure through here.

class timage;

struct timage_distortion {
  // 20·log10(L / rms) in dB, L the original's gray_levels and rms the root
  // of the mean squared difference summed in single precision in row order;
  // 200 when the images are identical.
  float psnr = 200.0f;
  // Mean of the squared differences, summed exactly.
  double mse = 0.0;
  int max_difference = 0;
};

// Of two images of one size (the caller has checked the sizes).
timage_distortion image_distortion(const timage& original, const timage& decoded);
