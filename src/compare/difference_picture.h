#pragma once
// How the difference image is drawn: inverted, so that the picture is white
// where the original and the decoded image agree and darkens as they differ.

// The palette-index gray for a difference d of an image with gray_levels L
// (L >= 1): L - d limited to 0 .. L - 1, times 256 / L in integer division.
// With L = 256 a difference of 0 and of 1 both give 255, 255 gives 1.
int difference_shown_gray(int difference, int gray_levels);
