#include "image/image_distortion.h"

#include <cmath>
#include <cstdlib>

#include "image/timage.h"

timage_distortion image_distortion(const timage& original, const timage& decoded) {
  timage_distortion figures;
  const int rows = original.rows;
  const int cols = original.cols;
  // The sum of squares is a float on purpose: the PSNR the program has
  // always reported rounds it in single precision, pixel by pixel. The MSE
  // is summed exactly.
  float sum = 0.0f;
  unsigned long long squares = 0;
  for (int i = 1; i <= rows; ++i) {
    const unsigned char* o = original.pixels[i];
    const unsigned char* d = decoded.pixels[i];
    for (int j = 1; j <= cols; ++j) {
      const int diff = std::abs(o[j] - d[j]);
      sum = sum + static_cast<float>(diff * diff);
      squares += static_cast<unsigned long long>(diff * diff);
      if (diff > figures.max_difference) figures.max_difference = diff;
    }
  }
  const long long pixels = static_cast<long long>(rows) * cols;
  if (pixels <= 0) return figures;
  figures.mse = static_cast<double>(squares) / static_cast<double>(pixels);
  const float mean = sum / static_cast<float>(pixels);
  const float rms = static_cast<float>(std::sqrt(static_cast<double>(mean)));
  if (rms > 1e-10) {
    const float ratio = static_cast<float>(original.gray_levels) / rms;
    figures.psnr = static_cast<float>(20.0 * std::log10(static_cast<double>(ratio)));
  }
  return figures;
}
