#pragma once
// A 1-based 2-D array of 16-bit cells that checks every index: reads outside
// the array give 0 and writes outside it are dropped, which the quadtree walks
// of tzerotree rely on at the array border.

#include <vector>

#include "image/large_block.h"

class tshort_array {
 public:
  int rows;
  int cols;
  // Row table: values[r][q] for r = 1 … rows, q = 1 … cols (entry 0 of the
  // table and of every row unused). Null when allocation failed.
  short** values;

  tshort_array(int rows, int cols);               // cells not initialised
  tshort_array(int rows, int cols, short value);  // every cell = value
  tshort_array(const tshort_array&) = delete;
  tshort_array& operator=(const tshort_array&) = delete;

  // Obtains the row table and the rows; null (after a "tshort_array class"
  // message) on failure.
  virtual short** allocate(int rows, int cols);
  virtual void init(short value);
  // The cell, or 0 outside the array.
  virtual short get(int row, int col) {
    return inside(row, col) ? values[row][col] : short(0);
  }
  // Writes the cell; a position outside the array is ignored.
  virtual void set(int row, int col, short value) {
    if (inside(row, col)) values[row][col] = value;
  }
  virtual ~tshort_array();

 private:
  bool inside(int row, int col) const {
    return values != nullptr && row >= 1 && row <= rows && col >= 1 && col <= cols;
  }

  std::vector<short*> table_;
  tlarge_block cells_;  // every row, one after the other
};
