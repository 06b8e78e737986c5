/*
 * Exercises the 1-based table of shorts and the quadtree walks over it. The walks use one rule in
 * both directions: the children of (r, c) are the 2 × 2 block ending at (2r, 2c), and a parent is
 * found by halving both indices, rounding up. The walk tests start from a map of zeros, mark with
 * 9 and look at which cells hold it afterwards.
 */
#include "zerotree/tzerotree.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/test_support.h"

namespace {

using tcells = std::set<std::pair<int, int>>;

// Positions of an 8 × 8 map, all 0 at first, that hold `value` after `walk`.
template <class F>
tcells cells_marked_by(F walk) {
  tzerotree map(8, 8, 0);
  walk(map);
  tcells cells;
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j)
      if (map.get(i, j) == 9) cells.insert({i, j});
  return cells;
}

tcells block(int r1, int r2, int c1, int c2) {
  tcells cells;
  for (int i = r1; i <= r2; ++i)
    for (int j = c1; j <= c2; ++j) cells.insert({i, j});
  return cells;
}

tcells join(tcells a, const tcells& b) {
  a.insert(b.begin(), b.end());
  return a;
}

}  // namespace

TEST(tshort_array, cells_inside_are_kept_and_outside_read_as_zero) {
  tshort_array a(3, 5, 7);
  ASSERT_NE(a.values, nullptr);
  EXPECT_EQ(a.get(1, 1), 7);
  EXPECT_EQ(a.get(3, 5), 7);
  a.set(2, 4, -12);
  EXPECT_EQ(a.get(2, 4), -12);
  const std::pair<int, int> outside[] = {{0, 1}, {1, 0}, {4, 1}, {1, 6}, {-1, -1}, {3, 6}};
  for (auto [r, c] : outside) {
    a.set(r, c, 99);  // dropped
    EXPECT_EQ(a.get(r, c), 0) << r << "," << c;
  }
  int sevens = 0;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 5; ++c) sevens += a.get(r, c) == 7;
  // Of the 15 cells one was overwritten with -12, and the dropped writes must not have landed in a
  // neighbour.
  EXPECT_EQ(sevens, 14);
  a.init(-1);
  EXPECT_EQ(a.get(2, 4), -1);
  EXPECT_EQ(a.get(3, 5), -1);
}

TEST(tshort_array, zero_rows_give_an_empty_table) {
  tshort_array a(0, 4, 1);
  // An empty table still has a pointer, unlike a refused one, whose values is null.
  EXPECT_NE(a.values, nullptr);
  EXPECT_EQ(a.get(1, 1), 0);
}

TEST(tshort_array, refused_sizes_report_and_leave_no_table) {
  tscripted_messages user;
  user->expect("tshort_array class", "Memory allocation 1 for tshort_array failed!");
  // The negative row count is reported under the name of tshort_array, and the map without a table
  // must still take calls.
  tzerotree map(-2, 4, 0);
  EXPECT_EQ(map.values, nullptr);
  EXPECT_EQ(map.get(1, 1), 0);
  map.set(1, 1, 3);  // no table: nothing happens
  map.mark_children(1, 1, 8, 8, 3);
}

TEST(tzerotree, mark_parents_writes_every_ancestor_up_to_the_corner) {
  struct tcase {
    int row, col;
    tcells expected;
  };
  // The starting cell itself is not marked. From (5, 2) the walk goes to (3, 1), (2, 1) and (1,
  // 1); the corner has no parent, so its set is empty.
  const tcase cases[] = {
      {5, 2, {{3, 1}, {2, 1}, {1, 1}}},
      {1, 5, {{1, 3}, {1, 2}, {1, 1}}},
      {1, 1, {}},
      {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
      {2, 2, {{1, 1}}},
  };
  for (const tcase& c : cases)
    EXPECT_EQ(cells_marked_by([&](tzerotree& m) { m.mark_parents(c.row, c.col, 9); }), c.expected)
        << c.row << "," << c.col;
}

TEST(tzerotree, mark_children_writes_every_descendant_inside_the_array) {
  struct tcase {
    int row, col;
    tcells expected;
  };
  // (1, 2) marks rows 1–2 of columns 3–4, then rows 1–4 of columns 5–8; the children of (5, 5)
  // would begin at 9, so nothing is marked.
  const tcase cases[] = {
      {1, 2, join(block(1, 2, 3, 4), block(1, 4, 5, 8))},
      {3, 3, block(5, 6, 5, 6)},
      {5, 5, {}},
      {2, 1, join(block(3, 4, 1, 2), block(5, 8, 1, 4))},
      {4, 1, block(7, 8, 1, 2)},
  };
  for (const tcase& c : cases)
    EXPECT_EQ(cells_marked_by([&](tzerotree& m) { m.mark_children(c.row, c.col, 8, 8, 9); }), c.expected)
        << c.row << "," << c.col;
}

TEST(tzerotree, mark_children_stops_at_the_first_block_past_the_border) {
  // On 6 × 8 the second generation of (1, 2) would need rows 1–4 (fits) and
  // columns 5–8 (fits); the third would need rows 1–8: stop.
  tzerotree map(6, 8, 0);
  map.mark_children(1, 2, 6, 8, 9);
  int marked = 0;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 8; ++j) marked += map.get(i, j) == 9;
  EXPECT_EQ(marked, 4 + 16);
  // Passing smaller bounds than the array limits the walk to them.
  tzerotree small(8, 8, 0);
  // Columns 3–4 fit into the bound of 4 and columns 5–8 do not, so only the first generation is
  // written.
  small.mark_children(1, 2, 4, 4, 9);
  EXPECT_EQ(small.get(1, 3), 9);
  EXPECT_EQ(small.get(1, 5), 0);
}
