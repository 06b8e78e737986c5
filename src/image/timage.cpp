/*
 * Keeps a gray image as one block of rows plus a table of row pointers, with pixels as a plain
 * view of that table. Allocation drops the old rows first, then builds table and block, and sets
 * pixels, rows and cols last, so a failure leaves an empty image. Filling and deleting both take
 * rows == 0 as the sign of emptiness.
 */
#include "image/timage.h"

#include <algorithm>
#include <new>
#include <utility>

#include "messages/message_box.h"

namespace {

// make_unique would zero-fill and throw; the record reports a short memory
// itself, and its pixels are undefined until someone writes them.
template <typename T>
std::unique_ptr<T[]> try_allocate(long long count) {
  if (count <= 0) return nullptr;
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(count)]);
}

}  // namespace

timage::timage() = default;

timage::timage(int levels) : gray_levels(levels) {}

// The result of the allocation is not passed on; after a failure rows is 0, which is what a caller
// can test.
timage::timage(int rows, int cols) {
  allocate_image_struct(rows, cols);
  gray_levels = 256;
}

timage::timage(int rows, int cols, int levels) {
  allocate_image_struct(rows, cols);
  gray_levels = levels;
}

timage::~timage() { delete_image_struct(); }

int timage::allocate_image_struct(int new_rows, int new_cols) {
  if (rows != 0) delete_image_struct();
  // A failed earlier call may have left rows behind with rows == 0.
  release_rows();

  // One entry more than the rows, because row numbers start at 1; a row count of -1 or less yields
  // null and ends in the message below.
  row_table_ = try_allocate<unsigned char*>(static_cast<long long>(new_rows) + 1);
  if (!row_table_) {
    message_puts(4, "timage", "Memory allocationProblem: Rows");
    return 0;
  }
  row_table_[0] = nullptr;
  // Each row has an unused byte in front. For 2 rows of 3 columns the block has 8 bytes, row 1
  // starts at byte 0, row 2 at byte 4, and pixels[2][1] is byte 5.
  const std::size_t row_bytes = static_cast<std::size_t>(new_cols) + 1;
  const long long total = static_cast<long long>(new_rows) * static_cast<long long>(row_bytes);
  if (new_rows > 0) {
    rows_block_ = new_cols >= 0 ? tlarge_block(static_cast<std::size_t>(total)) : tlarge_block();
    if (!rows_block_) {
      release_rows();
      message_printf(4, "timage", "Memory allocation Problem: Row %d", 1);
      return 0;
    }
  }
  unsigned char* row = static_cast<unsigned char*>(rows_block_.get());
  for (int i = 1; i <= new_rows; ++i, row += row_bytes) row_table_[i] = row;
  pixels = row_table_.get();
  rows = new_rows;
  cols = new_rows == 0 ? 0 : new_cols;  // an empty image has no columns either
  return 1;
}

void timage::init_image_struct(int value) {
  if (rows == 0) return;
  if (value == -1) {
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) pixels[i][j] = static_cast<unsigned char>(((i + j) % 16) + 1);
    return;
  }
  // Limiting before the cast matters: with 256 levels, 300 becomes 255, where a bare cast would
  // give 44.
  const auto level = static_cast<unsigned char>(std::min(value, gray_levels - 1));
  for (int i = 1; i <= rows; ++i) std::fill(pixels[i] + 1, pixels[i] + 1 + cols, level);
}

void timage::delete_image_struct() {
  if (rows == 0) return;
  release_rows();
}

void timage::swap(timage& other) noexcept {
  std::swap(gray_levels, other.gray_levels);
  std::swap(rows, other.rows);
  std::swap(cols, other.cols);
  // The row pointers stay valid, since the tables and blocks change owner without moving in
  // memory.
  std::swap(pixels, other.pixels);
  std::swap(row_table_, other.row_table_);
  std::swap(rows_block_, other.rows_block_);
}

// Unlike delete_image_struct this does not look at rows, so it also clears a half-built image;
// pixels must be nulled along with the table it points into.
void timage::release_rows() {
  rows_block_ = tlarge_block();
  row_table_.reset();
  pixels = nullptr;
  rows = 0;
  cols = 0;
}
