#include "image/timage.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"

namespace {

// Copies rows 1 to rows and columns 1 to cols into vectors that count from 0, so whole pictures
// compare in one statement. Index 0 of a row is left out, and an empty picture gives an empty
// vector.
std::vector<std::vector<int>> pixels_of(const timage& image) {
  std::vector<std::vector<int>> out;
  for (int i = 1; i <= image.rows; ++i) {
    out.emplace_back();
    for (int j = 1; j <= image.cols; ++j) out.back().push_back(image.pixels[i][j]);
  }
  return out;
}

}  // namespace

TEST(timage, constructors_set_levels_and_size) {
  tscripted_messages user;
  const timage empty;
  EXPECT_EQ(empty.gray_levels, 256);
  EXPECT_EQ(empty.rows, 0);
  EXPECT_EQ(empty.cols, 0);
  const timage sixteen(16);
  EXPECT_EQ(sixteen.gray_levels, 16);
  EXPECT_EQ(sixteen.rows, 0);
  const timage sized(3, 5);
  EXPECT_EQ(sized.gray_levels, 256);
  EXPECT_EQ(sized.rows, 3);
  EXPECT_EQ(sized.cols, 5);
  const timage sized_levels(2, 7, 64);
  EXPECT_EQ(sized_levels.gray_levels, 64);
  EXPECT_EQ(sized_levels.rows, 2);
  EXPECT_EQ(sized_levels.cols, 7);
}

TEST(timage, reallocation_replaces_the_pixels) {
  tscripted_messages user;
  timage image;
  ASSERT_EQ(image.allocate_image_struct(3, 5), 1);
  EXPECT_EQ(image.rows, 3);
  EXPECT_EQ(image.cols, 5);
  EXPECT_EQ(image.gray_levels, 256);
  // Every pixel and index 0 of every row are writable (run under ASan this
  // catches a row one byte short).
  for (int i = 1; i <= 3; ++i)
    for (int j = 0; j <= 5; ++j) image.pixels[i][j] = 7;
  ASSERT_EQ(image.allocate_image_struct(2, 2), 1);
  EXPECT_EQ(image.rows, 2);
  EXPECT_EQ(image.cols, 2);
  image.init_image_struct(9);
  EXPECT_EQ(pixels_of(image), (std::vector<std::vector<int>>{{9, 9}, {9, 9}}));
}

TEST(timage, init_writes_pattern_or_clamped_value) {
  tscripted_messages user;
  timage image(2, 2);
  image.init_image_struct(-1);
  // A value of -1 asks for the pattern ((row + column) % gray_levels) + 1: with 256 levels pixel
  // (1, 1) is 3 and pixel (2, 2) is 5.
  EXPECT_EQ(pixels_of(image), (std::vector<std::vector<int>>{{3, 4}, {4, 5}}));
  image.init_image_struct(300);
  EXPECT_EQ(pixels_of(image), (std::vector<std::vector<int>>{{255, 255}, {255, 255}}));

  // Twenty columns at 16 levels make the pattern wrap within the row: column 14 gives 15 % 16 + 1
  // = 16 and column 15 gives 16 % 16 + 1 = 1.
  timage wide(1, 20, 16);
  wide.init_image_struct(-1);
  std::vector<int> stripes;
  for (int j = 1; j <= 20; ++j) stripes.push_back(((1 + j) % 16) + 1);
  EXPECT_EQ(pixels_of(wide), (std::vector<std::vector<int>>{stripes}));
  wide.init_image_struct(300);
  // The clamp follows the picture's own levels: 300 becomes 15 here and 255 above.
  EXPECT_EQ(pixels_of(wide)[0], std::vector<int>(20, 15));
}

TEST(timage, empty_image_operations_do_nothing) {
  tscripted_messages user;
  timage image;
  image.init_image_struct(-1);
  image.init_image_struct(5);
  image.delete_image_struct();
  EXPECT_EQ(image.rows, 0);
  EXPECT_EQ(image.cols, 0);
  // Zero rows count as success, and the 5 columns asked for are not kept: both sizes stay 0.
  ASSERT_EQ(image.allocate_image_struct(0, 5), 1);
  EXPECT_EQ(image.rows, 0);
  EXPECT_EQ(image.cols, 0);
  EXPECT_TRUE(user->shown().empty());
}

TEST(timage, delete_releases_and_empties) {
  tscripted_messages user;
  timage image(4, 4);
  image.delete_image_struct();
  EXPECT_EQ(image.rows, 0);
  EXPECT_EQ(image.cols, 0);
  ASSERT_EQ(image.allocate_image_struct(1, 1), 1);
  EXPECT_EQ(image.rows, 1);
}

TEST(timage, failed_allocation_reports_and_leaves_the_image_empty) {
  {
    tscripted_messages user;
    user->expect("timage", "Memory allocationProblem: Rows");
    timage image(3, 3);
    // The picture held 3 x 3 pixels before the call, so the zero sizes show that a failed
    // allocation drops the old picture too.
    EXPECT_EQ(image.allocate_image_struct(-5, 3), 0);
    EXPECT_EQ(image.rows, 0);
    EXPECT_EQ(image.cols, 0);
    EXPECT_EQ(user->shown().front().style & 0xF0u, 0x30u);  // exclamation
  }
  {
    tscripted_messages user;
    user->expect("timage", "Memory allocation Problem: Row 1");
    timage image(3, 3);
    // With a valid row count and a negative width the failure comes at the first row, and the
    // message names that row.
    EXPECT_EQ(image.allocate_image_struct(2, -9), 0);
    EXPECT_EQ(image.rows, 0);
    EXPECT_EQ(image.cols, 0);
    // The record is still usable afterwards.
    ASSERT_EQ(image.allocate_image_struct(2, 2), 1);
  }
}

TEST(timage, swap_exchanges_levels_sizes_and_rows) {
  timage a(3, 4, 16);
  a.init_image_struct(-1);
  // Remembered to show that swap hands over the row pointers themselves and does not copy pixels.
  unsigned char** a_rows = a.pixels;
  timage b(64);
  a.swap(b);
  EXPECT_EQ(a.rows, 0);
  EXPECT_EQ(a.cols, 0);
  EXPECT_EQ(a.pixels, nullptr);
  EXPECT_EQ(a.gray_levels, 64);
  ASSERT_EQ(b.rows, 3);
  EXPECT_EQ(b.cols, 4);
  EXPECT_EQ(b.gray_levels, 16);
  EXPECT_EQ(b.pixels, a_rows);
  EXPECT_EQ(b.pixels[3][4], ((3 + 4) % 16) + 1);
  b.swap(a);  // and back; each frees only what it holds at the end
  EXPECT_EQ(a.pixels[2][1], ((2 + 1) % 16) + 1);
  EXPECT_EQ(b.rows, 0);
}
