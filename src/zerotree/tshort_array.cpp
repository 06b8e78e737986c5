/*
 * Keeps all cells in one block and reaches them through a table of row pointers, so that
 * values[r][q] works with indices from 1. The constructors run allocate before init; when
 * allocation fails, values is null and init does nothing.
 */
#include "zerotree/tshort_array.h"

#include <new>

#include "messages/message_box.h"

tshort_array::tshort_array(int rows, int cols) : rows(rows), cols(cols), values(nullptr) {
  values = allocate(rows, cols);
}

tshort_array::tshort_array(int rows, int cols, short value) : tshort_array(rows, cols) {
  init(value);
}

tshort_array::~tshort_array() = default;

short** tshort_array::allocate(int rows, int cols) {
  table_.clear();
  cells_ = tlarge_block();
  try {
    // Negative sizes are caught here, before the casts to an unsigned type would turn them into
    // huge ones, and share the failure path below.
    if (rows < 0 || cols < 0) throw std::bad_alloc();
    table_.assign(static_cast<std::size_t>(rows) + 1, nullptr);
  } catch (const std::exception&) {
    table_.clear();
    message_puts(4, "tshort_array class", "Memory allocation 1 for tshort_array failed!");
    return nullptr;
  }
  const std::size_t row_length = static_cast<std::size_t>(cols) + 1;
  if (rows > 0) {
    // Rows are written before they are read (init or the caller), so they are
    // left uninitialised rather than touched twice.
    cells_ = tlarge_block(static_cast<std::size_t>(rows) * row_length * sizeof(short));
    if (!cells_) {
      table_.clear();
      message_printf(4, "tshort_array class", "Memory allocation 2 for tshort_array failed at row %d!", 1);
      return nullptr;
    }
  }
  short* row = static_cast<short*>(cells_.get());
  // With 4 columns a row takes 5 cells, so row 2 starts at cell 5 and values[2][1] is cell 6.
  for (int r = 1; r <= rows; ++r, row += row_length) table_[static_cast<std::size_t>(r)] = row;
  return table_.data();
}

void tshort_array::init(short value) {
  if (values == nullptr) return;
  for (int r = 1; r <= rows; ++r) {
    short* row = values[r];
    for (int q = 1; q <= cols; ++q) row[q] = value;
  }
}
