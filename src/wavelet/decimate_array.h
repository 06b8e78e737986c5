#pragma once
// Keeping the largest coefficients: the selection behind twavelet_2d_array::decimate.

// Keeps exactly `keep` elements of the 1-based rows × cols matrix (the largest
// magnitudes, with the tie-breaks of the one-pass kept-list algorithm) and
// sets every other element to 0.0. keep 0 zeroes everything; keep ≥ rows × cols
// changes nothing. 1 on success; 0 when the work list cannot be obtained
// (matrix unchanged, no message).
//
// The kept set is exactly that of the one-pass algorithm: fill a list with the
// first `keep` elements in row-major order, remembering the first entry of
// strictly smallest magnitude; every later element strictly larger than that
// magnitude replaces it (the replaced element becomes 0.0), after which the
// next candidate is the first entry of strictly smallest magnitude, or the new
// element itself when no entry is strictly smaller than it; every other later
// element becomes 0.0. The list is not rescanned: finding the keep-th largest
// magnitude (two counting passes) settles the result unless more elements tie
// with it than there are places left; the choice among those may take a
// replay of the list for the elements not above it (O(rows·cols·log keep)).
int decimate_array(float** matrix, int rows, int cols, unsigned keep);
