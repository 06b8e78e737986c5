/*
 * Checks the pair, fills a new image with absolute pixel differences and then computes the PSNR
 * from the two inputs.
 */
#include "compare/difference_image.h"

#include <cstdlib>

#include "compare/subtraction_check.h"
#include "messages/message_box.h"
#include "image/image_distortion.h"
#include "image/timage.h"

std::unique_ptr<timage> make_difference_image(const timage* original, const timage* decoded,
                                              float* psnr) {
  // Both early returns leave *psnr untouched.
  if (!subtraction_images_valid(original, decoded)) return nullptr;
  const int rows = original->rows;
  const int cols = original->cols;
  auto difference = std::make_unique<timage>(rows, cols, original->gray_levels);
  if (difference->rows == 0) {
    message_puts(4, "Image Subtraction", "NULL Allocation for Difference Image!");
    return nullptr;
  }

  // Rows and columns count from 1.
  for (int i = 1; i <= rows; ++i) {
    const unsigned char* o = original->pixels[i];
    const unsigned char* d = decoded->pixels[i];
    unsigned char* delta = difference->pixels[i];
    // The bytes widen to int before subtracting, so 10 - 200 gives -190 and is stored as 190.
    for (int j = 1; j <= cols; ++j) delta[j] = static_cast<unsigned char>(std::abs(o[j] - d[j]));
  }
  *psnr = image_distortion(*original, *decoded).psnr;
  return difference;
}
