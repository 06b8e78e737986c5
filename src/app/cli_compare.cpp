#include "app/cli_compare.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dialogs/message_box.h"
#include "image/timage.h"

// Interim: the subtraction figures computed here until the comparison
// library lands; then this file calls it instead.
int compare_pictures(const timage& original, const std::string&, const timage& decoded,
                     const std::string&) {
  if (original.rows == 0) {
    message_puts(4, "Gray Image", "Gray image not valid in original image!\r\n");
    return 0;
  }
  if (decoded.rows == 0) {
    message_puts(4, "Decoded Gray Image", "Gray image not valid in decoded image!\r\n");
    return 0;
  }
  if (original.rows != decoded.rows || original.cols != decoded.cols) {
    message_printf(4, "Size Mismatch",
                   "Image sizes don't match!\r\nOriginal Image: %d X %d\r\nDecoded Image:  %d X %d",
                   original.rows, original.cols, decoded.rows, decoded.cols);
    return 0;
  }
  const int levels = original.gray_levels;
  float sum = 0.0f;
  float total = 0.0f;
  for (int i = 1; i <= original.rows; ++i)
    for (int j = 1; j <= original.cols; ++j) {
      const int d = std::abs(original.pixels[i][j] - decoded.pixels[i][j]);
      sum = sum + static_cast<float>(d * d);
      total = total + static_cast<float>(d);
    }
  const float count = static_cast<float>(original.rows * original.cols);
  const float rms = std::sqrt(sum / count);
  const float psnr = rms > 1e-10f ? 20.0f * std::log10(levels / rms) : 200.0f;
  const float average = total / count;
  const float percent = average / levels * 100;
  std::printf("Average Pixel Error: %6.4f%%\nPSNR: %6.4f dB\n", percent, psnr);
  return 1;
}
