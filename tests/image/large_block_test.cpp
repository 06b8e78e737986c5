/*
 * Checks the allocator for large blocks and the classes that hold pixels and matrix elements.
 * Requests from kdirect_block_bytes upwards must come back already zeroed and say so through a
 * flag; smaller ones report false. The owner, the matrix and the image are then tested with blocks
 * of different sizes.
 */
#include "image/large_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "image/matrix2d.h"
#include "image/timage.h"

namespace {

TEST(large_block, small_and_mapped_blocks_are_aligned_writable_and_mapped_ones_zero) {
  // The sizes include the last one below the threshold and the threshold itself, where the zeroed
  // flag must change.
  for (std::size_t bytes : {std::size_t{1}, std::size_t{100}, kdirect_block_bytes - 1, kdirect_block_bytes,
                            kdirect_block_bytes * 3 + 12345}) {
    SCOPED_TRACE(bytes);
    bool zeroed = false;
    void* block = allocate_large_block(bytes, &zeroed);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
    EXPECT_EQ(zeroed, bytes >= kdirect_block_bytes);
    unsigned char* p = static_cast<unsigned char*>(block);
    if (zeroed) {
      EXPECT_EQ(p[0], 0);
      EXPECT_EQ(p[bytes / 2], 0);
      EXPECT_EQ(p[bytes - 1], 0);
    }
    std::memset(p, 0xA5, bytes);  // every byte is ours
    EXPECT_EQ(p[bytes - 1], 0xA5);
    free_large_block(block);
  }
  free_large_block(nullptr);
  EXPECT_EQ(allocate_large_block(0), nullptr);
}

TEST(large_block, owner_moves_and_frees_once) {
  tlarge_block a(kdirect_block_bytes);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a.zeroed());
  void* at = a.get();
  tlarge_block b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b.get(), at);
  // The target starts out with a 16-byte request of its own, so the move assignment has something
  // to replace. Equal addresses show that the block is handed on, not copied.
  tlarge_block c(16);
  c = std::move(b);
  EXPECT_EQ(c.get(), at);
}

TEST(large_block, zeroed_matrices_and_big_images_whatever_the_block) {
  for (int side : {3, 1000}) {  // a heap block and a mapped one
    SCOPED_TRACE(side);
    tmatrix2d used(side, side);
    ASSERT_TRUE(used);
    for (int i = 1; i <= side; ++i)
      for (int j = 1; j <= side; ++j) used.get()[i][j] = 7.0f;
    tmatrix2d zero(side, side, tmatrix_fill::zero);
    ASSERT_TRUE(zero);
    for (int i = 1; i <= side; ++i)
      for (int j = 1; j <= side; ++j) ASSERT_EQ(zero.get()[i][j], 0.0f);
  }
  timage image(2000, 1500);
  ASSERT_EQ(image.rows, 2000);
  for (int i = 1; i <= image.rows; ++i) image.pixels[i][image.cols] = static_cast<unsigned char>(i);
  // Reading back in a second loop, after all rows are written, would reveal a row whose last pixel
  // overlaps another row.
  for (int i = 1; i <= image.rows; ++i) ASSERT_EQ(image.pixels[i][image.cols], static_cast<unsigned char>(i));
  EXPECT_EQ(image.pixels[2] - image.pixels[1], 1501);  // rows of cols + 1 one after the other
}

}  // namespace
