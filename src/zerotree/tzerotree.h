#pragma once
// The zerotree map: one state per coefficient of a square wavelet array, with
// the two quadtree walks the coder needs. The parent of (i, j) is
// (⌈i/2⌉, ⌈j/2⌉); its children are the 2 × 2 block rows 2i−1 … 2i, columns
// 2j−1 … 2j. (1, 1), the lowpass corner, is never classified.
//
// `final` so that the coder's cell visits through get/set are resolved at
// compile time; the virtual slots stay for callers holding a tshort_array.

#include "zerotree/tshort_array.h"

// Map cell values; the four coded ones are also the file's symbols.
constexpr short POS = 1;  // significant, positive
constexpr short NEG = 2;  // significant, negative
constexpr short IZ = 3;   // insignificant with a significant descendant (or in a finest band)
constexpr short ZR = 4;   // zerotree root
constexpr short ZT = 5;   // under a zerotree root: not coded in this pass

class tzerotree final : public tshort_array {
 public:
  tzerotree(int rows, int cols) : tshort_array(rows, cols) {}
  tzerotree(int rows, int cols, short value) : tshort_array(rows, cols, value) {}
  ~tzerotree() override;

  // Writes value into every ancestor of (row, col), (1, 1) included.
  virtual void mark_parents(int row, int col, short value);
  // Writes value into every descendant of (row, col), generation by
  // generation, stopping at the first block that would pass rows × cols.
  virtual void mark_children(int row, int col, int rows, int cols, short value);
};
