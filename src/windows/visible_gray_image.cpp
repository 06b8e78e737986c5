/*
 * Limits the drawing of a gray image, and the clearing around it, to what the client area can
 * show.
 */
#include "windows/visible_gray_image.h"

#include <algorithm>
#include <cstring>

#include "image/timage.h"
#include "platform/win_gdi.h"
#include "plot/graph_window_struct.h"
#include "windows/gray_pixels.h"

BOOL put_visible_gray_image(HDC dc, int x, int y, const timage& image, const RECT& client) {
  // With x = 100 and client.right = 400, an image 512 columns wide is cut to 300. An origin beyond
  // the edge gives zero or less, which the next test ends as a success.
  const int cols = std::min(image.cols, static_cast<int>(client.right) - x);
  const int rows = std::min(image.rows, static_cast<int>(client.bottom) - y);
  if (rows <= 0 || cols <= 0) return TRUE;
  if (rows == image.rows && cols == image.cols) return put_gray_image(dc, x, y, image);
  timage part(rows, cols, image.gray_levels);
  // A part without rows means its allocation failed.
  if (part.rows == 0) return FALSE;
  // Rows and columns of a timage count from 1, hence the + 1 on both sides.
  for (int i = 1; i <= rows; ++i) std::memcpy(part.pixels[i] + 1, image.pixels[i] + 1, static_cast<std::size_t>(cols));
  return put_gray_image(dc, x, y, part);
}

void clear_around_picture(graph_window_struct* gw, int cols, int rows) {
  const RECT& c = gw->client_rect;
  const LONG left = std::max(c.left, std::min(c.right, gw->plot_rect.left));
  const LONG top = std::max(c.top, std::min(c.bottom, gw->plot_rect.top));
  // The clamps keep left <= right inside the client area. For a client 0 to 400 wide, a picture
  // 512 wide at 150 gives right = 400, so the band to its right is empty and skipped.
  const LONG right = std::max(left, std::min(c.right, gw->plot_rect.left + cols));
  const LONG bottom = std::max(top, std::min(c.bottom, gw->plot_rect.top + rows));
  const RECT bands[4] = {
      {c.left, c.top, c.right, top},        // above the picture
      {c.left, bottom, c.right, c.bottom},  // below it
      {c.left, top, left, bottom},          // left of it
      {right, top, c.right, bottom},        // right of it
  };
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top) FillRect(gw->hdc, &band, white);
}
