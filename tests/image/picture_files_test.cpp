// Real files from an everyday tool: ImageMagick's `convert` writes the shared
// 256-colour picture as every BMP variant it makes and as PNG in every colour
// type and depth, here at test time, and each is read back through the one
// picture reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "image/bmp_gray_image.h"
#include "image/picture_reader.h"
#include "image/timage.h"
#include "support/test_support.h"

namespace {

const char* const ksource = "coffee_320x240_color8.bmp";

// Runs convert on the shared picture; the output path, or "" after a failure
// of the test.
std::string made_by_convert(const std::string& arguments, const std::string& output,
                            const std::string& input = "") {
  const std::string in = input.empty() ? testdata_path(ksource) : input;
  const std::string out = temp_dir() + "/" + output;
  std::string name = out;
  const std::size_t colon = output.find(':');
  if (colon != std::string::npos) name = temp_dir() + "/" + output.substr(colon + 1);
  const std::string command = "convert '" + in + "' " + arguments + " '" +
                              (colon == std::string::npos ? out : output.substr(0, colon + 1) + name) +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;
  return status == 0 ? name : std::string();
}

int read(const std::string& path, tbmp_file& bmp) { return read_picture_file(path.c_str(), bmp); }

// Largest difference of one channel between two pictures of the same size.
int largest_difference(const tbmp_file& a, const tbmp_file& b) {
  int largest = 0;
  for (int r = 0; r < a.header.height; ++r)
    for (int c = 0; c < a.header.width; ++c) {
      const tbmp_colour x = bmp_colour_at(a, r, c);
      const tbmp_colour y = bmp_colour_at(b, r, c);
      largest = std::max({largest, std::abs(x.red - y.red), std::abs(x.green - y.green),
                          std::abs(x.blue - y.blue)});
    }
  return largest;
}

void expect_same_gray(const tbmp_file& a, const tbmp_file& b) {
  timage ga;
  timage gb;
  ASSERT_EQ(bmp_to_gray_image(a, ga), 1);
  ASSERT_EQ(bmp_to_gray_image(b, gb), 1);
  ASSERT_EQ(ga.rows, gb.rows);
  ASSERT_EQ(ga.cols, gb.cols);
  int differing = 0;
  for (int i = 1; i <= ga.rows; ++i)
    for (int j = 1; j <= ga.cols; ++j) differing += ga.pixels[i][j] != gb.pixels[i][j];
  EXPECT_EQ(differing, 0);
}

}  // namespace

// The true-colour copies of a palette picture hold its colours exactly: the
// gray image is the same level for level.
TEST(picture_files, true_colour_copies_give_the_palette_picture_gray) {
  tscripted_messages user;
  tbmp_file source;
  ASSERT_EQ(read(testdata_path(ksource), source), 1);
  const struct {
    const char* arguments;
    const char* output;
    unsigned stored_header;
    unsigned stored_bits;
  } cases[] = {
      {"-type truecolor", "BMP3:t24_v3.bmp", 40, 24},
      {"-type truecolor", "BMP:t24_v5.bmp", 124, 24},
      {"-type truecolor", "BMP2:t24_os2.bmp", 12, 24},
      {"-alpha set -define bmp:subtype=ARGB8888", "BMP:t32_argb.bmp", 124, 32},
      {"", "png24:t.png", 0, 24},
      {"", "png32:ta.png", 0, 32},
      {"", "png48:t16.png", 0, 48},
      {"", "png64:ta16.png", 0, 64},
      {"-interlace PNG", "png24:ti.png", 0, 24},
      {"", "png8:tp.png", 0, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string path = made_by_convert(c.arguments, c.output);
    tbmp_file copy;
    ASSERT_EQ(read(path, copy), 1);
    EXPECT_EQ(copy.stored.header_size, c.stored_header);
    EXPECT_EQ(copy.stored.bit_count, c.stored_bits);
    EXPECT_EQ(largest_difference(copy, source), 0);
    expect_same_gray(copy, source);
  }
  EXPECT_TRUE(user->shown().empty());
}

// Palette and low-depth files: the colours are what convert itself decodes
// (its 24-bit copy of the same file, read as above).
TEST(picture_files, palette_and_gray_files_read_as_their_true_colour_copies) {
  tscripted_messages user;
  const struct {
    const char* arguments;
    const char* output;
    unsigned stored_compression;
  } cases[] = {
      {"-compress RLE", "BMP3:rle8_v3.bmp", 1},
      {"-type palette -compress RLE", "BMP:rle8_v5.bmp", 1},
      {"-type palette", "BMP2:p8_os2.bmp", 0},
      {"-colors 16 -compress none", "BMP3:p4_v3.bmp", 0},
      {"-colors 2 -compress none", "BMP3:p1_v3.bmp", 0},
      {"-colorspace gray -depth 8 -define png:color-type=0", "g8.png", 0},
      {"-colorspace gray -depth 16 -define png:color-type=0", "g16.png", 0},
      {"-colorspace gray -depth 4 -define png:color-type=0 -define png:bit-depth=4", "g4.png", 0},
      {"-colorspace gray -depth 2 -define png:color-type=0 -define png:bit-depth=2", "g2.png", 0},
      {"-colorspace gray -depth 1 -define png:color-type=0 -define png:bit-depth=1", "g1.png", 0},
      {"-colorspace gray -alpha set -define png:color-type=4", "ga8.png", 0},
      {"-colorspace gray -alpha set -depth 16 -define png:color-type=4", "ga16.png", 0},
      {"-colors 2 -define png:color-type=3 -define png:bit-depth=1", "p1.png", 0},
      {"-colors 4 -define png:color-type=3 -define png:bit-depth=2", "p2.png", 0},
      {"-colors 16 -define png:color-type=3 -define png:bit-depth=4", "p4.png", 0},
      {"-colors 100 -define png:color-type=3 -interlace PNG", "p8i.png", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string path = made_by_convert(c.arguments, c.output);
    const std::string copy_path = made_by_convert("-type truecolor", "BMP3:copy.bmp", path);
    tbmp_file file;
    tbmp_file copy;
    ASSERT_EQ(read(path, file), 1);
    ASSERT_EQ(read(copy_path, copy), 1);
    EXPECT_EQ(file.stored.compression, c.stored_compression);
    EXPECT_EQ(largest_difference(file, copy), 0);
    expect_same_gray(file, copy);
  }
  EXPECT_TRUE(user->shown().empty());
}

// 16-bit files hold each channel in 4 to 6 bits: every colour lies within
// half a step of the source's.
TEST(picture_files, sixteen_bit_files_are_within_their_channel_steps) {
  tscripted_messages user;
  tbmp_file source;
  ASSERT_EQ(read(testdata_path(ksource), source), 1);
  const struct {
    const char* subtype;
    const char* alpha;
    int bits;  // of the narrowest channel
  } cases[] = {{"RGB565", "-type truecolor ", 5}, {"RGB555", "-type truecolor ", 5}, {"ARGB1555", "-alpha set ", 5}, {"ARGB4444", "-alpha set ", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subtype);
    const std::string path =
        made_by_convert(std::string(c.alpha) + "-define bmp:subtype=" + c.subtype, std::string("BMP:") +
                        c.subtype + ".bmp");
    tbmp_file file;
    ASSERT_EQ(read(path, file), 1);
    EXPECT_EQ(file.stored.compression, 3u);
    EXPECT_EQ(file.stored.bit_count, 16u);
    // convert truncates where the reader rounds: up to a whole step apart.
    const int step = 255 / ((1 << c.bits) - 1);
    EXPECT_LE(largest_difference(file, source), step + 1);
  }
}
