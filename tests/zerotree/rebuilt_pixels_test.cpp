#include "zerotree/rebuilt_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "wavelet/compression_pipeline.h"

// The vector form against the pixel rule it replaces, on the values where
// truncation and clamping decide: around 0 and 255, fractions, the extremes,
// infinities and NaN, and a sweep with steps finer than a gray level.
TEST(RebuiltPixels, MatchReconstructionPixelEverywhere) {
  std::vector<float> values = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.5f, 0.999999f, 1.0f, 254.0f, 254.99998f, 255.0f,
                               255.5f, 256.0f, -1.0f, -255.5f, 1e30f, -1e30f,
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::quiet_NaN()};
  for (float v = -3.0f; v <= 260.0f; v += 0.0625f) {
    values.push_back(v);
    values.push_back(std::nextafter(v, -1e9f));
    values.push_back(std::nextafter(v, 1e9f));
  }
  // Odd lengths too, so that the tail after the vector steps is checked.
  for (std::size_t length : {values.size(), values.size() - 1, std::size_t{7}, std::size_t{1}}) {
    std::vector<unsigned char> out(length, 77);
    rebuilt_pixels(values.data(), out.data(), static_cast<int>(length));
    for (std::size_t k = 0; k < length; ++k)
      ASSERT_EQ(out[k], reconstruction_pixel(values[k])) << "value " << values[k] << " at " << k;
  }
}
