#pragma once
// The largest picture a pipeline can put through a float matrix: no block of
// the matrix may exceed 65000 bytes, so at most 16249 rows and columns.

#include "image/matrix2d.h"

constexpr int kmax_matrix_side = kmatrix2d_max_side;

// 1 when a width x height picture fits a float matrix; else a "Read BMP"
// message naming the size and 0. Checked before the gray image is made, so
// an oversized BMP costs no pixel rows.
int check_bmp_fits_matrix(long width, long height);
