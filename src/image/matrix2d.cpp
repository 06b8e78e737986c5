#include "image/matrix2d.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "image/large_block.h"
#include "messages/message_box.h"

namespace {

const char kcaption[] = "UTMATRIX";
constexpr std::size_t kline_bytes = 64;
constexpr std::size_t kline_floats = kline_bytes / sizeof(float);

}  // namespace

namespace {

float** allocate_matrix2d(int nrl, int nrh, int ncl, int nch, bool zero) {
  const long row_count = static_cast<long>(nrh) - nrl + 1;
  const long col_count = static_cast<long>(nch) - ncl + 1;
  // The limits count 4 bytes per row pointer, whatever a pointer takes here.
  if ((row_count + 1) * 4 > kmax_block_bytes) {
    message_puts(1, kcaption, "Row Size: Attempt to malloc blocksize larger than 64K");
    return nullptr;
  }
  if ((col_count + 1) * static_cast<long>(sizeof(float)) > kmax_block_bytes) {
    message_puts(1, kcaption, "Col Size: Attempt to malloc blocksize larger than 64K");
    return nullptr;
  }
  // An inverted range would make a negative block size; no such block exists.
  float** block = row_count >= 0
                      ? static_cast<float**>(std::malloc((row_count + 2) * sizeof(float*)))
                      : nullptr;
  if (block == nullptr) {
    message_puts(1, kcaption, "Memory allocation 1 failed in matrix2d");
    return nullptr;
  }
  // The row blocks share one allocation. Each keeps its own element 0 and
  // last element; the blocks are spaced so that column ncl of every row starts
  // a cache line and rows lie an odd number of lines apart, which keeps a walk
  // down a column from crowding a few cache sets.
  const std::size_t block_floats = col_count >= 0 ? static_cast<std::size_t>(col_count) + 2 : 0;
  std::size_t stride = (block_floats + kline_floats - 1) / kline_floats * kline_floats;
  if ((stride / kline_floats) % 2 == 0) stride += kline_floats;
  const std::size_t bytes =
      (static_cast<std::size_t>(row_count) * stride + kline_floats) * sizeof(float);
  bool zeroed = false;
  float* data = block_floats > 0 ? static_cast<float*>(allocate_large_block(bytes, &zeroed)) : nullptr;
  if (data == nullptr) {
    std::free(block);
    message_puts(1, kcaption, "Memory allocation 2 failed in matrix2d");
    return nullptr;
  }
  // block[0] remembers the allocation so that free_matrix2d needs no row.
  block[0] = data;
  for (long r = 0; r < row_count; ++r)
    block[r + 1] = data + (static_cast<long>(r * stride) + kline_floats - ncl);
  if (zero && !zeroed) std::memset(data, 0, bytes);
  return block + 1 - nrl;
}

}  // namespace

float** matrix2d(int nrl, int nrh, int ncl, int nch) { return allocate_matrix2d(nrl, nrh, ncl, nch, false); }

float** zeroed_matrix2d(int nrl, int nrh, int ncl, int nch) {
  return allocate_matrix2d(nrl, nrh, ncl, nch, true);
}

void init_2d_matrix(float** m, int rows, int cols, float value) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) m[i][j] = value;
}

void free_matrix2d(float** m, int nrl, int /*nrh*/, int /*ncl*/) {
  if (m == nullptr) return;
  float** block = m + nrl - 1;
  free_large_block(block[0]);
  std::free(block);
}

tmatrix2d::tmatrix2d(int rows, int cols, tmatrix_fill fill)
    : m_(fill == tmatrix_fill::zero ? zeroed_matrix2d(1, rows, 1, cols) : matrix2d(1, rows, 1, cols)), rows_(m_ ? rows : 0), cols_(m_ ? cols : 0) {}

tmatrix2d::~tmatrix2d() { free_matrix2d(m_, 1, rows_, 1); }
