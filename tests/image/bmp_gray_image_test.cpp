/*
 * Checks how bitmaps become gray images, both by converting their colours and by taking the
 * indices of a gray ramp file directly as levels. Files from the test data directory, or records
 * built in memory, pass through the reader into a timage, whose pixels are copied to a plain grid
 * and compared with a formula. Conversion gives one less than the ramp level, except that 0 stays
 * 0, and this difference tells the two routes apart throughout. Other cases cover the ramp test
 * itself, missing pixels, unreadable files and very wide pictures.
 */
#include "image/bmp_gray_image.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/gray_ramp.h"
#include "bmp_test_bytes.h"
#include "support/test_support.h"

namespace {

using tgrid = std::vector<std::vector<int>>;

// timage counts rows and columns from 1, the grid from 0, hence the i - 1. An image with no rows
// gives an empty grid.
tgrid grid_of(const timage& image) {
  tgrid out(image.rows);
  for (int i = 1; i <= image.rows; ++i)
    for (int j = 1; j <= image.cols; ++j) out[i - 1].push_back(image.pixels[i][j]);
  return out;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. They receive
// row and column counted from 0, top row first.
tgrid grid(int rows, int cols, int (*value)(int r, int c)) {
  tgrid out(rows, std::vector<int>(cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) out[r][c] = value(r, c);
  return out;
}

// A failed read is recorded but does not stop the function, so callers may get an empty grid and
// must cope with it.
tgrid converted(const std::string& file) {
  timage image;
  EXPECT_EQ(read_gray_image(testdata_path(file).c_str(), image), 1) << file;
  return grid_of(image);
}

// Differs from converted() only for files whose table is the gray ramp: these keep their stored
// indices.
tgrid levels_or_converted(const std::string& file) {
  timage image;
  EXPECT_EQ(read_gray_levels_or_convert(testdata_path(file).c_str(), image), 1) << file;
  return grid_of(image);
}

// Gray of the 16 VGA colours, in table order.
constexpr int kvga_gray[16] = {0, 38, 75, 113, 14, 52, 89, 191, 127, 76, 150, 226, 28, 104, 178, 254};

}  // namespace

// The last gradient pixel has level 4 * 63 = 252 and converts to 251, the bright spot goes from
// 255 to 254, and level 0 stays 0.
TEST(bmp_gray_image, hand_made_files_give_their_exact_gray_values) {
  tscripted_messages user;
  EXPECT_EQ(converted("gradient_8x8_gray8.bmp"),
            grid(8, 8, [](int r, int c) { return 4 * (8 * r + c) == 0 ? 0 : 4 * (8 * r + c) - 1; }));
  EXPECT_EQ(converted("spot_16x16_gray8.bmp"),
            grid(16, 16, [](int r, int c) { return r == 3 && c == 10 ? 254 : 0; }));
  EXPECT_EQ(converted("flat_64x64_gray8.bmp"), grid(64, 64, [](int, int) { return 127; }));
  EXPECT_EQ(converted("odd_13x7_gray8.bmp"),
            grid(7, 13, [](int r, int c) { return 16 * r + c == 0 ? 0 : 16 * r + c - 1; }));
  // r + c runs from 0 to 18 in a 13 x 7 picture, so all 16 table entries are used.
  EXPECT_EQ(converted("odd_13x7_color4.bmp"),
            grid(7, 13, [](int r, int c) { return kvga_gray[(r + c) % 16]; }));
  EXPECT_EQ(converted("odd_13x7_bw1.bmp"),
            grid(7, 13, [](int r, int c) { return (r + c) % 2 ? 254 : 0; }));
}

TEST(bmp_gray_image, distinct_gray_values_match_the_test_image_notes) {
  tscripted_messages user;
  const auto distinct = [](const tgrid& g) {
    std::set<int> values;
    for (const auto& row : g) values.insert(row.begin(), row.end());
    return values;
  };
  // The largest value, or -1 when nothing was read (a missing file has failed already).
  const auto largest = [](const std::set<int>& values) { return values.empty() ? -1 : *values.rbegin(); };
  EXPECT_EQ(distinct(converted("gradient_8x8_gray8.bmp")).size(), 64u);
  EXPECT_EQ(largest(distinct(converted("gradient_8x8_gray8.bmp"))), 251);
  // The 91 pixels hold 91 different levels, but 0 and 1 both convert to 0, which leaves 90 values.
  // The highest level is 16 * 6 + 12 = 108, converted to 107. The gradient has no level 1 and so
  // keeps all its 64 values apart.
  EXPECT_EQ(distinct(converted("odd_13x7_gray8.bmp")).size(), 90u);
  EXPECT_EQ(largest(distinct(converted("odd_13x7_gray8.bmp"))), 107);
  EXPECT_EQ(distinct(converted("odd_13x7_color4.bmp")),
            (std::set<int>{0, 14, 28, 38, 52, 75, 76, 89, 104, 113, 127, 150, 178, 191, 226, 254}));
}

TEST(bmp_gray_image, every_shared_image_converts_at_its_size) {
  const struct {
    const char* file;
    // Rows come first here, although the file names give width first: coffee_320x240 has 240 rows
    // and 320 columns.
    int rows, cols;
  } images[] = {
      {"chelsea_256_gray8.bmp", 256, 256},     {"camera_512_gray8.bmp", 512, 512},
      {"astronaut_512_color8.bmp", 512, 512},  {"logo_256_color4.bmp", 256, 256},
      {"horse_512_bw1.bmp", 512, 512},         {"coffee_320x240_color8.bmp", 240, 320},
  };
  for (const auto& image : images) {
    SCOPED_TRACE(image.file);
    tscripted_messages user;
    timage gray;
    ASSERT_EQ(read_gray_image(testdata_path(image.file).c_str(), gray), 1);
    EXPECT_EQ(gray.rows, image.rows);
    EXPECT_EQ(gray.cols, image.cols);
    EXPECT_EQ(gray.gray_levels, 256);
  }
}

TEST(bmp_gray_image, gray_ramp_files_are_read_as_their_levels) {
  tscripted_messages user;
  // The same files as in the conversion test, now without the step down by one.
  EXPECT_EQ(levels_or_converted("gradient_8x8_gray8.bmp"),
            grid(8, 8, [](int r, int c) { return 4 * (8 * r + c); }));
  EXPECT_EQ(levels_or_converted("odd_13x7_gray8.bmp"),
            grid(7, 13, [](int r, int c) { return 16 * r + c; }));
  EXPECT_EQ(levels_or_converted("spot_16x16_gray8.bmp"),
            grid(16, 16, [](int r, int c) { return r == 3 && c == 10 ? 255 : 0; }));
  // Two-colour and colour tables are not the ramp: converted.
  EXPECT_EQ(levels_or_converted("odd_13x7_bw1.bmp"),
            grid(7, 13, [](int r, int c) { return (r + c) % 2 ? 254 : 0; }));
  EXPECT_EQ(levels_or_converted("odd_13x7_color4.bmp"),
            grid(7, 13, [](int r, int c) { return kvga_gray[(r + c) % 16]; }));
  // The real gray pictures carry the ramp too.
  for (const char* file : {"camera_512_gray8.bmp", "chelsea_256_gray8.bmp"}) {
    tbmp_file bmp;
    ASSERT_EQ(read_bmp_file(testdata_path(file).c_str(), bmp), 1);
    EXPECT_TRUE(has_gray_ramp(bmp)) << file;
  }
}

// Starts from a record that passes, then spoils one property at a time. The table is restored in
// between, so each refusal has a single cause.
TEST(bmp_gray_image, ramp_detection_needs_the_exact_table) {
  tbmp_file bmp;
  bmp.header.bit_count = 8;
  bmp.colour_table = gray_ramp_table();
  EXPECT_TRUE(has_gray_ramp(bmp));
  bmp.colour_table[200].reserved = 9;  // not a colour
  EXPECT_TRUE(has_gray_ramp(bmp));
  // The changed reserved byte is still in place but was just accepted, so the refusal comes from
  // green alone.
  bmp.colour_table[200].green = 201;
  EXPECT_FALSE(has_gray_ramp(bmp));
  bmp.colour_table = gray_ramp_table();
  bmp.colour_table.pop_back();
  EXPECT_FALSE(has_gray_ramp(bmp));
  bmp.colour_table = gray_ramp_table();
  // The table is complete again; the bit count by itself must rule the ramp out.
  bmp.header.bit_count = 4;
  EXPECT_FALSE(has_gray_ramp(bmp));
}

TEST(bmp_gray_image, keeps_the_image_levels_and_shows_indices_past_the_table_black) {
  tscripted_messages user;
  tbmp_fields f;
  f.width = 3;
  f.height = 1;
  f.bit_count = 8;
  f.colours_used = 2;
  // Two entries, white and middle gray, though 8-bit pixels can index 256. The pixel with index
  // 200 therefore has no colour. The fourth pixel byte only pads the row to four bytes.
  f.table = {255, 255, 255, 0, 128, 128, 128, 0};
  f.pixels = {0, 1, 200, 0};
  const std::vector<std::uint8_t> bytes = bmp_bytes(f);
  tbmp_file bmp;
  ASSERT_EQ(parse_bmp(bytes.data(), bytes.size(), bmp), 1);
  timage full;
  ASSERT_EQ(bmp_to_gray_image(bmp, full), 1);
  EXPECT_EQ(grid_of(full), (tgrid{{254, 127, 0}}));
  // The number of levels is set on the image before the call and sets the scale: white becomes 15
  // instead of 254, middle gray 7 instead of 127.
  timage sixteen(16);
  ASSERT_EQ(bmp_to_gray_image(bmp, sixteen), 1);
  EXPECT_EQ(sixteen.gray_levels, 16);
  EXPECT_EQ(grid_of(sixteen), (tgrid{{15, 7, 0}}));
}

TEST(bmp_gray_image, refuses_a_record_without_its_pixels) {
  tscripted_messages user;
  user->expect("Read BMP", "Bitmap data incomplete: no gray image made");
  // The header promises 4 x 4 pixels but pixel_data is empty, so the converter has to compare the
  // two before it reads a row.
  tbmp_file bmp;
  bmp.header.width = 4;
  bmp.header.height = 4;
  bmp.header.bit_count = 8;
  timage image(2, 2);
  EXPECT_EQ(bmp_to_gray_image(bmp, image), 0);
}

TEST(bmp_gray_image, unreadable_file_gives_no_image) {
  tscripted_messages user;
  // Only the title is given, so the wording of the message is left open.
  user->expect("Open File");
  timage image;
  EXPECT_EQ(read_gray_levels_or_convert((temp_dir() + "/none.bmp").c_str(), image), 0);
  EXPECT_EQ(image.rows, 0);
}

// A strip wider than any float matrix row is still a picture: it is read and
// converted (kor gray, the image window); only the pipelines turn it down.
TEST(bmp_gray_image, a_picture_wider_than_a_matrix_is_read_whole) {
  tscripted_messages user;
  tbmp_fields f;
  f.width = 70000;
  f.height = 2;
  f.table = {0, 0, 0, 0, 255, 255, 255, 0};
  // Rows are padded to whole 32-bit words: 70031 / 32 is 2188, times 4 gives 8752 bytes.
  const std::size_t row_bytes = ((70000 + 31) / 32) * 4;
  f.pixels.assign(2 * row_bytes, 0);
  // Rows are stored bottom first, so the second one is the top. Byte 8749 holds pixels 69992 to
  // 69999, and its lowest bit is the rightmost of them.
  f.pixels[row_bytes + 8749] = 0x01;  // top row, pixel 69999: white
  f.pixels[0] = 0x80;                 // bottom row, pixel 0: white
  const std::vector<std::uint8_t> bytes = bmp_bytes(f);
  tbmp_file bmp;
  ASSERT_EQ(parse_bmp(bytes.data(), bytes.size(), bmp), 1);
  timage image;
  ASSERT_EQ(bmp_to_gray_image(bmp, image), 1);
  ASSERT_EQ(image.rows, 2);
  ASSERT_EQ(image.cols, 70000);
  // Pixel 69999 counted from 0 is column 70000 in the image. The four corners together catch
  // swapped rows, mirrored bits and a width cut to 16 bits.
  EXPECT_EQ(image.pixels[1][70000], 254);
  EXPECT_EQ(image.pixels[1][1], 0);
  EXPECT_EQ(image.pixels[2][1], 254);
  EXPECT_EQ(image.pixels[2][70000], 0);
  EXPECT_TRUE(user->shown().empty());
}
