/*
 * Checks the 8-bit gray BMP writer from both ends: the bytes encode_gray_bmp produces in memory,
 * and the files write_gray_bmp leaves on disk. The layout is first pinned byte by byte on a tiny
 * image, then images go out through the writer and back through the program's own reader, and
 * finally existing files are decoded and encoded again. The remaining tests cover refusals and
 * failed writes, where the result must be 0 and the user must get a message. Images are indexed
 * from 1 in both directions, while the byte vectors start at 0.
 */
#include "image/bmp_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/bmp_gray_image.h"
#include "image/bmp_reader.h"
#include "image/gray_ramp.h"
#include "support/test_support.h"

namespace {

// The top byte is widened to unsigned before its shift, because a value of 128 or more moved up 24
// bits does not fit a signed int. The lower three bytes fit as they are.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Neighbours differ by 11 along a row and by 37 down a column, so shifted or swapped pixels show
// up. Values wrap at 256: pixel (1, 1) is 48, and pixel (64, 64) is 3072, stored as 0.
void fill_distinct(timage& image) {
  for (int i = 1; i <= image.rows; ++i)
    for (int j = 1; j <= image.cols; ++j) image.pixels[i][j] = static_cast<unsigned char>(i * 37 + j * 11);
}

// Sizes are compared first, so the row loop stays inside both images. Column 0 is not part of the
// picture, hence the + 1 on both row pointers.
bool same_pixels(const timage& a, const timage& b) {
  if (a.rows != b.rows || a.cols != b.cols) return false;
  for (int i = 1; i <= a.rows; ++i)
    if (std::memcmp(a.pixels[i] + 1, b.pixels[i] + 1, a.cols) != 0) return false;
  return true;
}

}  // namespace

TEST(bmp_writer, lays_out_headers_ramp_and_padded_bottom_up_rows) {
  tscripted_messages user;
  timage image(2, 3);  // 3 columns: one padding byte a row
  image.pixels[1][1] = 10, image.pixels[1][2] = 20, image.pixels[1][3] = 30;
  image.pixels[2][1] = 40, image.pixels[2][2] = 50, image.pixels[2][3] = 60;
  const std::vector<std::uint8_t> b = encode_gray_bmp(image);
  // 54 header bytes, 256 palette entries of 4 bytes, then two rows of 3 pixels padded to 4. The
  // size must be asserted before the fixed offsets below are read.
  ASSERT_EQ(b.size(), 54u + 1024u + 8u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(le32(b, 2), b.size());   // file size
  EXPECT_EQ(le32(b, 6), 0u);         // reserved
  EXPECT_EQ(le32(b, 10), 1078u);     // pixel offset 54 + 1024
  EXPECT_EQ(le32(b, 14), 40u);       // header size
  EXPECT_EQ(le32(b, 18), 3u);        // width
  EXPECT_EQ(le32(b, 22), 2u);        // height: positive, bottom-up
  EXPECT_EQ(le16(b, 26), 1u);        // planes
  EXPECT_EQ(le16(b, 28), 8u);        // bits
  EXPECT_EQ(le32(b, 30), 0u);        // uncompressed
  EXPECT_EQ(le32(b, 34), 8u);        // image size
  EXPECT_EQ(le32(b, 46), 256u);      // colours used
  for (int i = 0; i < 256; ++i) {
    const std::size_t at = 54 + 4 * i;
    ASSERT_EQ(b[at], i);
    ASSERT_EQ(b[at + 1], i);
    ASSERT_EQ(b[at + 2], i);
    ASSERT_EQ(b[at + 3], 0);
  }
  // Rows are stored from the bottom up, so image row 2 (40, 50, 60) comes first, and each row ends
  // in one zero byte.
  const std::vector<std::uint8_t> rows(b.begin() + 1078, b.end());
  EXPECT_EQ(rows, (std::vector<std::uint8_t>{40, 50, 60, 0, 10, 20, 30, 0}));
}

TEST(bmp_writer, write_then_read_gives_the_same_levels) {
  tscripted_messages user;
  const std::string dir = temp_dir();
  // Pairs are rows, then columns. The widths 1, 7, 64 and 258 need 3, 1, 0 and 2 padding bytes,
  // and 258 also needs the second byte of the width field.
  for (const auto& size : {std::pair{1, 1}, std::pair{7, 13}, std::pair{13, 7}, std::pair{64, 64},
                           std::pair{5, 258}}) {
    SCOPED_TRACE(::testing::Message() << size.first << " x " << size.second);
    timage image(size.first, size.second);
    fill_distinct(image);
    // The same name serves every size, so each write must fully replace the file of the round
    // before.
    const std::string path = dir + "/round.bmp";
    ASSERT_EQ(write_gray_bmp(path.c_str(), image), 1);
    tbmp_file bmp;
    ASSERT_EQ(read_bmp_file(path.c_str(), bmp), 1);
    EXPECT_TRUE(has_gray_ramp(bmp));
    timage back;
    ASSERT_EQ(read_gray_levels_or_convert(path.c_str(), back), 1);
    EXPECT_TRUE(same_pixels(image, back));
  }
}

TEST(bmp_writer, rewriting_a_ramp_file_reproduces_it_byte_for_byte) {
  tscripted_messages user;
  // The hand-made ramp files were written with the same layout.
  for (const char* file : {"gradient_8x8_gray8.bmp", "odd_13x7_gray8.bmp", "spot_16x16_gray8.bmp"}) {
    SCOPED_TRACE(file);
    timage levels;
    ASSERT_EQ(read_gray_levels_or_convert(testdata_path(file).c_str(), levels), 1);
    const std::vector<std::uint8_t> original = file_bytes(testdata_path(file));
    std::vector<std::uint8_t> written = encode_gray_bmp(levels);
    // Equal sizes are required before the copy below, which writes into the new bytes at fixed
    // positions.
    ASSERT_EQ(written.size(), original.size());
    // Resolution fields (38..45) are whatever the maker chose.
    std::copy(original.begin() + 38, original.begin() + 46, written.begin() + 38);
    EXPECT_TRUE(written == original);
  }
}

TEST(bmp_writer, refuses_an_empty_image_and_an_unwritable_path) {
  {
    tscripted_messages user;
    user->expect("Write BMP", "The image is empty: nothing to write.");
    const timage empty;
    EXPECT_EQ(write_gray_bmp((temp_dir() + "/empty.bmp").c_str(), empty), 0);
    EXPECT_TRUE(encode_gray_bmp(empty).empty());
  }
  {
    // A block of its own gives this refusal a fresh message script, separate from the one for the
    // empty image.
    tscripted_messages user;
    user->expect("UTOFILE: open output binary stream");
    const timage image(2, 2);
    EXPECT_EQ(write_gray_bmp((temp_dir() + "/no/such/folder/x.bmp").c_str(), image), 0);
  }
}

// Every write to /dev/full fails for lack of space. The clean-up after a failed write must not
// delete a name that is a device rather than a regular file.
TEST(bmp_writer, writing_to_a_full_device_fails_and_leaves_the_device) {
  if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full";
  tscripted_messages user;
  user->expect("Write BMP", "Problem writing file /dev/full.");
  timage image(64, 64);
  image.init_image_struct(3);
  EXPECT_EQ(write_gray_bmp("/dev/full", image), 0);
  EXPECT_TRUE(std::ifstream("/dev/full")) << "the device must survive the failed write";
}

// A file-size cap makes the write fail part way, as a full disk would.
TEST(bmp_writer, a_failed_write_removes_the_partial_file) {
  const std::string path = temp_dir() + "/cut.bmp";
  const auto write_capped = [&path] {
    // Without this the signal for crossing the size limit would end the process; ignored, it lets
    // the write itself fail and the writer see the error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // The whole file would take 1078 + 64 x 64 = 5174 bytes, so the cap of 2000 falls inside the
    // pixel rows.
    limit.rlim_cur = limit.rlim_max = 2000;
    setrlimit(RLIMIT_FSIZE, &limit);
    ttest_answerer quiet;
    quiet.answer_all(IDOK);
    set_message_answerer(&quiet);
    timage image(64, 64);
    image.init_image_struct(3);
    const int result = write_gray_bmp(path.c_str(), image);
    const bool told = quiet.shown().size() == 1 &&
                      quiet.shown()[0].text == "Problem writing file " + path + ".";
    const bool gone = !std::ifstream(path);
    // The exit code is all the parent sees, so the three conditions are folded into it.
    std::_Exit(result == 0 && told && gone ? 0 : 1);
  };
  // The capped write runs in a child process, which keeps the size limit, the ignored signal and
  // the replaced answerer away from the other tests.
  EXPECT_EXIT(write_capped(), ::testing::ExitedWithCode(0), "");
}
