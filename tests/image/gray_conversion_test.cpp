/*
 * Pins the colour-to-gray conversion down to its rounding. gray_factors turns a number of levels
 * into three float weights, and gray_value applies them to a colour and truncates. The tests fix
 * the weights, then known results, then compare a lattice of colours with an independent long-hand
 * formula.
 */
#include "image/gray_conversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The conversion written out long-hand: factors rounded to float, the sum and
// the scaling in long double, then truncation.
int reference_gray(int levels, int r, int g, int b) {
  const float kr = static_cast<float>(levels * 0.3);
  const float kg = static_cast<float>(levels * 0.59);
  const float kb = static_cast<float>(levels * 0.11);
  const long double sum = static_cast<long double>(r) * kr + static_cast<long double>(g) * kg +
                          static_cast<long double>(b) * kb;
  return static_cast<int>(std::trunc(sum / 256.0L));
}

}  // namespace

TEST(gray_conversion, factors_are_float_rounded) {
  const tgray_factors k = gray_factors(256);
  EXPECT_EQ(k.red, 76.80000305f);
  EXPECT_EQ(k.green, 151.03999329f);
  EXPECT_EQ(k.blue, 28.15999985f);
  // Added in double because the shortfall from 256, about 0.000004, is finer than float can hold
  // at this size. This shortfall is what makes white come out as 254 instead of 255.
  EXPECT_LT(double(k.red) + double(k.green) + double(k.blue), 256.0);
}

TEST(gray_conversion, known_colours) {
  const struct {
    int levels, r, g, b, gray;
  } cases[] = {
      {256, 255, 255, 255, 254}, {256, 255, 0, 0, 76}, {256, 0, 255, 0, 150},
      {256, 0, 0, 255, 28},      {256, 0, 0, 0, 0},    {256, 128, 128, 128, 127},
      {256, 1, 1, 1, 0},         {16, 255, 255, 255, 15}, {16, 128, 128, 128, 7},
      // The 16 VGA colours of the hand-made 4-bit file.
      {256, 128, 0, 0, 38},      {256, 0, 128, 0, 75},  {256, 128, 128, 0, 113},
      {256, 0, 0, 128, 14},      {256, 128, 0, 128, 52}, {256, 0, 128, 128, 89},
      {256, 192, 192, 192, 191}, {256, 255, 255, 0, 226}, {256, 255, 0, 255, 104},
      {256, 0, 255, 255, 178},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.levels << ": " << c.r << "," << c.g << "," << c.b);
    EXPECT_EQ(gray_value(gray_factors(c.levels), c.r, c.g, c.b), c.gray);
  }
}

// The weights add up to slightly less than 256, so gray 1 gives about 0.999999985 and truncates to
// 0. Rounding that to float before truncating would give 1 and break the rule.
TEST(gray_conversion, neutral_gray_loses_one_level) {
  const tgray_factors k = gray_factors(256);
  EXPECT_EQ(gray_value(k, 0, 0, 0), 0);
  for (int g = 1; g <= 255; ++g) EXPECT_EQ(gray_value(k, g, g, g), g - 1) << g;
}

TEST(gray_conversion, agrees_with_the_long_hand_formula_on_a_colour_lattice) {
  // 100 is the one level count here that is not a power of two, so its weights round differently
  // from those of the others.
  for (int levels : {2, 16, 64, 100, 256}) {
    const tgray_factors k = gray_factors(levels);
    for (int r = 0; r < 256; r += 5)
      for (int g = 0; g < 256; g += 3)
        for (int b = 0; b < 256; b += 7)
          ASSERT_EQ(gray_value(k, r, g, b), reference_gray(levels, r, g, b))
              << levels << ": " << r << "," << g << "," << b;
  }
}
