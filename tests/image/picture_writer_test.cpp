// Saving pictures as seen: the format follows the name; gray pictures become
// the 8-bit image of their levels, colour ones 24-bit, in BMP and PNG alike;
// every file reads back pixel for pixel through the program's own readers.

#include "image/picture_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/gray_ramp.h"
#include "image/png_reader.h"
#include "image/rgb_picture.h"

namespace {

// Red wraps at 256 and gray pictures repeat it in all three channels. Colour pictures differ
// between channels from the first pixel on, (0, 200, 7), so even the 1 x 1 picture cannot pass for
// gray. The allocation is checked with EXPECT because ASSERT cannot be used in a function that
// returns a value.
trgb_picture make_picture(int width, int height, bool gray) {
  trgb_picture picture;
  EXPECT_TRUE(picture.allocate(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = picture.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
      p[1] = gray ? p[0] : static_cast<std::uint8_t>(x * 5 + 200);
      p[2] = gray ? p[0] : static_cast<std::uint8_t>(y * 13 + 7);
    }
  }
  return picture;
}

int parse(const std::vector<std::uint8_t>& bytes, tpicture_format format, tbmp_file& bmp) {
  return format == tpicture_format::png ? parse_png(bytes.data(), bytes.size(), bmp)
                                        : parse_bmp(bytes.data(), bytes.size(), bmp);
}

}  // namespace

// Only a final ".png", in upper or lower case, selects PNG; everything else falls back to BMP.
// That includes "png" without a dot, "a.png.bmp", where the last ending decides, and the empty
// name.
TEST(picture_writer, format_follows_the_name) {
  const struct {
    const char* name;
    tpicture_format format;
  } cases[] = {
      {"a.png", tpicture_format::png},   {"/tmp/A.PNG", tpicture_format::png}, {"x.Png", tpicture_format::png},
      {"a.bmp", tpicture_format::bmp},   {"png", tpicture_format::bmp},        {"a.png.bmp", tpicture_format::bmp},
      {"a.pngx", tpicture_format::bmp},  {"", tpicture_format::bmp},
  };
  for (const auto& c : cases) EXPECT_EQ(picture_format_of_name(c.name), c.format) << c.name;
}

TEST(picture_writer, pictures_read_back_pixel_for_pixel_in_the_depth_they_need) {
  // Widths 1, 3, 5 and 13 give every row padding a BMP can have.
  for (tpicture_format format : {tpicture_format::bmp, tpicture_format::png}) {
    for (bool gray : {true, false}) {
      for (auto [width, height] : {std::pair{1, 1}, {3, 2}, {5, 7}, {13, 7}, {64, 3}}) {
        SCOPED_TRACE(::testing::Message() << (format == tpicture_format::png ? "png " : "bmp ")
                                          << (gray ? "gray " : "colour ") << width << " x " << height);
        const trgb_picture picture = make_picture(width, height, gray);
        // No depth is passed in: the encoder has to find out from the picture whether 8 bits are
        // enough.
        const std::vector<std::uint8_t> bytes = encode_picture_file(picture, format);
        tbmp_file bmp;
        ASSERT_EQ(parse(bytes, format, bmp), 1);
        EXPECT_EQ(bmp.stored.format, format);
        EXPECT_EQ(bmp.stored.bit_count, gray ? 8u : 24u);
        if (gray) {
          EXPECT_TRUE(has_gray_ramp(bmp));
        }
        ASSERT_EQ(bmp.header.width, width);
        ASSERT_EQ(bmp.header.height, height);
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            // The two accessors take their arguments in opposite order: row then column here, x
            // then y for the picture. Both count rows from the top.
            const tbmp_colour c = bmp_colour_at(bmp, y, x);
            const std::uint8_t* p = picture.at(x, y);
            ASSERT_TRUE(c.red == p[0] && c.green == p[1] && c.blue == p[2]) << x << ", " << y;
            if (gray) {
              // Equal colours alone would also hold for a shuffled palette, so the stored index is
              // compared with the level as well.
              ASSERT_EQ(bmp_index_in_row(bmp_row_from_top(bmp, y), 8, x), p[0]) << "the index is the level";
            }
          }
        }
      }
    }
  }
}

TEST(picture_writer, gray_images_show_as_the_windows_draw_them_and_empty_pictures_give_no_file) {
  // With 16 levels each step is 256 / 16 = 16 wide, so level 15 shows as 15 x 16 = 240, not 255.
  // Level 20 is cut to 15 first and gives the same 240. Image pixel (1, 1) becomes picture
  // position (0, 0).
  timage image(1, 3, 16);
  image.pixels[1][1] = 0;
  image.pixels[1][2] = 15;
  image.pixels[1][3] = 20;  // limited to the top level
  trgb_picture picture;
  ASSERT_TRUE(rgb_picture_of_gray(image, picture));
  EXPECT_TRUE(picture.is_gray());
  EXPECT_EQ(picture.at(0, 0)[0], 0);
  EXPECT_EQ(picture.at(1, 0)[0], 240);
  EXPECT_EQ(picture.at(2, 0)[0], 240);

  EXPECT_TRUE(encode_picture_file(trgb_picture{}, tpicture_format::bmp).empty());
  EXPECT_TRUE(encode_picture_file(trgb_picture{}, tpicture_format::png).empty());
  trgb_picture none;
  // A negative width is refused with false, and the picture stays empty.
  EXPECT_FALSE(none.allocate(-1, 4));
  EXPECT_TRUE(none.empty());
}
