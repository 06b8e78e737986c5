/*
 * Checks the comparison of two gray images from validation to report: the size and pixel check,
 * the absolute difference image with its PSNR, the formatted figures and the gray shown for a
 * difference. Small images are built in memory with pixels indexed from 1. Where a message box
 * matters, a scripted user is told beforehand which one to expect, so expectations come before the
 * call that triggers them. Expected figures are worked out by hand or, for the rounding test,
 * recomputed alongside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compare/difference_image.h"
#include "compare/difference_picture.h"
#include "compare/subtraction_check.h"
#include "compare/subtraction_report.h"
#include "messages/message_box.h"
#include "image/timage.h"
#include "support/test_support.h"

namespace {

// Maps a list that starts at 0 onto pixels that start at 1: in a 2 x 2 image, pixels[2][1] takes
// element (2 - 1) * 2 + 0 = 2. The list must hold at least rows * cols values, as its length is
// not checked.
std::unique_ptr<timage> image_of(int rows, int cols, const std::vector<int>& row_major,
                                 int levels = 256) {
  auto image = std::make_unique<timage>(rows, cols, levels);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j)
      image->pixels[i][j] =
          static_cast<unsigned char>(row_major[static_cast<std::size_t>((i - 1) * cols + (j - 1))]);
  return image;
}

std::unique_ptr<timage> uniform_image(int rows, int cols, int value, int levels = 256) {
  auto image = std::make_unique<timage>(rows, cols, levels);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) image->pixels[i][j] = static_cast<unsigned char>(value);
  return image;
}

TEST(subtraction_check, refuses_missing_pixels_and_size_mismatch) {
  const auto image = uniform_image(4, 4, 7);
  // A default-constructed image has no pixels, and the check must treat it like a null pointer.
  const timage empty;
  {
    tscripted_messages user;
    user->expect("Gray Image", "Gray image not valid in original image!\r\n");
    EXPECT_EQ(subtraction_images_valid(&empty, image.get()), 0);
  }
  {
    tscripted_messages user;
    user->expect("Gray Image", "Gray image not valid in original image!\r\n");
    EXPECT_EQ(subtraction_images_valid(nullptr, image.get()), 0);
  }
  {
    // The decoder window's image before its first run.
    tscripted_messages user;
    user->expect("Decoded Gray Image", "Gray image not valid in decoded image!\r\n");
    EXPECT_EQ(subtraction_images_valid(image.get(), &empty), 0);
  }
  {
    tscripted_messages user;
    user->expect(
        "Size Mismatch",
        "Image sizes don't match!\r\nOriginal Image: 256 X 256\r\nDecoded Image:  128 X 128");
    // The temporary images live until the whole call has finished, so passing their raw pointers
    // is valid here and in the similar calls below.
    EXPECT_EQ(subtraction_images_valid(uniform_image(256, 256, 0).get(),
                                       uniform_image(128, 128, 0).get()),
              0);
  }
  {
    // Rows first in the text; a difference in columns alone is a mismatch too.
    tscripted_messages user;
    user->expect("Size Mismatch",
                 "Image sizes don't match!\r\nOriginal Image: 3 X 5\r\nDecoded Image:  3 X 4");
    EXPECT_EQ(subtraction_images_valid(uniform_image(3, 5, 0).get(), uniform_image(3, 4, 0).get()),
              0);
  }
}

// Every refusal is an exclamation box (style 4).
TEST(subtraction_check, refusals_are_style_four) {
  const auto image = uniform_image(2, 2, 7);
  const timage empty;
  // Covers an empty image on either side and a null one as decoded. The caption tells which side
  // was refused.
  struct {
    const timage* original;
    const timage* decoded;
    const char* caption;
  } const cases[] = {{&empty, image.get(), "Gray Image"},
                     {image.get(), &empty, "Decoded Gray Image"},
                     {image.get(), nullptr, "Decoded Gray Image"}};
  for (const auto& c : cases) {
    tscripted_messages user;
    user->expect(c.caption);
    EXPECT_EQ(subtraction_images_valid(c.original, c.decoded), 0);
    ASSERT_EQ(user->shown().size(), 1u);
    // The table counts from 0, so index 3 is style four.
    EXPECT_EQ(user->shown()[0].style, mb_styles[3]) << c.caption;
  }
  tscripted_messages user;
  user->expect("Size Mismatch");
  EXPECT_EQ(subtraction_images_valid(image.get(), uniform_image(2, 3, 7).get()), 0);
  ASSERT_EQ(user->shown().size(), 1u);
  EXPECT_EQ(user->shown()[0].style, mb_styles[3]);
}

TEST(subtraction_check, accepts_equal_sizes_whatever_the_gray_levels) {
  tscripted_messages user;  // no box may appear
  EXPECT_EQ(
      subtraction_images_valid(uniform_image(3, 5, 0, 256).get(), uniform_image(3, 5, 0, 16).get()),
      1);
  EXPECT_TRUE(user->shown().empty());
}

TEST(difference_image, absolute_differences_with_the_original_levels) {
  tscripted_messages user;
  // The original has 200 gray levels and the decoded image 256, so the check on gray_levels below
  // can tell whose count the difference inherits.
  const auto original = image_of(2, 3, {10, 200, 0, 255, 7, 7}, 200);
  const auto decoded = image_of(2, 3, {12, 100, 255, 0, 7, 6});
  float psnr = -1.0f;
  const auto difference = make_difference_image(original.get(), decoded.get(), &psnr);
  ASSERT_NE(difference, nullptr);
  EXPECT_EQ(difference->rows, 2);
  EXPECT_EQ(difference->cols, 3);
  EXPECT_EQ(difference->gray_levels, 200);
  // The second value is 200 - 100 and the third |0 - 255|, so both signs occur and neither may
  // wrap around. The 255s also show that differences are not cut to the 200 levels.
  const int expected[] = {2, 100, 255, 255, 0, 1};
  // Turns the running index into row and column from 1: k = 4 is row 2, column 2.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(difference->pixels[k / 3 + 1][k % 3 + 1], expected[k]) << k;
}

TEST(difference_image, refuses_like_the_check_and_computes_nothing) {
  tscripted_messages user;
  user->expect("Size Mismatch",
               "Image sizes don't match!\r\nOriginal Image: 2 X 2\r\nDecoded Image:  2 X 3");
  // A value no calculation here would give; finding it unchanged afterwards proves that a refusal
  // leaves the caller's figure alone.
  float psnr = 123.0f;
  EXPECT_EQ(
      make_difference_image(uniform_image(2, 2, 0).get(), uniform_image(2, 3, 0).get(), &psnr),
      nullptr);
  EXPECT_EQ(psnr, 123.0f);
}

// Report lines for pairs whose figures are known by hand.
TEST(subtraction_report, figures_of_known_pairs) {
  // Both figures are relative to the number of levels L, not to the highest level L - 1. That is
  // why images differing by 255 everywhere give 255 / 256 = 99.6094 % and 20 * log10(256 / 255) =
  // 0.0340 dB rather than 100 % and 0 dB.
  struct tcase {
    const char* name;
    std::unique_ptr<timage> original, decoded;
    const char* average_error;
    const char* psnr;
  } cases[] = {
      // Sum of squares 29, rms √7.25, average 2.25 of 256.
      {"worked example", image_of(2, 2, {10, 20, 30, 40}), image_of(2, 2, {10, 22, 27, 44}),
       "Average Pixel Error: 0.8789%", "PSNR: 39.5614 dB"},
      {"identical", uniform_image(8, 8, 93), uniform_image(8, 8, 93),
       "Average Pixel Error: 0.0000%", "PSNR: 200.0000 dB"},
      {"all differ by one", uniform_image(16, 16, 100), uniform_image(16, 16, 101),
       "Average Pixel Error: 0.3906%", "PSNR: 48.1648 dB"},
      {"all differ by 255", uniform_image(16, 16, 255), uniform_image(16, 16, 0),
       "Average Pixel Error: 99.6094%", "PSNR: 0.0340 dB"},
      // L is the original's gray_levels: 20·log10(16 / 1), 1 / 16 · 100.
      {"sixteen levels", uniform_image(4, 4, 3, 16), uniform_image(4, 4, 4),
       "Average Pixel Error: 6.2500%", "PSNR: 24.0824 dB"},
      // One pixel of 4 × 4 off by 16: rms 4, average 1.
      {"one pixel", uniform_image(4, 4, 50),
       image_of(4, 4, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 66, 50, 50, 50, 50, 50}),
       "Average Pixel Error: 0.3906%", "PSNR: 36.1236 dB"},
  };
  for (const auto& c : cases) {
    tscripted_messages user;
    tsubtraction_report report;
    ASSERT_EQ(subtraction_report(c.original.get(), c.decoded.get(), &report), 1) << c.name;
    EXPECT_EQ(report.average_error, c.average_error) << c.name;
    EXPECT_EQ(report.psnr, c.psnr) << c.name;
  }
}

TEST(subtraction_report, identical_images_give_exactly_200) {
  tscripted_messages user;
  float psnr = 0.0f;
  ASSERT_NE(
      make_difference_image(uniform_image(3, 3, 0).get(), uniform_image(3, 3, 0).get(), &psnr),
      nullptr);
  // Compared exactly: with an rms of 0 the quotient L / rms has no finite value, so 200 is a fixed
  // result and not a rounded one.
  EXPECT_EQ(psnr, 200.0f);
}

// The sum of squares is accumulated in single precision, as the reported
// figures always were: for a large, badly differing pair that rounding shows.
TEST(subtraction_report, sums_in_single_precision_row_by_row) {
  tscripted_messages user;
  // Large enough for float to lose digits. The squares average about 21700, so the sum nears
  // 2.3e10, where neighbouring floats lie 2048 apart, while a single square is at most 65025.
  const int side = 1024;
  const auto original = uniform_image(side, side, 255);
  auto decoded = uniform_image(side, side, 0);
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j)
      decoded->pixels[i][j] = static_cast<unsigned char>((i * 7 + j * 13) % 256);
  // Float addition depends on the order, so this loop has to run row by row like the code under
  // test. The double sum beside it stays exact, since whole numbers of this size fit in a double.
  float sum = 0.0f;
  double exact = 0.0;
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j) {
      const int d = 255 - decoded->pixels[i][j];
      sum = sum + static_cast<float>(d * d);
      exact += d * d;
    }
  const float rms = std::sqrt(sum / static_cast<float>(side * side));
  // The steps keep their precisions as well: the square root and the quotient in float, only the
  // logarithm in double. Changing one could alter the last digit and break the exact comparison
  // below.
  const float expected = static_cast<float>(20.0 * std::log10(static_cast<double>(256.0f / rms)));
  const double from_exact = 20.0 * std::log10(256.0 / std::sqrt(exact / (side * side)));
  // Guards the test itself: if both sums printed the same line, the comparison after it could not
  // tell single from double precision.
  ASSERT_NE(psnr_line(expected),
            psnr_line(static_cast<float>(from_exact)));  // the fixture shows the rounding

  float psnr = 0.0f;
  ASSERT_NE(make_difference_image(original.get(), decoded.get(), &psnr), nullptr);
  EXPECT_EQ(psnr, expected);
}

TEST(subtraction_report, line_formats) {
  // 0.87890625 is 2.25 / 256 * 100, the worked example above, here rounded to four decimals.
  EXPECT_EQ(average_pixel_error_line(0.87890625f), "Average Pixel Error: 0.8789%");
  EXPECT_EQ(average_pixel_error_line(0.0f), "Average Pixel Error: 0.0000%");
  EXPECT_EQ(average_pixel_error_line(100.0f), "Average Pixel Error: 100.0000%");
  EXPECT_EQ(psnr_line(200.0f), "PSNR: 200.0000 dB");
  EXPECT_EQ(psnr_line(0.5f), "PSNR: 0.5000 dB");
}

TEST(subtraction_report, refusal_gives_no_lines) {
  tscripted_messages user;
  user->expect("Decoded Gray Image", "Gray image not valid in decoded image!\r\n");
  const timage empty;
  tsubtraction_report report;
  EXPECT_EQ(subtraction_report(uniform_image(2, 2, 1).get(), &empty, &report), 0);
  // The report starts out empty and must stay so, which keeps a refused comparison from leaving
  // figures that look valid.
  EXPECT_TRUE(report.average_error.empty());
  EXPECT_TRUE(report.psnr.empty());
}

TEST(subtraction_report, average_error_of_an_empty_difference_is_zero) {
  const timage empty;
  // With no pixels there is nothing to divide by, so zero is expected instead of a NaN.
  EXPECT_EQ(average_pixel_error_percent(empty), 0.0f);
}

// The picture is inverted: L - d limited to 0 .. L - 1, scaled by 256 / L.
TEST(difference_picture, shown_gray_of_a_difference) {
  // The factor 256 / L is a whole-number division: for 100 levels it is 2, so a difference of 0
  // gives 99 * 2 = 198 and not 253. For 16 levels, a difference of 5 gives (16 - 5) * 16 = 176.
  // Differences of L or more end at 0, and 0 and 1 share the brightest gray because L - 0 is
  // limited to L - 1.
  struct {
    int difference, levels, shown;
  } const cases[] = {
      {0, 256, 255}, {1, 256, 255}, {2, 256, 254}, {128, 256, 128}, {254, 256, 2},
      {255, 256, 1}, {0, 16, 240},  {1, 16, 240},  {5, 16, 176},    {15, 16, 16},
      {16, 16, 0},   {200, 16, 0},  {0, 100, 198}, {99, 100, 2},    {100, 100, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(difference_shown_gray(c.difference, c.levels), c.shown)
        << c.difference << " of " << c.levels;
}

// Line 1, line 2, then the two window titles, in one information box.
TEST(subtraction_report, report_box_lists_figures_and_titles) {
  tscripted_messages user;
  tsubtraction_report report;
  // Computing the report shows no box, so the expectation is set only afterwards, for the call
  // that displays it.
  ASSERT_EQ(subtraction_report(image_of(2, 2, {10, 20, 30, 40}).get(),
                               image_of(2, 2, {10, 22, 27, 44}).get(), &report),
            1);
  user->expect("Image Subtraction",
               "Average Pixel Error: 0.8789%\r\nPSNR: 39.5614 dB\r\nlena.bmp\r\n"
               "Haar Wavelet (10.00%): lena.bmp");
  show_subtraction_report(report, "lena.bmp", "Haar Wavelet (10.00%): lena.bmp");
  ASSERT_EQ(user->shown().size(), 1u);
  // Index 1 in the table that counts from 0 is the information style, unlike the refusals, which
  // use index 3.
  EXPECT_EQ(user->shown()[0].style, mb_styles[1]);
}

}  // namespace
