// The rate–distortion table: every row is the size of a file encoded with
// that many planes (trailer included for a picture that is not a
// power-of-two square) and the distortion of that file's decoded image; the
// cap and the plane counts; the figures of a file.

#include "zerotree/rate_distortion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compare/difference_image.h"
#include "image/image_distortion.h"
#include "image/timage.h"
#include "support/test_support.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"

namespace {

// A picture of the given size sampled from a shared one.
void sampled(const std::string& name, int rows, int cols, timage& out) {
  const timage& from = cached_test_image(name);
  ASSERT_EQ(out.allocate_image_struct(rows, cols), 1);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j)
      out.pixels[i][j] = from.pixels[1 + (i - 1) * from.rows / rows][1 + (j - 1) * from.cols / cols];
}

}  // namespace

TEST(rate_distortion, rows_are_the_files_capped_at_each_plane_and_their_decoded_images) {
  tscripted_messages boxes;
  boxes->answer_all(IDOK);  // the encoder's and decoder's reports
  struct tcase {
    int rows, cols;
    short wavelet;
    float percent;
    int cap;
  } cases[] = {{64, 64, 1, 0.0f, 0}, {40, 56, 0, 30.0f, 0}, {48, 48, 2, 0.0f, 5}};
  for (const tcase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.cols << " wavelet " << c.wavelet);
    timage source;
    sampled("camera_512_gray8.bmp", c.rows, c.cols, source);
    tzerotree_encoder_settings settings;
    settings.wavelet_type = c.wavelet;
    settings.compression_percent = c.percent;
    const std::string folder = temp_dir();
    trate_distortion table;
    ASSERT_EQ(rate_distortion_table(source, settings, c.cap, (folder + "/all.koz").c_str(), table), 1);
    ASSERT_FALSE(table.rows.empty());
    EXPECT_EQ(table.planes_coded, static_cast<int>(table.rows.size()));
    if (c.cap > 0) {
      EXPECT_EQ(table.planes_coded, c.cap);
    } else {
      EXPECT_EQ(table.planes_coded, table.planes_available);
    }
    for (const trate_row& row : table.rows) {
      SCOPED_TRACE(row.plane);
      const std::string koz = folder + "/p" + std::to_string(row.plane) + ".koz";
      tzerotree_encoder_hooks hooks;
      hooks.max_bit_plane = [&] { return row.plane; };
      timage map_picture;
      tzerotree_encoder_state state;
      ASSERT_EQ(zerotree_encoding(source, settings, koz.c_str(), map_picture, state, hooks), 1);
      EXPECT_EQ(row.bytes, static_cast<long long>(std::filesystem::file_size(koz)));
      EXPECT_EQ(row.bpp, 8.0 * row.bytes / (c.rows * c.cols));
      timage decoded;
      tzerotree_decoder_state decoder;
      ASSERT_EQ(zerotree_decode_file(koz.c_str(), 0, decoded, decoder), 1);
      float psnr = 0.0f;
      ASSERT_NE(make_difference_image(&source, &decoded, &psnr), nullptr);
      EXPECT_EQ(row.psnr, psnr);
      EXPECT_EQ(row.mse, image_distortion(source, decoded).mse);
    }
  }
}

TEST(rate_distortion, figures_of_a_file) {
  EXPECT_EQ(zerotree_file_bytes(0, 8, 8), 18);
  EXPECT_EQ(zerotree_file_bytes(1, 8, 8), 19);
  EXPECT_EQ(zerotree_file_bytes(4, 8, 8), 19);
  EXPECT_EQ(zerotree_file_bytes(5, 8, 8), 20);
  EXPECT_EQ(zerotree_file_bytes(5, 8, 6), 32);  // with the 12-byte size trailer
  EXPECT_EQ(zerotree_file_bytes(5, 6, 6), 32);
  EXPECT_EQ(bits_per_pixel(32, 256), 1.0);
  EXPECT_EQ(bits_per_pixel(32, 0), 0.0);
  EXPECT_EQ(compression_ratio(32, 256), 8.0);
  EXPECT_EQ(compression_ratio(0, 256), 0.0);
}
