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
  blocks_.clear();
  try {
    if (rows < 0 || cols < 0) throw std::bad_alloc();
    table_.assign(static_cast<std::size_t>(rows) + 1, nullptr);
    blocks_.reserve(static_cast<std::size_t>(rows));
  } catch (const std::exception&) {
    table_.clear();
    message_puts(4, "tshort_array class", "Memory allocation 1 for tshort_array failed!");
    return nullptr;
  }
  const std::size_t row_length = static_cast<std::size_t>(cols) + 1;
  for (int r = 1; r <= rows; ++r) {
    // Rows are written before they are read (init or the caller), so they are
    // left uninitialised rather than touched twice.
    std::unique_ptr<short[]> row(new (std::nothrow) short[row_length]);
    if (!row) {
      // The rows obtained so far go with the failed table.
      table_.clear();
      blocks_.clear();
      message_printf(4, "tshort_array class", "Memory allocation 2 for tshort_array failed at row %d!", r);
      return nullptr;
    }
    table_[r] = row.get();
    blocks_.push_back(std::move(row));
  }
  return table_.data();
}

void tshort_array::init(short value) {
  if (values == nullptr) return;
  for (int r = 1; r <= rows; ++r) {
    short* row = values[r];
    for (int q = 1; q <= cols; ++q) row[q] = value;
  }
}
