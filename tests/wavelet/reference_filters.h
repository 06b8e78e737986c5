#pragma once
// The defining O(n²) wavelet loops and the column-by-column 2-D transform,
// kept literally so that the fast code can be checked against them bit for
// bit. Test and benchmark use only.

#include <vector>

namespace reference {

// Longest level the double work vector of the defining loop can hold.
constexpr int kmax_level = 8124;

// One forward level as the defining double loop; an odd length keeps its
// last sample. 0 (unchanged) when n < count or the work vector is refused
// (the refusal's message is not shown here).
inline int filter(const double* c, int count, float* a, int n) {
  if (n < count || n > kmax_level) return 0;
  std::vector<double> w(n + 1);
  const int h = n / 2;
  for (int i = 1; i <= h; ++i) {
    double low = 0.0;
    double high = 0.0;
    for (int j = 1; j <= n; ++j) {
      int k1 = j - 2 * i + 1;
      while (k1 < 0) k1 += n;
      if (k1 < count) low += c[k1] * a[j];
      int k2 = 2 * i - j;
      while (k2 < 0) k2 += n;
      const int s = (j & 1) ? 1 : -1;
      if (k2 < count) high += s * c[k2] * a[j];
    }
    w[i] = low;
    w[h + i] = high;
  }
  if (n & 1) w[n] = a[n];
  for (int i = 1; i <= n; ++i) a[i] = static_cast<float>(w[i]);
  return 1;
}

inline int transpose_filter(const double* c, int count, float* a, int n) {
  if (n < count || n > kmax_level) return 0;
  std::vector<double> w(n + 1);
  const int h = n / 2;
  for (int i = 1; i <= n; ++i) {
    double low = 0.0;
    double high = 0.0;
    const int s = (i & 1) ? 1 : -1;
    for (int j = 1; j <= h; ++j) {
      int k1 = i - 2 * j + 1;
      while (k1 < 0) k1 += n;
      if (k1 < count) low += c[k1] * a[j];
      int k2 = 2 * j - i;
      while (k2 < 0) k2 += n;
      if (k2 < count) high += s * c[k2] * a[h + j];
    }
    w[i] = low + high;
  }
  for (int i = 1; i <= n; ++i) a[i] = static_cast<float>(w[i]);
  return 1;
}

// The pyramids; coarsest is 2 for Haar, 4 for Daub4 and Daub6.
inline void transform(const double* c, int count, int coarsest, float* a, int n) {
  for (int m = n; m >= coarsest; m /= 2) filter(c, count, a, m);
}

inline void inverse_transform(const double* c, int count, int coarsest, float* a, int n) {
  for (int m = coarsest; m <= n; m *= 2) transpose_filter(c, count, a, m);
}

struct ttransform_stats {
  float dc = 0, max = 0, min = 0;
};

// Rows in place, then every column through one vector; then the ranges with
// (1, 1) left out (a single column starts at (2, 1), 1 x 1 gives 0 and 0).
inline ttransform_stats transform_2d(const double* c, int count, int coarsest, float** m, int rows,
                                     int cols) {
  for (int i = 1; i <= rows; ++i) transform(c, count, coarsest, m[i], cols);
  std::vector<float> v(rows + 1);
  for (int j = 1; j <= cols; ++j) {
    for (int i = 1; i <= rows; ++i) v[i] = m[i][j];
    transform(c, count, coarsest, v.data(), rows);
    for (int i = 1; i <= rows; ++i) m[i][j] = v[i];
  }
  ttransform_stats s;
  s.dc = m[1][1];
  if (rows == 1 && cols == 1) return s;
  s.max = s.min = cols > 1 ? m[1][2] : m[2][1];
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      if (i == 1 && j == 1) continue;
      if (m[i][j] > s.max) s.max = m[i][j];
      if (m[i][j] < s.min) s.min = m[i][j];
    }
  return s;
}

struct tinverse_stats {
  float max = 0, min = 0;
};

inline tinverse_stats inverse_transform_2d(const double* c, int count, int coarsest, float** m,
                                           int rows, int cols) {
  std::vector<float> v(rows + 1);
  for (int j = 1; j <= cols; ++j) {
    for (int i = 1; i <= rows; ++i) v[i] = m[i][j];
    inverse_transform(c, count, coarsest, v.data(), rows);
    for (int i = 1; i <= rows; ++i) m[i][j] = v[i];
  }
  for (int i = 1; i <= rows; ++i) inverse_transform(c, count, coarsest, m[i], cols);
  tinverse_stats s;
  s.max = s.min = m[1][1];
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      if (m[i][j] > s.max) s.max = m[i][j];
      if (m[i][j] < s.min) s.min = m[i][j];
    }
  return s;
}

}  // namespace reference
