#include "zerotree/zerotree_pass.h"

#include <gtest/gtest.h>

#include "image/timage.h"
#include "zerotree/zerotree_scans.h"
#include "zerotree_fixtures.h"

namespace {

struct tvisit {
  int row, col;
  bool operator==(const tvisit& o) const { return row == o.row && col == o.col; }
};

std::vector<tvisit> scan_order(int n) {
  std::vector<tvisit> order;
  for (tscan scan : all_scans)
    for_each_scan_band(scan, n, [&](const tband& b) {
      for (int i = b.row_start; i <= b.row_end; ++i)
        for (int j = b.col_start; j <= b.col_end; ++j) order.push_back({i, j});
    });
  return order;
}

// Decodes `symbols` as one pass of side n into `map`; the sums get ±threshold.
void decode_symbols(const std::vector<short>& symbols, tzerotree& map, float** sums, int n, float threshold) {
  tstream out(std::tmpfile());
  tsymbol_writer writer(out.get());
  for (short s : symbols) writer.write_symbol(s);
  writer.flush();
  tstream in = stream_of(contents_of(out.get()));
  tsymbol_reader reader(in.get());
  map.init(0);
  ASSERT_EQ(decode_pass(map, reader, n), 1);
  accumulate_pass(map, sums, n, threshold);
}

}  // namespace

TEST(zerotree_scans, visit_every_position_but_the_corner_once_coarse_to_fine) {
  const std::vector<tvisit> order = scan_order(8);
  ASSERT_EQ(order.size(), 63u);
  // (1,2); rows 1–2 × columns 3–4; rows 1–4 × columns 5–8; (2,2); …
  EXPECT_EQ(order[0], (tvisit{1, 2}));
  EXPECT_EQ(order[1], (tvisit{1, 3}));
  EXPECT_EQ(order[4], (tvisit{2, 4}));
  EXPECT_EQ(order[5], (tvisit{1, 5}));
  EXPECT_EQ(order[21], (tvisit{2, 2}));
  EXPECT_EQ(order[22], (tvisit{3, 3}));
  EXPECT_EQ(order[26], (tvisit{5, 5}));
  EXPECT_EQ(order[42], (tvisit{2, 1}));
  EXPECT_EQ(order[43], (tvisit{3, 1}));
  EXPECT_EQ(order[47], (tvisit{5, 1}));
  EXPECT_EQ(order[62], (tvisit{8, 4}));
  tzerotree seen(8, 8, 0);
  for (const tvisit& v : order) seen.set(v.row, v.col, seen.get(v.row, v.col) + 1);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(seen.get(i, j), (i == 1 && j == 1) ? 0 : 1) << i << "," << j;
  EXPECT_TRUE(scan_order(1).empty());
  EXPECT_EQ(scan_order(2).size(), 3u);
}

TEST(zerotree_pass, single_significant_coefficient_codes_eleven_symbols) {
  // Only (5, 5) exceeds T = 8.
  tmatrix2d x(8, 8);
  fill_zero(x);
  x.get()[5][5] = 10.0f;
  x.get()[1][1] = 500.0f;  // the lowpass corner is never tested
  x.get()[3][4] = 8.0f;    // equal to the threshold: not significant
  tzerotree map(8, 8, 0);
  const std::vector<short> symbols = pass_symbols(map, x.get(), 8, 8.0f);
  const std::vector<short> expected = {ZR, IZ, IZ, ZR, ZR, ZR, POS, IZ, IZ, IZ, ZR};
  EXPECT_EQ(symbols, expected);

  update_residuals(map, x.get(), 8, 8, 8.0f);
  EXPECT_EQ(x.get()[5][5], 2.0f);
  EXPECT_EQ(x.get()[1][1], 500.0f);
  EXPECT_EQ(x.get()[3][4], 8.0f);

  timage picture(8, 8);
  draw_map_picture(map, 64, picture);
  EXPECT_EQ(picture.pixels[5][5], 0);    // POS
  EXPECT_EQ(picture.pixels[1][1], 128);  // IZ from mark_parents
  EXPECT_EQ(picture.pixels[2][2], 128);
  EXPECT_EQ(picture.pixels[3][3], 128);
  EXPECT_EQ(picture.pixels[5][6], 128);
  EXPECT_EQ(picture.pixels[1][2], 192);  // roots
  EXPECT_EQ(picture.pixels[3][4], 192);
  EXPECT_EQ(picture.pixels[2][1], 192);
  EXPECT_EQ(picture.pixels[1][8], 255);  // under roots
  EXPECT_EQ(picture.pixels[7][7], 255);
  EXPECT_EQ(picture.pixels[8][4], 255);

  tmatrix2d sums(8, 8);
  fill_zero(sums);
  tzerotree decoded(8, 8, 0);
  decode_symbols(symbols, decoded, sums.get(), 8, 8.0f);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) {
      EXPECT_EQ(decoded.get(i, j), (i == 1 && j == 1) ? 0 : map.get(i, j)) << i << "," << j;
      EXPECT_EQ(sums.get()[i][j], (i == 5 && j == 5) ? 8.0f : 0.0f) << i << "," << j;
    }
}

TEST(zerotree_pass, symbol_counts_of_whole_passes) {
  // All insignificant: three roots cover everything.
  tmatrix2d quiet(8, 8);
  fill_zero(quiet);
  tzerotree map(8, 8, 0);
  EXPECT_EQ(pass_symbols(map, quiet.get(), 8, 4.0f), (std::vector<short>{ZR, ZR, ZR}));
  // All significant: no root, one symbol for every position but (1, 1).
  tmatrix2d loud(8, 8);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) loud.get()[i][j] = ((i + j) % 2 ? 1.0f : -1.0f) * 5.0f;
  const std::vector<short> symbols = pass_symbols(map, loud.get(), 8, 4.0f);
  ASSERT_EQ(symbols.size(), 63u);
  EXPECT_EQ(symbols[0], POS);  // (1, 2)
  EXPECT_EQ(symbols[21], NEG);  // (2, 2)
}

TEST(zerotree_pass, finest_band_zeros_are_isolated_zeros) {
  // A significant coefficient in a coarse band with only zeros beneath it: its
  // children are coded ZR (coarser than finest) or IZ (finest band).
  tmatrix2d x(4, 4);
  fill_zero(x);
  x.get()[1][2] = 9.0f;
  tzerotree map(4, 4, 0);
  // (1,2) POS; (1,3),(1,4),(2,3),(2,4) are its children in the finest band: IZ;
  // (2,2) and (2,1) are level-2 roots.
  EXPECT_EQ(pass_symbols(map, x.get(), 4, 8.0f), (std::vector<short>{POS, IZ, IZ, IZ, IZ, ZR, ZR}));
}

TEST(zerotree_pass, negative_coefficient_over_four_passes) {
  // −13 with T(1) = 8: NEG (−5), NEG (−1), then insignificant at 2 and at 1.
  tmatrix2d x(8, 8);
  fill_zero(x);
  x.get()[6][3] = -13.0f;
  tmatrix2d sums(8, 8);
  fill_zero(sums);
  tzerotree map(8, 8, 0);
  tzerotree decoded(8, 8, 0);
  const float thresholds[] = {8.0f, 4.0f, 2.0f, 1.0f};
  const short codes[] = {NEG, NEG, ZT, ZT};  // later the whole tree is one root
  const float residuals[] = {-5.0f, -1.0f, -1.0f, -1.0f};
  const float rebuilt[] = {-8.0f, -12.0f, -12.0f, -12.0f};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p + 1);
    const std::vector<short> symbols = pass_symbols(map, x.get(), 8, thresholds[p]);
    EXPECT_EQ(map.get(6, 3), codes[p]);
    update_residuals(map, x.get(), 8, 8, thresholds[p]);
    EXPECT_EQ(x.get()[6][3], residuals[p]);
    decode_symbols(symbols, decoded, sums.get(), 8, thresholds[p]);
    EXPECT_EQ(sums.get()[6][3], rebuilt[p]);
  }
}

TEST(zerotree_pass, decode_pass_reports_data_ending_inside_the_pass) {
  // A pass of side 8 with no root needs 63 symbols: 15 bytes and 3 symbols.
  tbytes bytes(15, 0xFF);
  tstream in = stream_of(bytes);
  tsymbol_reader reader(in.get());
  tzerotree map(8, 8, 0);
  EXPECT_EQ(decode_pass(map, reader, 8), 0);
  // Three roots: one byte holds the pass.
  tstream roots = stream_of({0x00});
  tsymbol_reader root_reader(roots.get());
  map.init(0);
  EXPECT_EQ(decode_pass(map, root_reader, 8), 1);
  EXPECT_EQ(map.get(8, 8), ZT);
}
