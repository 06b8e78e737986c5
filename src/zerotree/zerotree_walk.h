#pragma once
// One pass of the scans, visiting only what the pass codes. A position is
// coded unless it lies under a zerotree root, so the positions of a band that
// are coded are exactly the children of the coded non-root positions of the
// band before it. Visiting those children parent row by parent row, each
// child row left to right, gives the band's row-by-row order of the scans
// (zerotree_scans.h): the work of a pass follows its symbols, not the side.

#include <cstdint>
#include <utility>
#include <vector>

// A position packed with room for a map value: row in bits 17 …, column in
// bits 3 … 16, value in bits 0 … 2 (sides up to 8192).
using tcoded_position = std::uint32_t;

inline tcoded_position pack_position(int i, int j, short value) {
  return (static_cast<std::uint32_t>(i) << 17) | (static_cast<std::uint32_t>(j) << 3) |
         static_cast<std::uint32_t>(value);
}
inline int row_of(tcoded_position p) { return static_cast<int>(p >> 17); }
inline int col_of(tcoded_position p) { return static_cast<int>((p >> 3) & 0x3FFF); }
inline short value_of(tcoded_position p) { return static_cast<short>(p & 7); }

// The two lists of open positions a walk alternates between, kept between
// passes so that their memory is reused.
struct twalk_lists {
  std::vector<tcoded_position> open, next;
};

// The first band of each scan: upper-right, diagonal, lower-left.
constexpr int scan_roots[3][2] = {{1, 2}, {2, 2}, {2, 1}};

// Walks scan `scan` (0 upper-right, 1 diagonal, 2 lower-left) of one pass on
// a side-n array, n ≥ 2. visit(i, j, finest) codes (i, j) and returns 1 when
// its children are coded too (it was not a root), 0 when not, and −1 to stop
// the walk (then walk_scan returns false). Positions of the finest bands
// open nothing.
template <class F>
bool walk_scan(int n, int scan, twalk_lists& lists, F&& visit) {
  const int root_i = scan_roots[scan][0], root_j = scan_roots[scan][1];
  int side = 1;  // side of the band being visited
  bool finest = side == n / 2;
  std::vector<tcoded_position>& open = lists.open;
  std::vector<tcoded_position>& next = lists.next;
  open.clear();
  const int opened = visit(root_i, root_j, finest);
  if (opened < 0) return false;
  if (opened > 0 && !finest) open.push_back(pack_position(root_i, root_j, 0));
  while (!open.empty()) {
    side *= 2;
    finest = side == n / 2;
    next.clear();
    const std::size_t count = open.size();
    for (std::size_t a = 0; a < count;) {
      const int parent_row = row_of(open[a]);
      std::size_t b = a + 1;
      while (b < count && row_of(open[b]) == parent_row) ++b;
      for (int i = 2 * parent_row - 1; i <= 2 * parent_row; ++i) {
        for (std::size_t k = a; k < b; ++k) {
          const int j0 = 2 * col_of(open[k]) - 1;
          for (int j = j0; j <= j0 + 1; ++j) {
            const int children = visit(i, j, finest);
            if (children < 0) return false;
            if (children > 0 && !finest) next.push_back(pack_position(i, j, 0));
          }
        }
      }
      a = b;
    }
    std::swap(open, next);
  }
  return true;
}

// The three scans of one pass in their order; nothing on a side below 2.
template <class F>
bool walk_pass(int n, twalk_lists& lists, F&& visit) {
  if (n < 2) return true;
  for (int scan = 0; scan < 3; ++scan)
    if (!walk_scan(n, scan, lists, visit)) return false;
  return true;
}
