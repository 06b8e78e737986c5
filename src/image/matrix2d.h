#pragma once
// The 1-based float matrix every computing part works on: m[i][j] for
// nrl <= i <= nrh, ncl <= j <= nch. Each row is laid out as its own block of
// (nch - ncl + 2) floats, so a row pointer can be handed to anything that
// takes a 1-based float vector (the wavelet filters work on rows in place).
// The row blocks share one allocation (large_block.h: huge pages for a big
// matrix); the size limit still applies per block.

// Largest block, in bytes, that matrix2d and the vector allocators accept.
constexpr long kmax_block_bytes = 65000;
// So a float matrix has at most this many rows and columns.
constexpr int kmatrix2d_max_side = 16249;

// A matrix with uninitialised elements, or null after a "UTMATRIX" message.
float** matrix2d(int nrl, int nrh, int ncl, int nch);
// The same with every element (the unused ones too) 0, without writing a
// block that comes zeroed from the system.
float** zeroed_matrix2d(int nrl, int nrh, int ncl, int nch);
// m[i][j] = value for i = 1 .. rows, j = 1 .. cols.
void init_2d_matrix(float** m, int rows, int cols, float value);
// Releases a matrix from matrix2d given the same nrl, nrh and ncl; null is ignored.
void free_matrix2d(float** m, int nrl, int nrh, int ncl);

// Owns a 1-based rows x cols matrix from matrix2d; get() is null when the
// allocation was refused (the user has then been told).
enum class tmatrix_fill { none, zero };

class tmatrix2d {
 public:
  // Elements undefined, or all 0 with tmatrix_fill::zero.
  tmatrix2d(int rows, int cols, tmatrix_fill fill = tmatrix_fill::none);
  ~tmatrix2d();
  tmatrix2d(const tmatrix2d&) = delete;
  tmatrix2d& operator=(const tmatrix2d&) = delete;

  float** get() const { return m_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  explicit operator bool() const { return m_ != nullptr; }

 private:
  float** m_;
  int rows_;
  int cols_;
};
