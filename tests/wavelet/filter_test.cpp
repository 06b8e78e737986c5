/*
 * Tests single filter levels and whole pyramids of the Haar, Daub4 and Daub6 wavelets, which work
 * in place on 1-based float vectors. Fixed cases check hand-computed values, the lengths that a
 * level refuses and the messages that go with a refusal. The parameterized tests at the end run
 * once per entry of kwavelets: one checks that the inverse restores the input, the other compares
 * the results with the loops in reference bit for bit. An exact match is required there because a
 * reordered floating-point sum can differ in its last bits and still pass a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "wavelet/reference_filters.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelets.h"

namespace {

// 1-based signal: element 0 is padding, as in the vectors of the system.
std::vector<float> signal(std::initializer_list<float> values) {
  // The padding lets data() be passed as it is, with a[1] as the first sample.
  std::vector<float> v(1, 0.0f);
  v.insert(v.end(), values);
  return v;
}

std::uint32_t bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

std::string hex_bits(float f) {
  // The text takes 2 + 8 characters and a terminator, 11 of the 16 bytes.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(bits(f)));
  return text;
}

// Same bit pattern at every 1-based index 1 .. n; names the first difference.
::testing::AssertionResult same_bits(const std::vector<float>& expected,
                                     const std::vector<float>& actual, int n) {
  // Both vectors must hold at least n + 1 elements. Padding is not compared, and -0.0 against 0.0
  // counts as a difference.
  for (int i = 1; i <= n; ++i) {
    if (bits(expected[i]) != bits(actual[i]))
      return ::testing::AssertionFailure()
             << "index " << i << ": expected " << expected[i] << " (" << hex_bits(expected[i])
             << "), got " << actual[i] << " (" << hex_bits(actual[i]) << ")";
  }
  return ::testing::AssertionSuccess();
}

// count goes to the single-level reference loops and coarsest to the reference pyramids as well.
// They are separate because they can differ: Daub6 has 6 coefficients but a coarsest length of 4.
struct twavelet_case {
  int type;
  const char* name;
  int count;
  int coarsest;
};

const twavelet_case kwavelets[] = {
    {HAAR_WAVELET, "Haar", 2, 2}, {DAUB4_WAVELET, "Daub4", 4, 4}, {DAUB6_WAVELET, "Daub6", 6, 4}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// twavelet_case; without it a failing parameter is printed as raw bytes.
void PrintTo(const twavelet_case& c, std::ostream* os) { *os << c.name; }

// The result becomes part of the test name, so each name in kwavelets must be unique and free of
// spaces and punctuation.
std::string case_name(const ::testing::TestParamInfo<twavelet_case>& info) {
  return info.param.name;
}

}  // namespace

TEST(twavelet, tables_names_and_factory) {
  EXPECT_EQ(sqrt_2_inv, 1.0 / std::sqrt(2.0));
  EXPECT_EQ(Haar_coeff[0], sqrt_2_inv);
  EXPECT_EQ(Haar_coeff[1], sqrt_2_inv);
  EXPECT_EQ(D4_coeff[3], -0.1294095225512604);
  EXPECT_EQ(D6_coeff[5], 0.035226291882);

  struct {
    int code;
    const char* name;
    int count;
    const double* table;
  } const cases[] = {{0, "Haar Wavelet", 2, Haar_coeff},
                     {1, "Daub4 Wavelet", 4, D4_coeff},
                     {2, "Daub6 Wavelet", 6, D6_coeff},
                     {7, "Haar Wavelet", 2, Haar_coeff},
                     {-1, "Haar Wavelet", 2, Haar_coeff}};
  // Codes 7 and -1 show that unknown values on either side of the range fall back to Haar. The
  // last check compares addresses: the object must use the shared table, not a copy of it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(wavelet_display_name(c.code), c.name);
    const auto w = make_wavelet(c.code);
    EXPECT_EQ(w->coefficient_count, c.count);
    EXPECT_EQ(w->coefficients, c.table);
  }
  EXPECT_NE(dynamic_cast<tHaar_wavelet*>(make_wavelet(5).get()), nullptr);
}

TEST(twavelet, haar_filter_and_transform_of_a_ramp) {
  tHaar_wavelet haar;
  auto a = signal({1, 3, 5, 7});
  EXPECT_EQ(haar.filter(a.data(), 4), 1);
  const float r = static_cast<float>(sqrt_2_inv);
  // Scaled sums of the pairs fill the first half, 1 + 3 = 4 and 5 + 7 = 12, and scaled differences
  // the second, 1 - 3 and 5 - 7.
  EXPECT_FLOAT_EQ(a[1], 4 * r);
  EXPECT_FLOAT_EQ(a[2], 12 * r);
  EXPECT_FLOAT_EQ(a[3], -2 * r);
  EXPECT_FLOAT_EQ(a[4], -2 * r);

  auto t = signal({1, 3, 5, 7});
  // The second level works on the two sums 4r and 12r. Since r * r is 1/2, exact arithmetic would
  // give 16 / 2 = 8 and -8 / 2 = -4.
  haar.transform(t.data(), 4);
  // One rounding to float per level leaves the coarse values just short.
  EXPECT_EQ(t[1], 7.9999995f);
  EXPECT_EQ(t[2], -3.9999998f);
  EXPECT_NEAR(t[3], -1.414214, 1e-6);
  EXPECT_NEAR(t[4], -1.414214, 1e-6);
}

// The smoothing coefficients sum to the square root of 2 and the detail coefficients to 0, so a
// constant 3 becomes about 4.243 in the first half and 0 in the second. Wrapping at the end
// changes nothing for a constant.
TEST(twavelet, daub4_filter_of_a_constant) {
  tDaub4_wavelet d4;
  std::vector<float> a(9, 3.0f);
  ASSERT_EQ(d4.filter(a.data(), 8), 1);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(a[i], 3.0 * std::sqrt(2.0), 1e-5) << i;
  for (int i = 5; i <= 8; ++i) EXPECT_NEAR(a[i], 0.0, 1e-6) << i;
}

TEST(twavelet, daub6_pyramid_stops_at_length_8) {
  tDaub6_wavelet d6;
  auto once = signal({9, -2, 4, 4, 0, 1, 7, 3});
  auto pyramid = once;
  // One level on 8 samples leaves 4 smooth values, too few for six coefficients, so the full
  // pyramid must equal a single filter call.
  d6.filter(once.data(), 8);
  d6.transform(pyramid.data(), 8);
  EXPECT_TRUE(same_bits(once, pyramid, 8));

  auto four = signal({1, 2, 3, 4});
  const auto before = four;
  // At length 4 no level can run, and both directions must leave the data untouched.
  d6.transform(four.data(), 4);
  d6.inverse_transform(four.data(), 4);
  EXPECT_TRUE(same_bits(before, four, 4));
}

TEST(twavelet, refuses_levels_shorter_than_its_filter) {
  tDaub4_wavelet d4;
  tDaub6_wavelet d6;
  tHaar_wavelet haar;
  struct {
    twavelet* w;
    int n;
  } const cases[] = {{&d4, 2}, {&d4, 3}, {&d6, 4}, {&d6, 5}, {&haar, 1}, {&d4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    // Five samples cover the largest n in the table. A refusal means returning 0 and leaving the
    // vector unchanged, in both directions.
    auto a = signal({5, -1, 2, 8, 3});
    const auto before = a;
    EXPECT_EQ(c.w->filter(a.data(), c.n), 0);
    EXPECT_EQ(c.w->transpose_filter(a.data(), c.n), 0);
    EXPECT_TRUE(same_bits(before, a, 5));
  }
}

TEST(twavelet, refuses_levels_beyond_the_double_work_vector) {
  tDaub4_wavelet d4;
  // 8125 is one more than the longest level allowed; the extra element is the padding.
  std::vector<float> a(8126);
  for (int i = 1; i <= 8125; ++i) a[i] = static_cast<float>(i % 17);
  const auto before = a;
  {
    tscripted_messages user;
    // One message for each of the two refused calls.
    user->expect("UTVECT", "Attempt to malloc d_vector larger than 64K");
    user->expect("UTVECT", "Attempt to malloc d_vector larger than 64K");
    EXPECT_EQ(d4.filter(a.data(), 8125), 0);
    EXPECT_EQ(d4.transpose_filter(a.data(), 8125), 0);
  }
  EXPECT_TRUE(same_bits(before, a, 8125));
  // The longest allowed level runs without a word.
  tscripted_messages quiet;
  EXPECT_EQ(d4.filter(a.data(), 8124), 1);
  EXPECT_EQ(d4.transpose_filter(a.data(), 8124), 1);
  // The pyramid skips the refused top level and carries on below it.
  auto b = before;
  // The level below the refused one has length 8125 / 2 = 4062, so the reference pyramid starts
  // there on the untouched samples. The comparison still covers all 8125 elements.
  auto expected = before;
  quiet->expect("UTVECT", "Attempt to malloc d_vector larger than 64K");
  d4.transform(b.data(), 8125);
  reference::transform(D4_coeff, 4, 4, expected.data() + 0, 4062);
  EXPECT_TRUE(same_bits(expected, b, 8125));
}

TEST(twavelet, odd_length_keeps_its_last_sample) {
  tDaub4_wavelet d4;
  // Length 7 holds three pairs, and the sample left over must come back exactly.
  auto a = signal({1, 2, 3, 4, 5, 6, 42.5f});
  ASSERT_EQ(d4.filter(a.data(), 7), 1);
  EXPECT_EQ(a[7], 42.5f);
}

TEST(twavelet, inverse_transform_of_a_unit_vector_samples_the_wavelet) {
  tDaub4_wavelet d4;
  std::vector<float> e5(17, 0.0f);
  // Setting a single coefficient to 1 makes the inverse return the basis vector that belongs to
  // it.
  e5[5] = 1.0f;
  auto expected = e5;
  d4.inverse_transform(e5.data(), 16);
  reference::inverse_transform(D4_coeff, 4, 4, expected.data(), 16);
  EXPECT_TRUE(same_bits(expected, e5, 16));
  double energy = 0;
  for (int i = 1; i <= 16; ++i) energy += e5[i] * e5[i];
  EXPECT_NEAR(energy, 1.0, 1e-6);  // an orthonormal basis vector
  // Analysing that basis vector must give back the single coefficient, with the others close to 0.
  d4.transform(e5.data(), 16);
  for (int i = 1; i <= 16; ++i) EXPECT_NEAR(e5[i], i == 5 ? 1.0 : 0.0, 1e-6) << i;
}

class twavelet_each : public ::testing::TestWithParam<twavelet_case> {};

TEST_P(twavelet_each, transform_then_inverse_reconstructs) {
  const auto w = make_wavelet(GetParam().type);
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> level(0, 255);
  std::vector<float> a(65);
  for (int i = 1; i <= 64; ++i) a[i] = static_cast<float>(level(gen));
  // The transforms overwrite a, so the input is saved for the comparison.
  const auto original = a;
  w->transform(a.data(), 64);
  w->inverse_transform(a.data(), 64);
  for (int i = 1; i <= 64; ++i)
    EXPECT_NEAR(a[i], original[i], 1e-4) << i;  // a few float steps at 255
}

// Signals on which a reordered sum or a missed wrap would show: random
// values of mixed scale, zeros and signed zeros, equal values, negative
// twins (x, -x) whose products cancel, alternating huge and tiny values.
std::vector<float> adversarial(int kind, int n, std::mt19937& gen) {
  std::vector<float> a(n + 1, 0.0f);
  std::uniform_real_distribution<float> u(-1000.0f, 1000.0f);
  std::uniform_int_distribution<int> e(-30, 30);
  for (int i = 1; i <= n; ++i) {
    switch (kind) {
      case 0:
        a[i] = u(gen);
        break;
      case 1:
        // Scales by powers of two from 2^-30 to 2^30, so neighbouring samples can differ by many
        // orders of magnitude.
        a[i] = std::ldexp(u(gen), e(gen));
        break;
      case 2:
        a[i] = 0.0f;
        break;
      case 3:
        a[i] = (i % 3) ? -0.0f : 0.0f;
        break;
      case 4:
        a[i] = 17.25f;
        break;
      case 5:
        // Gives 3, -3, 9, -9, 15, -15 and so on: each odd index is followed by its negative.
        a[i] = (i & 1) ? 3.0f * i : -3.0f * (i - 1);
        break;
      case 6:
        a[i] = (i & 1) ? 1e30f : -1e-30f;
        break;
      case 7:
        a[i] = static_cast<float>(std::uniform_int_distribution<int>(0, 255)(gen));
        break;
    }
  }
  return a;
}

TEST_P(twavelet_each, fast_levels_and_pyramids_match_the_defining_loops_bit_for_bit) {
  const twavelet_case& c = GetParam();
  const auto w = make_wavelet(c.type);
  const double* table = w->coefficients;
  std::mt19937 gen(2024);
  // Includes lengths shorter than the longer filters, odd lengths, and powers of two with their
  // neighbours, where halving and wrapping behave differently.
  const int lengths[] = {2,  3,  4,  5,  6,  7,  8,  9,   10,  11,  12,  13,  14,  15,   16,
                         17, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129, 255, 256, 1000, 1024};
  for (int n : lengths) {
    for (int kind = 0; kind < 8; ++kind) {
      SCOPED_TRACE(::testing::Message() << "n " << n << ", kind " << kind);
      const auto input = adversarial(kind, n, gen);
      auto fast = input, slow = input;
      // The return values are compared too, so both sides must refuse the same short lengths.
      EXPECT_EQ(w->filter(fast.data(), n), reference::filter(table, c.count, slow.data(), n));
      ASSERT_TRUE(same_bits(slow, fast, n));
      // The previous call overwrote both vectors, so each check starts again from the same input.
      fast = input, slow = input;
      EXPECT_EQ(w->transpose_filter(fast.data(), n),
                reference::transpose_filter(table, c.count, slow.data(), n));
      ASSERT_TRUE(same_bits(slow, fast, n));
      fast = input, slow = input;
      w->transform(fast.data(), n);
      reference::transform(table, c.count, c.coarsest, slow.data(), n);
      ASSERT_TRUE(same_bits(slow, fast, n));
      // Runs on the coefficients left by transform, which the assertion above has shown to be
      // identical on both sides.
      w->inverse_transform(fast.data(), n);
      reference::inverse_transform(table, c.count, c.coarsest, slow.data(), n);
      ASSERT_TRUE(same_bits(slow, fast, n));
    }
  }
}

// Adding an entry to kwavelets is enough to run both parameterized tests on another wavelet.
INSTANTIATE_TEST_SUITE_P(all, twavelet_each, ::testing::ValuesIn(kwavelets), case_name);
