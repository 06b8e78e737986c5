#pragma once
// Keeping the largest coefficients: the selection behind twavelet_2d_array::decimate.

// Number of coefficients `percent` per cent of rows × cols keeps: the product
// is formed in extended precision so that an exact integer is not lost to
// rounding (7.25 % of 100 × 100 keeps 725), then truncated.
unsigned decimate_keep_count(float percent, int rows, int cols);

// Keeps exactly `keep` elements of the 1-based rows × cols matrix (the largest
// magnitudes, with the tie-breaks of the one-pass kept-list algorithm) and
// sets every other element to 0.0. 1 on success; 0 when the work list cannot
// be obtained (matrix unchanged, no message).
int decimate_array(float** matrix, int rows, int cols, unsigned keep);
