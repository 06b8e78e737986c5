/*
 * Pins down how the largest magnitude gives the starting threshold and top plane, and how the top
 * plane and an optional cap give the number of passes.
 */
#include "zerotree/bit_planes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(bit_planes, get_threshold_is_the_largest_power_of_two_strictly_below) {
  struct tcase {
    float max_abs;
    float threshold;
    int top_plane;
  };
  const tcase cases[] = {
      {0.0f, 0.5f, -1},  {1.0f, 0.5f, -1},   {0.3f, 0.5f, -1},    {1.5f, 1.0f, 0},
      {2.0f, 1.0f, 0},   {8.0f, 4.0f, 2},    {8.5f, 8.0f, 3},     {9.0f, 8.0f, 3},
      {-20.0f, 16.0f, 4}, {16.0f, 8.0f, 3},  {1000.0f, 512.0f, 9}, {NAN, 0.5f, -1},
  };
  for (const tcase& c : cases) {
    // No case expects 99, so a top plane that is never written fails the test.
    int top = 99;
    EXPECT_EQ(get_threshold(c.max_abs, top), c.threshold) << c.max_abs;
    EXPECT_EQ(top, c.top_plane) << c.max_abs;
  }
  // The largest magnitudes a float holds still end the loop.
  int top = 0;
  get_threshold(FLT_MAX, top);
  // FLT_MAX lies just below 2^128, so the largest power of two under it is 2^127.
  EXPECT_EQ(top, 127);
}

TEST(bit_planes, pos_power_of_2) {
  EXPECT_EQ(pos_power_of_2(-1), 1.0f);
  EXPECT_EQ(pos_power_of_2(0), 1.0f);
  EXPECT_EQ(pos_power_of_2(1), 2.0f);
  EXPECT_EQ(pos_power_of_2(5), 32.0f);
  EXPECT_EQ(pos_power_of_2(127), std::ldexp(1.0f, 127));
}

TEST(bit_planes, plane_total_is_capped_only_by_a_smaller_nonzero_cap) {
  // Top plane 6 means planes 6 down to 0, seven in all, which a cap of 3 cuts to three.
  EXPECT_EQ(bit_plane_total_for(6, 3), 3);
  EXPECT_EQ(bit_plane_total_for(6, 9), 7);
  EXPECT_EQ(bit_plane_total_for(6, 7), 7);
  EXPECT_EQ(bit_plane_total_for(6, 0), 7);
  EXPECT_EQ(bit_plane_total_for(-1, 0), 0);
  EXPECT_EQ(bit_plane_total_for(-1, 3), 0);
  EXPECT_EQ(bit_plane_total_for(0, 1), 1);
}
