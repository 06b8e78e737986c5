// Drawing only what the window shows: the same pixels inside the client area
// as clearing it all and drawing the whole picture, for pictures that fit,
// reach past the right or bottom edge or past both, or start outside it.

#include "windows/visible_gray_image.h"

#include <gtest/gtest.h>

#include "image/timage.h"
#include "platform/win_gdi.h"
#include "plot/graph_primitives.h"
#include "plot/graph_window_struct.h"
#include "windows/gray_pixels.h"

namespace {

struct tcase {
  int client_width, client_height, left, top, cols, rows;
};

// A memory context with a bitmap, black to begin with (what the last
// drawing left).
class tcanvas {
 public:
  tcanvas(int width, int height)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)),
        previous_(SelectObject(dc_, bitmap_)) {
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  ~tcanvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  tcanvas(const tcanvas&) = delete;
  tcanvas& operator=(const tcanvas&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

}  // namespace

TEST(visible_gray_image, same_pixels_as_clearing_and_drawing_the_whole_picture) {
  const tcase cases[] = {
      {120, 90, 20, 10, 40, 30},    // fits
      {120, 90, 20, 10, 150, 30},   // past the right edge
      {120, 90, 20, 10, 40, 120},   // past the bottom
      {120, 90, 20, 10, 300, 200},  // past both
      {120, 90, 130, 95, 10, 10},   // starts outside
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows) + " at " + std::to_string(c.left));
    timage picture(c.rows, c.cols, 256);
    for (int i = 1; i <= c.rows; ++i)
      for (int j = 1; j <= c.cols; ++j) picture.pixels[i][j] = static_cast<unsigned char>((i * 31 + j * 17) % 256);
    tcanvas reference(c.client_width, c.client_height);
    tcanvas visible(c.client_width, c.client_height);
    graph_window_struct gw{};
    gw.client_rect = RECT{0, 0, c.client_width, c.client_height};
    gw.plot_rect = RECT{c.left, c.top, c.client_width - 5, c.client_height - 5};
    gw.hdc = reference.dc();
    clear_window(&gw);
    put_gray_image(reference.dc(), c.left, c.top, picture);
    gw.hdc = visible.dc();
    clear_around_picture(&gw, c.cols, c.rows);
    ASSERT_TRUE(put_visible_gray_image(visible.dc(), c.left, c.top, picture, gw.client_rect));
    for (int y = 0; y < c.client_height; ++y)
      for (int x = 0; x < c.client_width; ++x)
        ASSERT_EQ(GetPixel(visible.dc(), x, y), GetPixel(reference.dc(), x, y)) << x << ", " << y;
  }
}
