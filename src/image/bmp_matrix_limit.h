#pragma once
// The largest picture a pipeline can put through a float matrix: no block of
// the matrix may exceed 65000 bytes, so at most 16249 rows and columns.

constexpr int kmax_matrix_side = 16249;

// 1 when a width x height picture fits a float matrix; else a "Read BMP"
// message naming the size and 0.
int check_bmp_fits_matrix(long width, long height);
