/*
 * Tests an image pair in a fixed order and stops at the first failure, so at most one message
 * appears.
 */
#include "compare/subtraction_check.h"

#include "messages/message_box.h"
#include "image/timage.h"

// Both null tests must come before the size comparison, which reads through both pointers. Rows of
// 0 mark an image without pixels.
int subtraction_images_valid(const timage* original, const timage* decoded) {
  if (original == nullptr || original->rows == 0) {
    message_puts(4, "Gray Image", "Gray image not valid in original image!\r\n");
    return 0;
  }
  if (decoded == nullptr || decoded->rows == 0) {
    message_puts(4, "Decoded Gray Image", "Gray image not valid in decoded image!\r\n");
    return 0;
  }
  if (original->rows != decoded->rows || original->cols != decoded->cols) {
    message_printf(4, "Size Mismatch",
                   "Image sizes don't match!\r\nOriginal Image: %d X %d\r\nDecoded Image:  %d X %d",
                   original->rows, original->cols, decoded->rows, decoded->cols);
    return 0;
  }
  return 1;
}
