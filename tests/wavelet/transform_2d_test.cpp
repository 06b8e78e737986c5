/*
 * Runs twavelet_2d_array and the literal loops of the reference namespace on equal copies of a
 * matrix and demands the same float bits, both in the data and in the ranges the two report. The
 * usual path is fill from a seeded generator, copy, transform one matrix in place through the
 * object and the other through the reference, then same_bits and the statistics; the inverse
 * continues from those results. Smaller tests pin hand-worked values, the range rules, refused
 * long levels and decimation. Matrices are indexed from 1 throughout. Where message boxes are
 * expected, they are scripted in a tscripted_messages before the call that raises them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "image/matrix2d.h"
#include "support/test_support.h"
#include "wavelet/reference_filters.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "wavelet/twavelet_levels.h"
#include "wavelet/twavelets.h"

namespace {

// Comparing representations separates +0.0 from -0.0, which == calls equal, and lets a NaN match
// an identical NaN, which == never does.
std::uint32_t bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Fills a matrix with one of the test patterns: random values of one scale or
// of mixed scales, zeros with signed zeros, equal values, negative twins,
// 8-bit gray levels.
void fill(float** m, int rows, int cols, int kind, std::mt19937& gen) {
  // The generator belongs to the caller, so successive calls continue one sequence and a fixed
  // seed repeats the whole run.
  std::uniform_real_distribution<float> u(-500.0f, 500.0f);
  std::uniform_int_distribution<int> e(-25, 25);
  std::uniform_int_distribution<int> gray(0, 255);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      float& x = m[i][j];
      switch (kind) {
        case 0:
          x = u(gen);
          break;
        case 1:
          // Scaling by 2^-25 to 2^25 puts huge and tiny values into one sum, where a different
          // order of additions shows up in the rounding.
          x = std::ldexp(u(gen), e(gen));
          break;
        case 2:
          // Positive zero appears only where i + j is a multiple of 3: (1, 1) gets -0.0 and (1, 2)
          // gets +0.0. Sums of such values reveal a changed sign of zero that a numeric comparison
          // would miss.
          x = ((i + j) % 3) ? -0.0f : 0.0f;
          break;
        case 3:
          x = 99.5f;
          break;
        case 4:
          // Row 2 reads 14, -14, 14 and so on: equal magnitudes with opposite signs, so neighbours
          // cancel and the extremes occur many times.
          x = ((i + j) & 1) ? 7.0f * i : -7.0f * i;
          break;
        default:
          x = static_cast<float>(gray(gen));
          break;
      }
    }
}
// Counts cases 0 to 4 plus the default branch as pattern 5. A new case in fill needs this raised,
// or the pattern loop never reaches it.
constexpr int kpatterns = 6;

void copy(float** from, float** to, int rows, int cols) {
  // Goes row by row because a matrix is an array of row pointers; the copy starts at column 1 and
  // keeps every bit, signed zeros included.
  for (int i = 1; i <= rows; ++i) std::memcpy(&to[i][1], &from[i][1], cols * sizeof(float));
}

::testing::AssertionResult same_bits(float** expected, float** actual, int rows, int cols) {
  // Stops at the first difference in row order. The message prints with the stream's default six
  // digits, so the two values can look alike although their bits differ.
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j)
      if (bits(expected[i][j]) != bits(actual[i][j]))
        return ::testing::AssertionFailure() << "(" << i << ", " << j << "): expected "
                                             << expected[i][j] << ", got " << actual[i][j];
  return ::testing::AssertionSuccess();
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
// Under the Itanium C++ ABI a pointer to a virtual member function holds one
// plus the byte offset of the function's entry in the table of virtual
// operations.
template <typename F>
long table_slot(F f) {
  struct {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  } rep;
  // The copy below is valid only if a member pointer really consists of these two words, so any
  // other layout stops the build.
  static_assert(sizeof(F) == sizeof rep, "Itanium member pointer");
  std::memcpy(&rep, &f, sizeof rep);
  // With 8-byte pointers the third entry lies at offset 16 and is held as 17, and (17 - 1) / 8
  // gives slot 2.
  return static_cast<long>((rep.ptr - 1) / sizeof(void*));
}
// Defined only where table_slot exists, so that the test relying on it drops out on other
// platforms.
#define KOR_TABLE_SLOTS 1
#endif

// The filter length and the shortest pyramid level handed to the reference. They are independent:
// Daub6 has count 6 but coarsest 4, so its pyramid visits a level of 4, which the reference filter
// leaves unchanged because 4 < 6.
struct twavelet_case {
  int type;
  int count;
  int coarsest;
};

}  // namespace

#if defined(KOR_TABLE_SLOTS)
// The slots are absolute positions, so a virtual function declared ahead of these, a destructor
// included, shifts the numbers and fails the test.
TEST(twavelet_2d_array, virtual_operations_in_table_order) {
  EXPECT_EQ(table_slot(&twavelet::transform), 0);
  EXPECT_EQ(table_slot(&twavelet::inverse_transform), 1);
  EXPECT_EQ(table_slot(&twavelet::filter), 2);
  EXPECT_EQ(table_slot(&twavelet::transpose_filter), 3);
  EXPECT_EQ(table_slot(&twavelet_2d_array::transform), 0);
  EXPECT_EQ(table_slot(&twavelet_2d_array::decimate), 1);
  EXPECT_EQ(table_slot(&twavelet_2d_array::inverse_transform), 2);
}
#endif

TEST(twavelet_2d_array, constant_matrix_under_haar) {
  tscripted_messages user;
  tmatrix2d m(4, 4);
  init_2d_matrix(m.get(), 4, 4, 3.0f);
  tHaar_wavelet haar;
  twavelet_2d_array t(m.get(), &haar, 4, 4);
  t.transform();
  // Each Haar level multiplies a constant by the square root of 2. A row of four 3s passes two
  // levels and ends as 6 in column 1; the column of four 6s passes two more and ends as 12.
  EXPECT_FLOAT_EQ(m.get()[1][1], 12.0f);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      if (i > 1 || j > 1) {
        EXPECT_NEAR(m.get()[i][j], 0.0f, 1e-6) << i << ", " << j;
      }
  EXPECT_EQ(t.transform_dc, m.get()[1][1]);
  EXPECT_NEAR(t.transform_max, 0.0f, 1e-6);
  EXPECT_NEAR(t.transform_min, 0.0f, 1e-6);
}

TEST(twavelet_2d_array, inverse_restores_the_matrix_and_its_range) {
  tscripted_messages user;
  const twavelet_case cases[] = {
      {HAAR_WAVELET, 2, 2}, {DAUB4_WAVELET, 4, 4}, {DAUB6_WAVELET, 6, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    std::mt19937 gen(11);
    tmatrix2d m(64, 32);
    // Both directions work in place, so the starting values need a matrix of their own. The
    // unequal sides would expose rows and columns being swapped.
    tmatrix2d original(64, 32);
    fill(original.get(), 64, 32, 5, gen);
    copy(original.get(), m.get(), 64, 32);
    const auto w = make_wavelet(c.type);
    twavelet_2d_array t(m.get(), w.get(), 64, 32);
    t.transform();
    t.inverse_transform();
    // Pattern 5 yields only 0 to 255, so starting from the opposite ends lets the first element
    // set both bounds.
    float lo = 255, hi = 0;
    for (int i = 1; i <= 64; ++i)
      for (int j = 1; j <= 32; ++j) {
        ASSERT_NEAR(m.get()[i][j], original.get()[i][j], 2e-4) << i << ", " << j;
        lo = std::min(lo, original.get()[i][j]);
        hi = std::max(hi, original.get()[i][j]);
      }
    EXPECT_NEAR(t.inverse_min, lo, 2e-4);
    EXPECT_NEAR(t.inverse_max, hi, 2e-4);
  }
}

TEST(twavelet_2d_array, ranges_of_tiny_matrices) {
  tscripted_messages user;
  tDaub4_wavelet d4;
  tmatrix2d one(1, 1);
  one.get()[1][1] = 42.0f;
  twavelet_2d_array single(one.get(), &d4, 1, 1);
  // Forward, the range leaves out (1, 1) and has nothing else to look at, hence 0 and 0. The
  // inverse range includes (1, 1), so both of its ends become 42.
  single.transform();
  EXPECT_EQ(single.transform_dc, 42.0f);
  EXPECT_EQ(single.transform_max, 0.0f);
  EXPECT_EQ(single.transform_min, 0.0f);
  single.inverse_transform();
  EXPECT_EQ(single.inverse_max, 42.0f);
  EXPECT_EQ(single.inverse_min, 42.0f);

  // Three rows are too short for Daub4: the column keeps its values and the
  // range starts at (2, 1), leaving out (1, 1).
  tmatrix2d column(3, 1);
  column.get()[1][1] = 100.0f;
  column.get()[2][1] = -4.0f;
  column.get()[3][1] = 6.0f;
  twavelet_2d_array narrow(column.get(), &d4, 3, 1);
  narrow.transform();
  EXPECT_EQ(narrow.transform_dc, 100.0f);
  EXPECT_EQ(narrow.transform_max, 6.0f);
  EXPECT_EQ(narrow.transform_min, -4.0f);
}

// Daub6 leaves a 3 x 5 matrix untouched (both sides are below 6), so the
// ranges are those of the data: strict comparisons keep the first of equal
// extremes (+0.0 before -0.0 and the other way round), skip a NaN, and keep
// a NaN they start from.
TEST(twavelet_2d_array, ranges_follow_the_row_by_row_strict_comparisons) {
  tscripted_messages user;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float z = -0.0f;
  // The two directions start from different elements: the forward range from (1, 2), the inverse
  // from (1, 1). In the fourth case (1, 2) is NaN, so the forward range stays NaN because every
  // comparison with it is false, while the inverse starts from 5, passes over the NaN and finds -3
  // and 9.
  struct {
    std::vector<float> values;  // 3 x 5, row-major
    float inverse_min, inverse_max, transform_min, transform_max;
  } const cases[] = {
      {{0, z, 0, 0, 0, z, 0, 0, 0, 0, 0, 0, 0, 0, z}, 0.0f, 0.0f, z, z},
      {{z, 0, z, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, z, z, 0.0f, 0.0f},
      {{5, 1, nan, 2, 9, -3, 0.5f, 4, 1, 7, 2, 2, 2, 2, nan}, -3, 9, -3, 9},
      {{5, nan, 1, 2, 9, -3, 0.5f, 4, 1, 7, 2, 2, 2, 2, 2}, -3, 9, nan, nan},
      {{nan, 1, 2, 2, 9, -3, 0.5f, 4, 1, 7, 2, nan, 2, 2, 2}, nan, nan, -3, 9},
  };
  tDaub6_wavelet d6;
  for (const auto& c : cases) {
    tmatrix2d m(3, 5);
    // Maps the flat list to 1-based places: k = 7 goes to row 2, column 3.
    for (int k = 0; k < 15; ++k) m.get()[k / 5 + 1][k % 5 + 1] = c.values[k];
    twavelet_2d_array t(m.get(), &d6, 3, 5);
    t.transform();
    t.inverse_transform();
    // Any NaN satisfies an expected NaN, whatever its payload; other values must agree in bits, so
    // the sign of a zero counts.
    const auto same = [](float expected, float actual) {
      return std::isnan(expected) ? std::isnan(actual) : bits(expected) == bits(actual);
    };
    EXPECT_TRUE(same(c.transform_min, t.transform_min)) << t.transform_min;
    EXPECT_TRUE(same(c.transform_max, t.transform_max)) << t.transform_max;
    EXPECT_TRUE(same(c.inverse_min, t.inverse_min)) << t.inverse_min;
    EXPECT_TRUE(same(c.inverse_max, t.inverse_max)) << t.inverse_max;
  }
}

// The blocked passes against the literal row-by-row, column-by-column
// transform: sizes below, at and across the block width, odd and
// non-power-of-two sides, wrap-around lengths, every pattern, every wavelet.
class twavelet_2d_lanes : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { allow_avx2_wavelet_levels(GetParam()); }
  // The setting outlives a single test, so it goes back to true lest the sse2 run decide the lanes
  // of later tests.
  void TearDown() override { allow_avx2_wavelet_levels(true); }
};

TEST_P(twavelet_2d_lanes, blocked_passes_match_the_literal_transform_bit_for_bit) {
  tscripted_messages user;
  const twavelet_case cases[] = {
      {HAAR_WAVELET, 2, 2}, {DAUB4_WAVELET, 4, 4}, {DAUB6_WAVELET, 6, 4}};
  const struct {
    int rows, cols;
  } sizes[] = {{1, 1},   {1, 2},   {2, 1},   {1, 7},   {7, 1},    {2, 3},     {3, 2},
               {4, 4},   {6, 6},   {8, 8},   {5, 9},   {16, 16},  {15, 17},   {17, 33},
               {31, 16}, {32, 32}, {33, 47}, {48, 64}, {100, 60}, {128, 128}, {64, 257}};
  // One generator serves all combinations, so adding or reordering a wavelet, size or pattern
  // changes the random data of those after it.
  std::mt19937 gen(99);
  for (const auto& c : cases) {
    const auto w = make_wavelet(c.type);
    for (const auto& s : sizes) {
      for (int kind = 0; kind < kpatterns; ++kind) {
        SCOPED_TRACE(::testing::Message() << "wavelet " << c.type << ", " << s.rows << " x "
                                          << s.cols << ", pattern " << kind);
        tmatrix2d fast(s.rows, s.cols);
        tmatrix2d slow(s.rows, s.cols);
        fill(fast.get(), s.rows, s.cols, kind, gen);
        copy(fast.get(), slow.get(), s.rows, s.cols);

        twavelet_2d_array t(fast.get(), w.get(), s.rows, s.cols);
        t.transform();
        const auto expected = reference::transform_2d(w->coefficients, c.count, c.coarsest,
                                                      slow.get(), s.rows, s.cols);
        ASSERT_TRUE(same_bits(slow.get(), fast.get(), s.rows, s.cols));
        EXPECT_EQ(bits(t.transform_dc), bits(expected.dc));
        EXPECT_EQ(bits(t.transform_max), bits(expected.max));
        EXPECT_EQ(bits(t.transform_min), bits(expected.min));

        // Starts from coefficients just shown to be identical in both matrices, so a mismatch from
        // here on comes from the inverse.
        t.inverse_transform();
        const auto back = reference::inverse_transform_2d(w->coefficients, c.count, c.coarsest,
                                                          slow.get(), s.rows, s.cols);
        ASSERT_TRUE(same_bits(slow.get(), fast.get(), s.rows, s.cols));
        EXPECT_EQ(bits(t.inverse_max), bits(back.max));
        EXPECT_EQ(bits(t.inverse_min), bits(back.min));

        // The inverse of data that is no transform: every tap matters.
        fill(fast.get(), s.rows, s.cols, kind, gen);
        copy(fast.get(), slow.get(), s.rows, s.cols);
        // Taken before the inverse overwrites fast, because the out-of-place run below needs the
        // same input.
        tmatrix2d source(s.rows, s.cols);
        copy(fast.get(), source.get(), s.rows, s.cols);
        t.inverse_transform();
        const auto literal = reference::inverse_transform_2d(w->coefficients, c.count, c.coarsest,
                                                             slow.get(), s.rows, s.cols);
        ASSERT_TRUE(same_bits(slow.get(), fast.get(), s.rows, s.cols));

        // Out of place: the source is left as it was, the result and its
        // range are the literal ones, and every row is told of once, when
        // it is final.
        tmatrix2d kept(s.rows, s.cols);
        copy(source.get(), kept.get(), s.rows, s.cols);
        tmatrix2d result(s.rows, s.cols);
        // Prefilled with unrelated values, so an element the inverse fails to write shows up as a
        // difference.
        fill(result.get(), s.rows, s.cols, 0, gen);
        std::vector<int> told(s.rows + 1, 0);
        std::vector<int> final_when_told(s.rows + 1, 0);
        twavelet_2d_array from(source.get(), w.get(), s.rows, s.cols);
        from.inverse_transform_into(result.get(), [&](int first, int last) {
          for (int i = first; i <= last; ++i) {
            ++told[i];
            // Moving the row pointers by i - 1 makes row i the first row same_bits looks at. slow
            // already holds the finished literal inverse, so the row can be judged while the fast
            // one is still running.
            final_when_told[i] = same_bits(slow.get() + i - 1, result.get() + i - 1, 1, s.cols);
          }
        });
        ASSERT_TRUE(same_bits(kept.get(), source.get(), s.rows, s.cols));
        ASSERT_TRUE(same_bits(slow.get(), result.get(), s.rows, s.cols));
        EXPECT_EQ(bits(from.inverse_max), bits(literal.max));
        EXPECT_EQ(bits(from.inverse_min), bits(literal.min));
        for (int i = 1; i <= s.rows; ++i) {
          // A count of 0 means a row was never announced, 2 that it was announced twice.
          EXPECT_EQ(told[i], 1) << "row " << i;
          EXPECT_TRUE(final_when_told[i]) << "row " << i;
        }
      }
    }
  }
  // The longest side here is 257, far below the limit of 8124, so no refusal may be reported.
  EXPECT_TRUE(user->shown().empty());
}

// With AVX2 where the processor has it, and with the SSE2 lanes.
INSTANTIATE_TEST_SUITE_P(twavelet_2d_array, twavelet_2d_lanes, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "avx2_allowed" : "sse2";
                         });

TEST(twavelet_2d_array, rows_beyond_the_work_vector_are_refused_once_per_transform) {
  // One more than the longest level allowed. Each row's level of 8125 is refused and left as it
  // was, then the pyramid goes on with 4062, 2031 and so on; two refused rows must still give a
  // single message.
  const int rows = 2, cols = 8125;
  tmatrix2d fast(rows, cols);
  tmatrix2d slow(rows, cols);
  std::mt19937 gen(5);
  fill(fast.get(), rows, cols, 5, gen);
  copy(fast.get(), slow.get(), rows, cols);
  tHaar_wavelet haar;
  twavelet_2d_array t(fast.get(), &haar, rows, cols);
  {
    tscripted_messages user;
    user->expect("UTVECT", "Attempt to malloc d_vector larger than 64K");
    t.transform();
  }
  reference::transform_2d(Haar_coeff, 2, 2, slow.get(), rows, cols);
  EXPECT_TRUE(same_bits(slow.get(), fast.get(), rows, cols));
}

// Sides from 8192 up: the inverse pyramid's level of 8192 is refused after
// the levels below it ran, in every row or column, and the user hears of it
// once per transform; the rest
// equals the literal transform.
TEST(twavelet_2d_array, long_levels_refused_in_both_directions_as_the_literal_transform) {
  // Forward levels halve from the side itself, inverse levels double from the coarsest. A side of
  // 8200 is refused forward at 8200 and inverse at 8192; 8150 is refused only forward, since the
  // inverse stops at 4096; 8124 is just within the limit.
  const struct {
    int rows, cols, type, boxes_forward, boxes_inverse;
  } cases[] = {{2, 8200, HAAR_WAVELET, 1, 1},
               {8300, 3, DAUB4_WAVELET, 1, 1},
               {8192, 1, DAUB6_WAVELET, 1, 1},
               {2, 8150, HAAR_WAVELET, 1, 0},  // the inverse never reaches 8150
               {8124, 8, DAUB4_WAVELET, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.cols);
    tmatrix2d fast(c.rows, c.cols);
    tmatrix2d slow(c.rows, c.cols);
    std::mt19937 gen(17);
    fill(fast.get(), c.rows, c.cols, 5, gen);
    copy(fast.get(), slow.get(), c.rows, c.cols);
    const auto w = make_wavelet(c.type);
    const int coarsest = w->coarsest_length();
    twavelet_2d_array t(fast.get(), w.get(), c.rows, c.cols);
    {
      // Each direction has its own script in its own scope, so a message expected from one cannot
      // be counted for the other.
      tscripted_messages user;
      for (int k = 0; k < c.boxes_forward; ++k)
        user->expect("UTVECT", "Attempt to malloc d_vector larger than 64K");
      t.transform();
    }
    const auto expected = reference::transform_2d(w->coefficients, w->coefficient_count, coarsest,
                                                  slow.get(), c.rows, c.cols);
    ASSERT_TRUE(same_bits(slow.get(), fast.get(), c.rows, c.cols));
    EXPECT_EQ(bits(t.transform_max), bits(expected.max));
    EXPECT_EQ(bits(t.transform_min), bits(expected.min));
    {
      tscripted_messages user;
      for (int k = 0; k < c.boxes_inverse; ++k)
        user->expect("UTVECT", "Attempt to malloc d_vector larger than 64K");
      t.inverse_transform();
    }
    const auto back = reference::inverse_transform_2d(w->coefficients, w->coefficient_count,
                                                      coarsest, slow.get(), c.rows, c.cols);
    ASSERT_TRUE(same_bits(slow.get(), fast.get(), c.rows, c.cols));
    EXPECT_EQ(bits(t.inverse_max), bits(back.max));
    EXPECT_EQ(bits(t.inverse_min), bits(back.min));
  }
}

TEST(twavelet_2d_array, decimate_keeps_the_largest_or_nothing_from_99_99_up) {
  tscripted_messages user;
  tHaar_wavelet haar;
  tmatrix2d m(4, 4);
  // Magnitudes run from 1 to 16 with even columns negative, so the last row is 13, -14, 15, -16
  // and a choice by signed value would keep the wrong elements.
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      m.get()[i][j] = static_cast<float>((i - 1) * 4 + j) * ((j & 1) ? 1 : -1);
  twavelet_2d_array t(m.get(), &haar, 4, 4);

  // The three calls share one matrix, so the one that must change nothing comes first.
  t.decimate(100.0f);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(m.get()[i][j], static_cast<float>((i - 1) * 4 + j) * ((j & 1) ? 1 : -1));
  // A quarter of 16 elements is 4.
  t.decimate(25.0f);  // keeps 13, -14, 15, -16
  int kept = 0;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) kept += m.get()[i][j] != 0.0f;
  EXPECT_EQ(kept, 4);
  EXPECT_EQ(m.get()[4][4], -16.0f);
  EXPECT_EQ(m.get()[4][1], 13.0f);
  t.decimate(0.0f);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(m.get()[i][j], 0.0f);

  // The float nearest 99.99 lies below the double constant and still decimates.
  tmatrix2d big(100, 100);
  init_2d_matrix(big.get(), 100, 100, 1.0f);
  twavelet_2d_array b(big.get(), &haar, 100, 100);
  b.decimate(99.99f);
  int nonzero = 0;
  for (int i = 1; i <= 100; ++i)
    for (int j = 1; j <= 100; ++j) nonzero += big.get()[i][j] != 0.0f;
  // As a float 99.99 is about 99.989998, which makes 9998.9998 of 10000 elements, cut down to
  // 9998. All values are equal, so a bare threshold would keep all or none; the exact number has
  // to hold among ties too.
  EXPECT_EQ(nonzero, 9998);
}
