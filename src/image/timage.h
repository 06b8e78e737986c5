#pragma once
// timage: a gray image of 8-bit pixels in 1-based rows, top to bottom.
// pixels[i][j] is row i = 1 .. rows, column j = 1 .. cols; index 0 of the row
// table and of every row is allocated and never addressed. rows == 0 means the
// image holds no pixels. The record owns its rows, which lie one after the
// other in one block.

#include <memory>

#include "image/large_block.h"

class timage {
 public:
  int gray_levels = 256;
  int rows = 0;
  int cols = 0;
  unsigned char** pixels = nullptr;

  timage();
  explicit timage(int levels);
  timage(int rows, int cols);
  timage(int rows, int cols, int levels);
  timage(const timage&) = delete;
  timage& operator=(const timage&) = delete;

  // Gives the image rows x cols pixels (contents undefined); 1 on success, 0
  // after a "timage" message, the image then empty.
  virtual int allocate_image_struct(int rows, int cols);
  // Fills every pixel: -1 writes the diagonal test pattern ((i + j) mod 16) + 1,
  // any other value is clamped from above to gray_levels - 1. No-op when empty.
  virtual void init_image_struct(int value);
  // Releases every row; rows and cols become 0. No-op when empty.
  virtual void delete_image_struct();
  // Exchanges everything the two images hold: levels, sizes and rows.
  void swap(timage& other) noexcept;
  // Declared last: the table of virtual operations is allocate, init,
  // delete, then the destructor.
  virtual ~timage();

 private:
  void release_rows();

  std::unique_ptr<unsigned char*[]> row_table_;
  tlarge_block rows_block_;  // every row, one after the other
};
