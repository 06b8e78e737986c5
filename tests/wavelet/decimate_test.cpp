/*
 * Checks decimate_array, which zeroes elements of a 1-based matrix in place and leaves up to keep
 * of them, first on small hand-worked inputs and then against literal_decimate_array, a slow model
 * of the same selection. For the comparison a set of generated values goes into two ttest_matrix
 * objects, one per routine, and the results are compared bit for bit, so ties, signed zeros and
 * NaN must be treated alike. The generators in patterns make ties and unusual values frequent.
 * They draw from an engine with a fixed seed, so adding or reordering patterns, shapes or rounds
 * changes the values that later cases see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "wavelet/decimate_array.h"
#include "wavelet/decimate_keep_count.h"

namespace {

// A 1-based rows × cols float matrix laid out like the program's: m[i][j],
// element 0 of every row unused.
class ttest_matrix {
 public:
  ttest_matrix(int rows, int cols)
      : rows_(rows),
        cols_(cols),
        data_(static_cast<std::size_t>(rows) * (cols + 1)),
        row_table_(rows + 1, nullptr) {
    // Row i starts (i - 1) * (cols + 1) floats into the block. For 3 x 5 that is 18 floats, row 2
    // starts at data_[6], and m[2][1] is data_[7]. Entry 0 of the table stays null, so using row 0
    // by mistake fails at once.
    for (int i = 1; i <= rows; ++i)
      row_table_[i] = &data_[static_cast<std::size_t>(i - 1) * (cols + 1)];
  }
  // Takes 0-based values without padding: in a matrix of 4 columns, element (2, 3) comes from
  // index 1 * 4 + 2 = 6. The length is not checked, so row_major must hold rows * cols values.
  ttest_matrix(int rows, int cols, const std::vector<float>& row_major) : ttest_matrix(rows, cols) {
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j)
        at(i, j) = row_major[static_cast<std::size_t>(i - 1) * cols + (j - 1)];
  }
  // A memberwise copy would leave row_table_ pointing into the other matrix, and decimating one
  // would change both. Delegating gives the copy its own block and table.
  ttest_matrix(const ttest_matrix& other) : ttest_matrix(other.rows_, other.cols_) {
    // Both blocks have the same size, so the assignment reuses the storage and the row pointers
    // stay valid.
    data_ = other.data_;
  }

  float** m() { return row_table_.data(); }
  float& at(int i, int j) { return row_table_[i][j]; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Leaves out the padding and returns the same row order that the constructor takes, so results
  // compare directly with literal lists.
  std::vector<float> values() const {
    std::vector<float> out;
    for (int i = 1; i <= rows_; ++i)
      for (int j = 1; j <= cols_; ++j) out.push_back(row_table_[i][j]);
    return out;
  }
  // Bit patterns, so that -0.0 against 0.0 and NaN against NaN compare exactly.
  std::vector<std::uint32_t> bits() const {
    std::vector<std::uint32_t> out;
    for (float v : values()) {
      std::uint32_t b;
      std::memcpy(&b, &v, sizeof b);
      out.push_back(b);
    }
    return out;
  }

 private:
  int rows_, cols_;
  std::vector<float> data_;
  std::vector<float*> row_table_;
};

// The one-pass algorithm exactly as designed: a kept list with a running
// least, and a rescan of the whole list after every replacement.
void literal_decimate_array(float** m, int rows, int cols, unsigned keep) {
  // Needs its own branch: with keep 0 the list has only the unused slot 0, and a replacement would
  // index slot 1 past its end.
  if (keep == 0) {
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) m[i][j] = 0.0f;
    return;
  }
  std::vector<std::pair<int, int>> list(keep + 1);
  // Starting from the first element, which goes into slot 1, makes least and least_at agree from
  // the outset. If that element is NaN, both comparisons below stay false for the whole pass: the
  // first keep elements survive and the rest become zero.
  float least = std::fabs(m[1][1]);
  unsigned least_at = 1;
  unsigned count = 0;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      const float magnitude = std::fabs(m[i][j]);
      // The first keep elements enter whatever their size. The strict comparison leaves least_at
      // on the earliest of equal magnitudes.
      if (count < keep) {
        ++count;
        list[count] = {i, j};
        if (magnitude < least) {
          least = magnitude;
          least_at = count;
        }
        continue;
      }
      if (magnitude > least) {
        // The evicted element must be cleared before its slot is overwritten, since the slot is
        // the only record of its position.
        m[list[least_at].first][list[least_at].second] = 0.0f;
        list[least_at] = {i, j};
        least = magnitude;
        // The scan starts with the new element as the least and moves only to strictly smaller
        // ones. For {1, 5, 1, 6} with keep 3, the 6 takes slot 1, then the scan steps to the 5 in
        // slot 2 and on to the 1 in slot 3, the next to go.
        for (unsigned idx = 1; idx <= keep; ++idx) {
          const float listed = std::fabs(m[list[idx].first][list[idx].second]);
          if (listed < least) {
            least = listed;
            least_at = idx;
          }
        }
      } else {
        m[i][j] = 0.0f;
      }
    }
  }
}

// Counts NaN as nonzero and -0.0 as zero, as the float comparison does.
unsigned nonzero_count(const std::vector<float>& values) {
  unsigned count = 0;
  for (float v : values) count += v != 0.0f;
  return count;
}

TEST(decimate_array, tie_breaks_of_the_kept_list) {
  struct tcase {
    const char* name;
    std::vector<float> in;
    unsigned keep;
    std::vector<float> out;
  } const cases[] = {
      // Equal magnitudes do not enter; the 5 at the end only equals the least.
      {"negative twin and equal later", {5, -5, 3, 3, 5}, 2, {5, -5, 0, 0, 0}},
      // The second 3 evicts the 1 and, nothing being smaller, is evicted next.
      {"new element is the next candidate", {3, 1, 3, 4}, 2, {3, 0, 0, 4}},
      {"first of the smallest is evicted", {1, 5, 1, 6}, 3, {0, 5, 1, 6}},
      {"keep one", {1, 4, -4, 2, 5}, 1, {0, 0, 0, 0, 5}},
      {"zeros never enter a full list", {0, 0, 1, 0, 2}, 2, {0, 0, 1, 0, 2}},
      {"keep zero", {1, -2, 3}, 0, {0, 0, 0}},
      {"keep everything", {1, -2, 3}, 3, {1, -2, 3}},
      {"keep beyond the size", {1, -2, 3}, 50, {1, -2, 3}},
  };
  // Return value 1 is expected for keep 0 and for a keep beyond the size as well. values()
  // compares as floats, so the sign of a zero is not tested here.
  for (const auto& c : cases) {
    ttest_matrix matrix(1, static_cast<int>(c.in.size()), c.in);
    EXPECT_EQ(decimate_array(matrix.m(), matrix.rows(), matrix.cols(), c.keep), 1) << c.name;
    EXPECT_EQ(matrix.values(), c.out) << c.name;
  }
}

// A quarter of 16 elements is 4, and the survivors are the magnitudes 10, 9, 8 and 7 with their
// signs intact.
TEST(decimate_array, largest_quarter_of_a_four_by_four) {
  ttest_matrix matrix(4, 4, {1, -9, 2, 3, 8, 0, -7, 4, 5, 6, -1, 10, 0, 2, 3, -2});
  ASSERT_EQ(decimate_array(matrix.m(), 4, 4, decimate_keep_count(25.0f, 4, 4)), 1);
  EXPECT_EQ(matrix.values(),
            (std::vector<float>{0, -9, 0, 0, 8, 0, -7, 0, 0, 0, 0, 10, 0, 0, 0, 0}));
}

TEST(decimate_array, keeps_exactly_keep_elements_of_the_99_99_count) {
  ttest_matrix matrix(100, 100);
  // The values rise from 101 to 10100 without ties, so a keep of 9998 out of 10000 drops exactly
  // the two smallest, 101 and 102.
  for (int i = 1; i <= 100; ++i)
    for (int j = 1; j <= 100; ++j) matrix.at(i, j) = static_cast<float>(i * 100 + j);
  const unsigned keep = decimate_keep_count(99.99f, 100, 100);
  ASSERT_EQ(decimate_array(matrix.m(), 100, 100, keep), 1);
  EXPECT_EQ(nonzero_count(matrix.values()), 9998u);
  EXPECT_EQ(matrix.at(1, 1), 0.0f);
  EXPECT_EQ(matrix.at(1, 2), 0.0f);
  EXPECT_EQ(matrix.at(1, 3), 103.0f);
}

// The list fills with -0.0 and -1; the -3 evicts the -0.0 and the -2 evicts the -1. The sign bit
// is read because -0.0 == 0.0 would hide a zero that kept its sign.
TEST(decimate_array, zeroed_elements_are_positive_zero) {
  ttest_matrix matrix(1, 4, {-0.0f, -1.0f, -3.0f, -2.0f});
  ASSERT_EQ(decimate_array(matrix.m(), 1, 4, 2), 1);
  EXPECT_EQ(std::signbit(matrix.at(1, 1)), false);
  EXPECT_EQ(std::signbit(matrix.at(1, 2)), false);
  EXPECT_EQ(matrix.at(1, 3), -3.0f);
  EXPECT_EQ(matrix.at(1, 4), -2.0f);
}

// ---- the fast selection against the literal one --------------------------------

using tgenerator = std::function<float(std::mt19937&, std::size_t index, std::size_t n)>;

// A generator gets the 0-based row-major index and the element count besides the engine; the
// random patterns mostly ignore both.
struct tpattern {
  const char* name;
  tgenerator value;
};

// The top 24 of 32 random bits fit a float exactly, and scaling by 2^-24 puts them in the range
// from 0 up to but not including 1.
float uniform(std::mt19937& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

const tpattern patterns[] = {
    {"uniform",
     [](std::mt19937& rng, std::size_t, std::size_t) { return uniform(rng, -1.0f, 1.0f); }},
    {"laplacian",
     [](std::mt19937& rng, std::size_t, std::size_t) {
       // Inverts the distribution function. At u = -0.5 the term 1 - 2|u| is zero, and the added
       // 1e-7 keeps the logarithm finite, limiting magnitudes to about 20 * 16.1 = 322.
       const float u = uniform(rng, -0.5f, 0.5f);
       return (u < 0 ? 1.0f : -1.0f) * 20.0f * std::log(1.0f - 2.0f * std::fabs(u) + 1e-7f);
     }},
    {"tiny integer range",
     [](std::mt19937& rng, std::size_t, std::size_t) {
       // The remainder becomes an int before the subtraction; in unsigned arithmetic 0 - 2 would
       // wrap to a huge value.
       return static_cast<float>(static_cast<int>(rng() % 5) - 2);
     }},
    {"negative twins",
     [](std::mt19937& rng, std::size_t, std::size_t) {
       return static_cast<float>(rng() % 4) * ((rng() & 1) ? -1.0f : 1.0f);
     }},
    {"mostly zeros",
     [](std::mt19937& rng, std::size_t, std::size_t) {
       // About one element in eight is nonzero. Kept zeros hold their sign while rejected ones
       // become +0.0, so the bit comparison can tell which of the equal zeros were kept.
       return (rng() % 8 == 0) ? static_cast<float>(rng() % 3 + 1) : ((rng() & 1) ? -0.0f : 0.0f);
     }},
    {"multiples of 1/64",
     [](std::mt19937& rng, std::size_t, std::size_t) {
       // Gives -4 to 4 in steps of 1/64, all exact in float, with only 257 different magnitudes.
       return static_cast<float>(static_cast<int>(rng() % 513) - 256) / 64.0f;
     }},
    {"close magnitudes",  // many ties inside one narrow magnitude range
     [](std::mt19937& rng, std::size_t, std::size_t) {
       // The 64 magnitudes lie 2^-20 apart just above 1, which is eight float steps, so they are
       // distinct but share the exponent and the leading mantissa bits.
       return (1.0f + static_cast<float>(rng() % 64) * 0x1p-20f) * ((rng() & 1) ? -1.0f : 1.0f);
     }},
    {"laplacian in halves",
     [](std::mt19937& rng, std::size_t, std::size_t) {
       const float u = uniform(rng, -0.5f, 0.5f);
       // Rounding twice the value and halving it gives multiples of 0.5: -3.3 becomes round(-6.6)
       // / 2 = -3.5. Ties are therefore common at small magnitudes and rare at large ones.
       return std::round((u < 0 ? 2.0f : -2.0f) * 8.0f *
                         std::log(1.0f - 2.0f * std::fabs(u) + 1e-7f)) /
              2.0f;
     }},
    {"all equal", [](std::mt19937&, std::size_t, std::size_t) { return -3.5f; }},
    {"all zero", [](std::mt19937&, std::size_t, std::size_t) { return 0.0f; }},
    {"ascending",
     [](std::mt19937&, std::size_t index, std::size_t) { return static_cast<float>(index); }},
    {"descending", [](std::mt19937&, std::size_t index,
                      std::size_t n) { return -static_cast<float>(n - index); }},
    {"ascending in steps of four",
     [](std::mt19937&, std::size_t index, std::size_t) { return static_cast<float>(index / 4); }},
    {"sawtooth", [](std::mt19937&, std::size_t index,
                    std::size_t) { return static_cast<float>(index % 7) - 3.0f; }},
    {"denormals and signed zeros",
     [](std::mt19937& rng, std::size_t, std::size_t) {
       // The nonzero values are all below the smallest normal float, about 1.18e-38, so arithmetic
       // that flushes denormals would turn them into ties with zero.
       const float tiny[] = {0.0f, -0.0f, 1e-45f, -1e-45f, 3e-42f, 1e-38f, -1e-38f};
       return tiny[rng() % 7];
     }},
    {"infinities and NaN",
     [](std::mt19937& rng, std::size_t index, std::size_t) {
       // A finite first element gives the running least a number to compare with, so NaN is met
       // only later in the pass. The next pattern covers NaN in first place.
       if (index == 0) return 1.0f;
       switch (rng() % 10) {
         case 0:
           return std::numeric_limits<float>::infinity();
         case 1:
           return -std::numeric_limits<float>::infinity();
         case 2:
           return std::numeric_limits<float>::quiet_NaN();
         default:
           return static_cast<float>(rng() % 4);
       }
     }},
    {"NaN at the smooth coefficient",
     [](std::mt19937& rng, std::size_t index, std::size_t) {
       return index == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(rng() % 9);
     }},
};

struct tshape {
  int rows, cols;
};

const tshape shapes[] = {{1, 1},   {1, 9},   {9, 1},   {2, 2},   {3, 5},
                         {16, 16}, {33, 17}, {64, 64}, {96, 128}};

// Mixes tiny, proportional and nearly full counts and drops those outside 1 to n. For n = 4 the 10
// percent entry is 0 and goes; duplicates stay and merely repeat a case.
std::vector<unsigned> keeps_for(std::size_t n) {
  std::vector<unsigned> keeps = {1, 2, 3};
  for (unsigned percent : {10u, 25u, 50u, 90u})
    keeps.push_back(static_cast<unsigned>(n * percent / 100));
  keeps.push_back(static_cast<unsigned>(n - 1));
  keeps.push_back(static_cast<unsigned>(n));
  std::vector<unsigned> valid;
  for (unsigned k : keeps)
    if (k >= 1 && k <= n) valid.push_back(k);
  return valid;
}

TEST(decimate_array, identical_to_the_rescanning_list) {
  std::mt19937 rng(20261221);
  for (const auto& pattern : patterns) {
    for (const auto& shape : shapes) {
      const std::size_t n = static_cast<std::size_t>(shape.rows) * shape.cols;
      for (int round = 0; round < 3; ++round) {
        std::vector<float> values(n);
        for (std::size_t k = 0; k < n; ++k) values[k] = pattern.value(rng, k, n);
        for (unsigned keep : keeps_for(n)) {
          ttest_matrix fast(shape.rows, shape.cols, values);
          // The copy must be taken before decimate_array runs, because both routines overwrite
          // their input.
          ttest_matrix literal(fast);
          ASSERT_EQ(decimate_array(fast.m(), shape.rows, shape.cols, keep), 1);
          literal_decimate_array(literal.m(), shape.rows, shape.cols, keep);
          ASSERT_EQ(fast.bits(), literal.bits())
              << pattern.name << ", " << shape.rows << " x " << shape.cols << ", keep " << keep;
        }
      }
    }
  }
}

// Larger matrices where the list turns over many times, one round each.
TEST(decimate_array, identical_to_the_rescanning_list_on_larger_matrices) {
  std::mt19937 rng(7);
  for (const auto& pattern : patterns) {
    for (const tshape shape : {tshape{200, 150}, tshape{256, 256}}) {
      const std::size_t n = static_cast<std::size_t>(shape.rows) * shape.cols;
      std::vector<float> values(n);
      for (std::size_t k = 0; k < n; ++k) values[k] = pattern.value(rng, k, n);
      // The literal routine rescans keep entries per replacement, so its cost is replacements
      // times keep. A keep of n - 1 is still cheap, as only the last element arrives after the
      // list is full.
      for (unsigned keep : {1u, 17u, static_cast<unsigned>(n / 10), static_cast<unsigned>(n - 1)}) {
        ttest_matrix fast(shape.rows, shape.cols, values);
        ttest_matrix literal(fast);
        ASSERT_EQ(decimate_array(fast.m(), shape.rows, shape.cols, keep), 1);
        literal_decimate_array(literal.m(), shape.rows, shape.cols, keep);
        ASSERT_EQ(fast.bits(), literal.bits())
            << pattern.name << ", " << shape.rows << " x " << shape.cols << ", keep " << keep;
      }
    }
  }
}

TEST(decimate_array, keeps_exactly_keep_nonzero_elements_of_distinct_data) {
  std::mt19937 rng(3);
  std::vector<float> values;
  for (int k = 1; k <= 64 * 48; ++k)
    values.push_back(static_cast<float>(k) * ((k % 3) ? 1.0f : -1.0f));
  // The assertions hold for any order of the values, so they don't depend on how the library
  // shuffles.
  std::shuffle(values.begin(), values.end(), rng);
  for (unsigned keep : {1u, 100u, 1536u, 3071u}) {
    ttest_matrix m(64, 48, values);
    ASSERT_EQ(decimate_array(m.m(), 64, 48, keep), 1);
    const auto out = m.values();
    EXPECT_EQ(nonzero_count(out), keep);
    // Distinct magnitudes: the survivors are exactly the keep largest.
    for (float v : out)
      if (v != 0.0f) {
        // Magnitudes run from 1 to 3072, so with keep 100 the survivors are 2973 to 3072, all
        // above 3072 - 100 = 2972.
        EXPECT_GT(std::fabs(v), 64.0f * 48.0f - keep);
      }
  }
}

}  // namespace
