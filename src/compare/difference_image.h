#pragma once
// The difference image of an original and a decoded gray image, and the PSNR
// of the pair: what the subtraction window computes once, when it is made.

#include <memory>

class timage;

// Δ(i, j) = |original(i, j) − decoded(i, j)|, rows × cols of the original with
// its gray_levels. `psnr` receives the PSNR of image_distortion
// (image/image_distortion.h): 20·log10(L / rms) in dB, L the original's
// gray_levels and rms the root of the mean squared difference, summed in
// single precision in row order; 200 when the images are identical. Null
// after a message when the pair cannot be subtracted (see
// subtraction_images_valid) or Δ cannot be allocated.
std::unique_ptr<timage> make_difference_image(const timage* original, const timage* decoded,
                                              float* psnr);
