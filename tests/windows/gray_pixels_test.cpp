// The bulk gray path against put_gray_pixel, pixel by pixel: same place,
// same gray, for 256 and 16 levels and values above the top level.

#include "windows/gray_pixels.h"

#include <gtest/gtest.h>

#include "../platform/gdi_test_canvas.h"
#include "image/timage.h"
#include "plot/graph_window_struct.h"
#include "windows/logical_palette.h"

namespace {

// Fills an image with a pattern that reaches every level and beyond.
void fill(timage& image) {
  // Pixels are indexed from 1. Pixel (1,1) gets 37 + 11 = 48, already above the top level of a
  // 16-level image.
  for (int i = 1; i <= image.rows; ++i) {
    for (int j = 1; j <= image.cols; ++j) image.pixels[i][j] = static_cast<unsigned char>((i * 37 + j * 11) % 256);
  }
}

}  // namespace

// A value is first limited to levels - 1, then scaled to 0..255: with 16 levels, 20 becomes 15 and
// 15 * 16 = 240.
TEST(gray_pixels, palette_index_limits_and_scales) {
  EXPECT_EQ(gray_palette_index(15, 16), 240);
  EXPECT_EQ(gray_palette_index(20, 16), 240);
  EXPECT_EQ(gray_palette_index(7, 16), 112);
  EXPECT_EQ(gray_palette_index(255, 256), 255);
  EXPECT_EQ(gray_palette_index(0, 256), 0);
}

TEST(gray_pixels, bulk_copy_lands_where_and_as_put_gray_pixel_draws) {
  struct tcase {
    // No width is a multiple of four, and 100 levels do not divide 256 evenly.
    int rows, cols, levels;
  } cases[] = {{23, 17, 256}, {9, 30, 16}, {1, 1, 256}, {40, 3, 100}};
  const tlogical_palette gray = tlogical_palette::gray_ramp();
  for (const tcase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols << ", " << c.levels << " levels");
    timage image(c.rows, c.cols, c.levels);
    fill(image);
    // With the image at (5, 4), a blank margin stays on all four sides: 7 columns at the right, 5
    // rows below.
    const int width = c.cols + 12, height = c.rows + 9;

    tgdi_canvas reference(width, height);
    tgdi_object palette(CreatePalette(gray.get()));
    // Declared after the palette, so the guard is destroyed before the palette it selects.
    tpalette_guard select(reference.dc(), static_cast<HPALETTE>(palette.get()));
    graph_window_struct gw = make_graph_window_struct(nullptr);
    gw.hdc = reference.dc();
    // Left and top must equal the origin given to put_gray_image below.
    gw.plot_rect = RECT{5, 4, width, height};
    for (int i = 1; i <= image.rows; ++i) {
      for (int j = 1; j <= image.cols; ++j) {
        put_gray_pixel(&gw, i, j, gray_palette_index(image.pixels[i][j], image.gray_levels));
      }
    }

    tgdi_canvas bulk(width, height);
    ASSERT_TRUE(put_gray_image(bulk.dc(), 5, 4, image));
    // The margins are compared too, so a pixel drawn outside the image fails.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) ASSERT_EQ(bulk.at(x, y), reference.at(x, y)) << x << ", " << y;
    }
    // And it is the gray the levels say.
    EXPECT_EQ(bulk.at(5, 4), RGB(gray_palette_index(image.pixels[1][1], c.levels),
                                 gray_palette_index(image.pixels[1][1], c.levels),
                                 gray_palette_index(image.pixels[1][1], c.levels)));
  }
}

TEST(gray_pixels, an_empty_image_draws_nothing) {
  tgdi_canvas canvas(8, 8);
  timage empty;
  EXPECT_FALSE(put_gray_image(canvas.dc(), 0, 0, empty));
  EXPECT_TRUE(canvas.painted(RECT{0, 0, 8, 8}).empty());
}
