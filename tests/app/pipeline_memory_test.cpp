// The compression pipelines when decimation cannot get its work memory: the
// run must fail with a message, not hand back the undecimated matrix as if
// it were the compressed image. Large allocations are refused on request by
// this test program's own operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "image/matrix2d.h"
#include "image/timage.h"
#include "support/test_support.h"
#include "wavelet/compression_pipeline.h"
#include "wavelet/decimate_array.h"
#include "wavelet/twavelets.h"

namespace {
// 0: every allocation is served; otherwise those of at least this many bytes fail.
std::atomic<std::size_t> refuse_from{0};
}  // namespace

void* operator new(std::size_t size) {
  const std::size_t limit = refuse_from.load();
  if (limit != 0 && size >= limit) throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// Refuses large blocks while it lives. The images and the float matrix of an
// 8 x 8 run are far below the limit.
class trefuse_large_blocks {
 public:
  trefuse_large_blocks() { refuse_from = 64 * 1024; }
  ~trefuse_large_blocks() { refuse_from = 0; }
};

void fill_noise(timage& image, int side) {
  std::mt19937 generator(99);
  ASSERT_TRUE(image.allocate_image_struct(side, side));
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j) image.pixels[i][j] = static_cast<unsigned char>(generator() % 256);
}

}  // namespace

TEST(compression_pipeline_memory, a_decimation_without_work_memory_fails_with_a_message) {
  {
    // Only meaningful while decimation needs a large work block.
    tmatrix2d m(8, 8);
    init_2d_matrix(m.get(), 8, 8, 1.0f);
    m.get()[3][3] = 5.0f;
    trefuse_large_blocks refuse;
    if (decimate_array(m.get(), 8, 8, 6)) GTEST_SKIP() << "decimate_array no longer needs a large block";
  }
  timage source;
  fill_noise(source, 8);
  tHaar_wavelet haar;
  tscripted_messages user;
  const char* const refusal = "Not enough memory to keep 6 of the 64 coefficients: no image made.";
  {
    timage result;
    user->expect("Compress");  // the image range comes first
    user->expect("Compress", refusal);
    trefuse_large_blocks refuse;
    EXPECT_EQ(wavelet_compression(source, haar, 10.0f, result), 0);
  }
  {
    timage result;
    user->expect("Wavelet Transform", refusal);
    trefuse_large_blocks refuse;
    EXPECT_EQ(wavelet_transform(source, haar, 10.0f, result), 0);
  }
  // Keeping everything or nothing needs no work list.
  {
    timage result;
    user->answer_all(IDOK);
    trefuse_large_blocks refuse;
    EXPECT_EQ(wavelet_transform(source, haar, 100.0f, result), 1);
    EXPECT_EQ(wavelet_transform(source, haar, 0.0f, result), 1);
  }
}
