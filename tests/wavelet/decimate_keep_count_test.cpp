#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "wavelet/decimate_keep_count.h"

// The keep count is computed in integer arithmetic; here it is compared with
// the formula it stands for, evaluated where `long double` is x86's 80-bit
// format. The sampled tests take their sizes from the environment for longer
// runs by hand: KOR_KEEP_COUNT_SAMPLES (random cases, default 2 million) and
// KOR_KEEP_COUNT_STRIDE (every n-th float from 0 to 100, default 509; 1 sweeps
// them all).

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr bool have_extended = std::numeric_limits<long double>::digits == 64;
#else
constexpr bool have_extended = false;
#endif

// The literal formula: 0.01 × percent × rows × cols in long double, truncated.
unsigned extended_keep_count(float percent, int rows, int cols) {
  const long double product = 0.01L * percent * rows * cols;
  if (!(product > 0.0L)) return 0;
  if (product >= static_cast<long double>(std::numeric_limits<unsigned>::max()))
    return std::numeric_limits<unsigned>::max();
  return static_cast<unsigned>(product);
}

std::uint64_t setting(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

float float_of(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint32_t bits_of(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Counts the cases where the two disagree and describes the first few.
struct tcomparison {
  std::uint64_t cases = 0;
  std::uint64_t differences = 0;
  std::string first;
  void check(float percent, int rows, int cols) {
    ++cases;
    const unsigned exact = decimate_keep_count(percent, rows, cols);
    const unsigned extended = extended_keep_count(percent, rows, cols);
    if (exact == extended) return;
    if (++differences <= 5) {
      std::ostringstream line;
      line.precision(9);
      line << percent << " (0x" << std::hex << bits_of(percent) << std::dec << ") % of " << rows << " x " << cols
           << ": " << exact << " against " << extended << "\n";
      first += line.str();
    }
  }
};

// Sizes where products change their length in bits or reach the matrix limits.
const std::vector<int> edge_sizes = {1, 2, 3, 5, 7, 100, 127, 128, 129, 1000, 1024, 8124, 8192, 16249};

}  // namespace

TEST(decimate_keep_count, extended_precision_then_truncation) {
  struct tcase {
    float percent;
    int rows, cols;
    unsigned expected;
  } const cases[] = {
      {7.25f, 100, 100, 725},    // plain double arithmetic gives 724
      {99.99f, 100, 100, 9998},  // the float 99.99 lies just below 99.99
      {0.0f, 100, 100, 0},
      {25.0f, 4, 4, 4},
      {10.0f, 2048, 2048, 419430},
      {50.0f, 1024, 1024, 524288},
      {100.0f, 3, 5, 15},
      {0.5f, 3, 3, 0},  // 0.045 truncates to nothing
      {33.3f, 512, 512, 87293},
      {-5.0f, 10, 10, 0},
      {std::numeric_limits<float>::quiet_NaN(), 10, 10, 0},
      {1e30f, 10, 10, std::numeric_limits<unsigned>::max()},
      {50.0f, -10, -10, 50},  // the signs of the three factors multiply
      {50.0f, -10, 10, 0},
      {-50.0f, -10, 10, 50},
      {std::numeric_limits<float>::infinity(), 10, 10, std::numeric_limits<unsigned>::max()},
      {std::numeric_limits<float>::infinity(), 0, 10, 0},  // infinity × 0 is NaN
      {-std::numeric_limits<float>::infinity(), 10, 10, 0},
      {std::numeric_limits<float>::denorm_min(), 16249, 16249, 0},
      {100.0f, 16249, 16249, 264030001},
      {2000.0f, 16249, 16249, std::numeric_limits<unsigned>::max()},  // 5.3e9 is beyond the range
      {5.0f, 0, 100, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decimate_keep_count(c.percent, c.rows, c.cols), c.expected)
        << c.percent << " % of " << c.rows << " x " << c.cols;
}


TEST(decimate_keep_count, the_extended_formula_at_the_edges) {
  if (!have_extended) GTEST_SKIP() << "long double is not the 80-bit format here";
  std::vector<float> percents = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(),
                                 float_of(0x007fffff), std::numeric_limits<float>::min(), 1e-10f, 99.99f, 100.0f,
                                 1e10f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                                 -1.0f, std::numeric_limits<float>::quiet_NaN()};
  // Every percent with two decimals from 0 to 100, as typed, and the floats
  // either side of it: where products land on or next to whole numbers.
  for (int hundredths = 0; hundredths <= 10000; ++hundredths) {
    const float typed = static_cast<float>(hundredths / 100.0);
    percents.push_back(typed);
    percents.push_back(float_of(bits_of(typed) + 1));
    if (hundredths > 0) percents.push_back(float_of(bits_of(typed) - 1));
  }
  tcomparison compare;
  for (int rows : edge_sizes)
    for (int cols : edge_sizes)
      for (float percent : percents) compare.check(percent, rows, cols);
  EXPECT_EQ(compare.differences, 0u) << "of " << compare.cases << ":\n" << compare.first;
}

TEST(decimate_keep_count, the_extended_formula_on_sampled_percents_and_sizes) {
  if (!have_extended) GTEST_SKIP() << "long double is not the 80-bit format here";
  const std::uint64_t samples = setting("KOR_KEEP_COUNT_SAMPLES", 2'000'000);
  std::mt19937_64 random(20240611);
  const std::uint32_t hundred = bits_of(100.0f);
  std::uniform_int_distribution<int> size(1, 16249);
  tcomparison compare;
  for (std::uint64_t i = 0; i < samples; ++i) {
    const std::uint64_t r = random();
    float percent;
    switch (r % 4) {
      case 0:  // any float from 0 to 100, by its bits
      case 1:
        percent = float_of(static_cast<std::uint32_t>((r >> 8) % (hundred + std::uint64_t{1})));
        break;
      case 2: {  // a decimal with up to four places, as typed
        static const std::uint64_t tens[] = {1, 10, 100, 1000, 10000};
        const std::uint64_t scale = tens[(r >> 8) % 5];
        const std::uint64_t units = (r >> 16) % (100 * scale + 1);
        percent = static_cast<float>(static_cast<double>(units) / static_cast<double>(scale));
        break;
      }
      default:  // any float at all, NaNs and infinities included
        percent = float_of(static_cast<std::uint32_t>(r >> 8));
        break;
    }
    compare.check(percent, size(random), size(random));
  }
  EXPECT_EQ(compare.differences, 0u) << "of " << compare.cases << ":\n" << compare.first;
}

TEST(decimate_keep_count, the_extended_formula_on_every_nth_float_up_to_100) {
  if (!have_extended) GTEST_SKIP() << "long double is not the 80-bit format here";
  const std::uint64_t stride = std::max<std::uint64_t>(1, setting("KOR_KEEP_COUNT_STRIDE", 509));
  tcomparison compare;
  for (std::uint64_t bits = 0; bits <= bits_of(100.0f); bits += stride) {
    const float percent = float_of(static_cast<std::uint32_t>(bits));
    compare.check(percent, 16249, 16249);
    compare.check(percent, 100, 100);
    compare.check(percent, 512, 480);
  }
  EXPECT_EQ(compare.differences, 0u) << "of " << compare.cases << ":\n" << compare.first;
}
