#include "compare/difference_image.h"

#include <cmath>
#include <cstdlib>

#include "compare/subtraction_check.h"
#include "messages/message_box.h"
#include "image/timage.h"

std::unique_ptr<timage> make_difference_image(const timage* original, const timage* decoded,
                                              float* psnr) {
  if (!subtraction_images_valid(original, decoded)) return nullptr;
  const int rows = original->rows;
  const int cols = original->cols;
  auto difference = std::make_unique<timage>(rows, cols, original->gray_levels);
  if (difference->rows == 0) {
    message_puts(4, "Image Subtraction", "NULL Allocation for Difference Image!");
    return nullptr;
  }

  // The sum of squares is a float on purpose: the figures the program has
  // always reported round it in single precision, pixel by pixel.
  float sum = 0.0f;
  for (int i = 1; i <= rows; ++i) {
    const unsigned char* o = original->pixels[i];
    const unsigned char* d = decoded->pixels[i];
    unsigned char* delta = difference->pixels[i];
    for (int j = 1; j <= cols; ++j) {
      const int diff = std::abs(o[j] - d[j]);
      delta[j] = static_cast<unsigned char>(diff);
      sum = sum + static_cast<float>(diff * diff);
    }
  }
  const float mean = sum / static_cast<float>(static_cast<long long>(rows) * cols);
  const float rms = static_cast<float>(std::sqrt(static_cast<double>(mean)));
  if (rms > 1e-10) {
    const float ratio = static_cast<float>(difference->gray_levels) / rms;
    *psnr = static_cast<float>(20.0 * std::log10(static_cast<double>(ratio)));
  } else {
    *psnr = 200.0f;
  }
  return difference;
}
