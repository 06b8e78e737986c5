#include "zerotree/tzerotree.h"

tzerotree::~tzerotree() = default;

void tzerotree::mark_parents(int row, int col, short value) {
  if (row < 1 || col < 1) return;  // no way up to (1, 1) from there
  while (row != 1 || col != 1) {
    row = (row + 1) / 2;
    col = (col + 1) / 2;
    set(row, col, value);
  }
}

void tzerotree::mark_children(int row, int col, int rows, int cols, short value) {
  // 64-bit ends: a walk from a large position must not overflow before it
  // passes the border.
  long long r_end = 2LL * row;
  long long c_end = 2LL * col;
  long long d = 2;
  while (r_end <= rows && c_end <= cols) {
    for (long long r = r_end - d + 1; r <= r_end; ++r)
      for (long long q = c_end - d + 1; q <= c_end; ++q) set(static_cast<int>(r), static_cast<int>(q), value);
    r_end *= 2;
    c_end *= 2;
    d *= 2;
  }
}
