/*
 * Exercises the matrix and vector allocators, which hand out storage addressed by caller-chosen
 * lower and upper bounds. Whatever is allocated must be freed with the same lower bounds. Requests
 * over the size limit return null after a message box, and the scripted user supplies the expected
 * boxes. Null is treated differently on release: the matrix function stays silent, while the
 * vector functions report it.
 */
#include <gtest/gtest.h>

#include "messages/message_box.h"
#include "image/matrix2d.h"
#include "image/vectors.h"
#include "support/test_support.h"

TEST(matrix2d, addresses_every_element_of_any_index_range) {
  tscripted_messages user;
  struct {
    int nrl, nrh, ncl, nch;
  } const ranges[] = {{1, 3, 1, 5}, {1, 1, 1, 1}, {0, 2, -1, 3}, {5, 9, 2, 2}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(::testing::Message() << r.nrl << ".." << r.nrh << " x " << r.ncl << ".." << r.nch);
    float** m = matrix2d(r.nrl, r.nrh, r.ncl, r.nch);
    ASSERT_NE(m, nullptr);
    // 100 * i + j gives each element of a range its own value, so an element landing in another's
    // place is noticed in the last loop.
    for (int i = r.nrl; i <= r.nrh; ++i)
      for (int j = r.ncl; j <= r.nch; ++j) m[i][j] = static_cast<float>(100 * i + j);
    // Element 0 and the last element of every row block are its own: writing
    // them must not touch a neighbouring row.
    for (int i = r.nrl; i <= r.nrh; ++i) {
      // One spare element on each side of a row must be writable: for columns 1..5 these are
      // columns 0 and 5 + 1 = 6.
      m[i][r.ncl - 1] = -1.0f;
      m[i][r.nch + 1] = -2.0f;
    }
    for (int i = r.nrl; i <= r.nrh; ++i)
      for (int j = r.ncl; j <= r.nch; ++j) ASSERT_EQ(m[i][j], 100 * i + j) << i << ", " << j;
    free_matrix2d(m, r.nrl, r.nrh, r.ncl);
  }
  EXPECT_TRUE(user->shown().empty());
}

TEST(matrix2d, init_sets_the_one_based_block) {
  tscripted_messages user;
  tmatrix2d m(3, 4);
  ASSERT_TRUE(m);
  init_2d_matrix(m.get(), 3, 4, 2.5f);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(m.get()[i][j], 2.5f);
  EXPECT_EQ(m.rows(), 3);
  EXPECT_EQ(m.cols(), 4);
}

// 16249 is the largest count accepted in either direction; the next test shows 16250 refused.
// Writing the two opposite corners shows that the accepted matrix is usable to its ends.
TEST(matrix2d, largest_matrix_passes_both_size_checks) {
  tscripted_messages user;
  float** m = matrix2d(1, 16249, 1, 16249);
  ASSERT_NE(m, nullptr);
  m[1][1] = 1.0f;
  m[16249][16249] = 2.0f;
  EXPECT_EQ(m[1][1], 1.0f);
  free_matrix2d(m, 1, 16249, 1);
}

// Rows are checked before columns, so a matrix too large both ways gives the row message alone.
// The last case guards the arithmetic: 1000000000 x 4 bytes wraps to a negative number in a 32-bit
// int and would then pass a plain "larger than" check.
TEST(matrix2d, refuses_blocks_above_65000_bytes_before_allocating) {
  struct {
    int nrh, nch;
    const char* text;
  } const cases[] = {
      {16250, 4, "Row Size: Attempt to malloc blocksize larger than 64K"},
      {4, 16250, "Col Size: Attempt to malloc blocksize larger than 64K"},
      {16250, 16250, "Row Size: Attempt to malloc blocksize larger than 64K"},
      {1000000000, 1000000000, "Row Size: Attempt to malloc blocksize larger than 64K"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    tscripted_messages user;
    user->expect("UTMATRIX", c.text);
    EXPECT_EQ(matrix2d(1, c.nrh, 1, c.nch), nullptr);
  }
  tscripted_messages user;
  user->expect("UTMATRIX", "Col Size: Attempt to malloc blocksize larger than 64K");
  // The owning class passes the refusal on: it tests false and reports 0 rows, not the 4
  // requested.
  const tmatrix2d refused(4, 16250);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.rows(), 0);
}

TEST(matrix2d, freeing_null_does_nothing) {
  tscripted_messages user;
  free_matrix2d(nullptr, 1, 10, 1);
  EXPECT_TRUE(user->shown().empty());
}

TEST(vectors, offset_bounds_address_their_own_elements) {
  tscripted_messages user;
  float* f = allocate_f_vector(-3, 4);
  double* d = allocate_d_vector(7, 9);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(d, nullptr);
  for (int i = -3; i <= 4; ++i) f[i] = static_cast<float>(i);
  // Halves are exact in binary, so the comparison below can ask for equality.
  for (int i = 7; i <= 9; ++i) d[i] = i * 0.5;
  for (int i = -3; i <= 4; ++i) EXPECT_EQ(f[i], i);
  for (int i = 7; i <= 9; ++i) EXPECT_EQ(d[i], i * 0.5);
  free_f_vector(f, -3);
  free_d_vector(d, 7);
  EXPECT_TRUE(user->shown().empty());
}

TEST(vectors, length_limits_of_65000_bytes) {
  struct {
    bool is_float;
    int nl, nh;
    bool fits;
  } const cases[] = {
      {true, 1, 16249, true},   {true, 1, 16250, false}, {true, 10, 16258, true},
      {true, 10, 16259, false}, {false, 1, 8124, true},  {false, 1, 8125, false},
      {false, 0, 8123, true},   {false, 0, 8124, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.is_float ? "f " : "d ") << c.nl << ".." << c.nh);
    tscripted_messages user;
    if (!c.fits)
      user->expect("UTVECT", c.is_float ? "Attempt to malloc f_vector larger than 64K"
                                        : "Attempt to malloc d_vector larger than 64K");
    if (c.is_float) {
      float* v = allocate_f_vector(c.nl, c.nh);
      EXPECT_EQ(v != nullptr, c.fits);
      if (v) {
        // Touches both ends of the accepted range, since the longest vectors are where a short
        // block would show.
        v[c.nl] = v[c.nh] = 1.0f;
        free_f_vector(v, c.nl);
      }
    } else {
      double* v = allocate_d_vector(c.nl, c.nh);
      EXPECT_EQ(v != nullptr, c.fits);
      if (v) {
        v[c.nl] = v[c.nh] = 1.0;
        free_d_vector(v, c.nl);
      }
    }
  }
}

TEST(vectors, freeing_null_is_reported_not_done) {
  tscripted_messages user;
  user->expect("UTVECT", "Attempt to free NULL f_vector.");
  user->expect("UTVECT", "Attempt to free NULL d_vector.");
  user->expect("UTVECT", "Attempt to free NULL f_vector.");
  free_f_vector(nullptr, 1);
  free_d_vector(nullptr, 1);
  free_f_vector(nullptr, 5);  // would free a wild pointer if only v + nl - 1 were checked
}

// Every refusal of the matrix and vector allocators is a stop box (style 1).
TEST(matrix2d, refusals_are_style_one) {
  tscripted_messages user;
  // Any box is answered with OK here, so the test can collect them all and look at their style
  // afterwards.
  user->answer_all(IDOK);
  EXPECT_EQ(matrix2d(1, 16250, 1, 4), nullptr);
  EXPECT_EQ(matrix2d(1, 4, 1, 16250), nullptr);
  EXPECT_EQ(allocate_f_vector(1, 16250), nullptr);
  EXPECT_EQ(allocate_d_vector(1, 8125), nullptr);
  free_f_vector(nullptr, 1);
  free_d_vector(nullptr, 1);
  // Two matrices, two vectors and two null releases: one box for each. The count comes first,
  // because the loop below would pass on an empty list.
  ASSERT_EQ(user->shown().size(), 6u);
  for (const auto& box : user->shown()) EXPECT_EQ(box.style, mb_styles[0]) << box.text;
}
