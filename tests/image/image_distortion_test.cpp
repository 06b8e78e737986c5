// The distortion figures of a rebuilt image: PSNR by the program's single
// precision rule, the exact MSE and the largest difference.

#include "image/image_distortion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image/timage.h"

TEST(image_distortion, psnr_mse_and_largest_difference) {
  timage a(2, 2), b(2, 2);
  a.init_image_struct(100);
  b.init_image_struct(100);
  timage_distortion same = image_distortion(a, b);
  EXPECT_EQ(same.psnr, 200.0f);
  EXPECT_EQ(same.mse, 0.0);
  EXPECT_EQ(same.max_difference, 0);
  b.pixels[1][2] = 90;  // one difference of 10, one of 3
  b.pixels[2][1] = 103;
  const timage_distortion d = image_distortion(a, b);
  EXPECT_EQ(d.mse, 109.0 / 4.0);
  EXPECT_EQ(d.max_difference, 10);
  EXPECT_FLOAT_EQ(d.psnr, static_cast<float>(20.0 * std::log10(256.0 / std::sqrt(109.0 / 4.0))));
}
