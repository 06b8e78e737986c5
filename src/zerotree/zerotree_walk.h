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

// Visits the children of open[first .. last), a run of whole parent rows,
// in the scans' order; `finest` tells whether they form the finest band.
// Outside it, the children that open are appended to *next. false when
// visit stopped the walk.
template <class F>
bool walk_band_children(const std::vector<tcoded_position>& open, std::size_t first, std::size_t last,
                        bool finest, std::vector<tcoded_position>* next, F&& visit) {
  std::size_t kept = 0;
  if (!finest) {
    // Room for every child; each is written and kept only when it opens,
    // so that keeping it takes no branch.
    kept = next->size();
    next->resize(kept + 4 * (last - first));
  }
  for (std::size_t a = first; a < last;) {
    const int parent_row = row_of(open[a]);
    std::size_t b = a + 1;
    while (b < last && row_of(open[b]) == parent_row) ++b;
    for (int i = 2 * parent_row - 1; i <= 2 * parent_row; ++i) {
      for (std::size_t k = a; k < b; ++k) {
        const int j0 = 2 * col_of(open[k]) - 1;
        for (int j = j0; j <= j0 + 1; ++j) {
          const int children = visit(i, j, finest);
          if (children < 0) return false;
          if (!finest) {
            (*next)[kept] = pack_position(i, j, 0);
            kept += children > 0 ? 1 : 0;
          }
        }
      }
    }
    a = b;
  }
  if (!finest) next->resize(kept);
  return true;
}

// walk_scan without its finest band: visits the coarser bands and leaves in
// lists.open the positions whose children the finest band codes. Returns
// the finest band's side (n / 2), 0 when nothing of it is coded (no open
// position, or a side of 2, whose root band is the finest and is visited
// here), −1 when visit stopped the walk.
template <class F>
int walk_scan_coarse(int n, int scan, twalk_lists& lists, F&& visit) {
  const int root_i = scan_roots[scan][0], root_j = scan_roots[scan][1];
  int side = 1;  // side of the band being visited
  std::vector<tcoded_position>& open = lists.open;
  std::vector<tcoded_position>& next = lists.next;
  open.clear();
  const int opened = visit(root_i, root_j, side == n / 2);
  if (opened < 0) return -1;
  if (side == n / 2) return 0;
  if (opened > 0) open.push_back(pack_position(root_i, root_j, 0));
  while (!open.empty()) {
    side *= 2;
    if (side == n / 2) return side;
    next.clear();
    if (!walk_band_children(open, 0, open.size(), false, &next, visit)) return -1;
    std::swap(open, next);
  }
  return 0;
}

// Walks scan `scan` (0 upper-right, 1 diagonal, 2 lower-left) of one pass on
// a side-n array, n ≥ 2. visit(i, j, finest) codes (i, j) and returns 1 when
// its children are coded too (it was not a root), 0 when not, and −1 to stop
// the walk (then walk_scan returns false). Positions of the finest bands
// open nothing.
template <class F>
bool walk_scan(int n, int scan, twalk_lists& lists, F&& visit) {
  const int finest_side = walk_scan_coarse(n, scan, lists, visit);
  if (finest_side < 0) return false;
  return finest_side == 0 || walk_band_children(lists.open, 0, lists.open.size(), true, nullptr, visit);
}

// The three scans of one pass in their order; nothing on a side below 2.
template <class F>
bool walk_pass(int n, twalk_lists& lists, F&& visit) {
  if (n < 2) return true;
  for (int scan = 0; scan < 3; ++scan)
    if (!walk_scan(n, scan, lists, visit)) return false;
  return true;
}
