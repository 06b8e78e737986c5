/*
 * Tests a picture's sides against the matrix limit and reports a misfit.
 */
#include "image/bmp_matrix_limit.h"

#include "messages/message_box.h"

int check_bmp_fits_matrix(long width, long height) {
  // Zero or negative sides fail as well, with the same message.
  if (width >= 1 && height >= 1 && width <= kmax_matrix_side && height <= kmax_matrix_side)
    return 1;
  message_printf(4, "Read BMP", "Image %ld x %ld does not fit a float matrix (at most %d x %d)",
                 width, height, kmax_matrix_side, kmax_matrix_side);
  return 0;
}
