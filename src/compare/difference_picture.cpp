/*
 * Inverts and scales a difference: with 16 levels, 3 becomes 13 * 16 = 208.
 */
#include "compare/difference_picture.h"

#include <algorithm>

int difference_shown_gray(int difference, int gray_levels) {
  const int scale = 256 / gray_levels;
  const int shown = std::clamp(gray_levels - difference, 0, gray_levels - 1);
  return shown * scale;
}
