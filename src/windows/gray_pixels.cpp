/*
 * Paints gray images either a pixel at a time with a palette pen or in one transfer from a bitmap
 * built in memory. Both routes rest on the same gray scale, which gray_palette_index computes. The
 * whole-image call is the partial one with full dimensions, so its checks cover both.
 */
#include "windows/gray_pixels.h"

#include <cstddef>
#include <vector>

#include "image/timage.h"
#include "platform/gdi_guard.h"
#include "plot/graph_primitives.h"
#include "plot/graph_window_struct.h"

void put_gray_pixel(graph_window_struct* gw, int row, int col, int gray) {
  tgdi_object pen(CreatePen(PS_SOLID, 1, PALETTEINDEX(static_cast<WORD>(gray))));
  tselect_guard select(gw->hdc, pen.get());
  const int x = gw->plot_rect.left + col - 1;
  const int y = gw->plot_rect.top + row - 1;
  // GDI leaves out a line's end point, so the diagonal step colours just (x, y).
  line(gw, x, y, x + 1, y + 1);
}

int gray_palette_index(int value, int gray_levels) {
  // For 64 levels the scale is 4, so value 70 is cut to 63 and gives 252. gray_levels must not be
  // zero.
  const int scale = 256 / gray_levels;
  if (value > gray_levels - 1) value = gray_levels - 1;
  return value * scale;
}

BOOL put_gray_image(HDC dc, int x, int y, const timage& image) {
  return put_gray_image_part(dc, x, y, image, image.rows, image.cols);
}

BOOL put_gray_image_part(HDC dc, int x, int y, const timage& whole, int rows, int cols) {
  if (whole.rows <= 0 || whole.cols <= 0 || whole.gray_levels <= 0) return FALSE;
  if (rows <= 0 || cols <= 0 || rows > whole.rows || cols > whole.cols) return FALSE;
  // An 8-bit top-down device-independent bitmap whose colour table is the
  // gray ramp and whose indices are the palette indices put_gray_pixel uses.
  const std::size_t stride = (static_cast<std::size_t>(cols) + 3) / 4 * 4;
  // Each bitmap row takes a multiple of four bytes: 5 columns give a stride of 8, the last three
  // bytes staying zero.
  std::vector<unsigned char> bits(stride * static_cast<std::size_t>(rows), 0);
  unsigned char index_of[256];
  // Mapping the 256 possible values once saves a division for every pixel.
  for (int v = 0; v < 256; ++v) index_of[v] = static_cast<unsigned char>(gray_palette_index(v, whole.gray_levels));
  for (int i = 1; i <= rows; ++i) {
    // Image rows and columns count from 1, so the + 1 skips column 0; the output counts from 0.
    const unsigned char* in = whole.pixels[i] + 1;
    unsigned char* out = bits.data() + stride * static_cast<std::size_t>(i - 1);
    for (int j = 0; j < cols; ++j) out[j] = index_of[in[j]];
  }
  // BITMAPINFO declares a single colour entry, so the record is laid out in a byte buffer with
  // room for 256.
  std::vector<unsigned char> info_bytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(info_bytes.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = cols;
  // A negative height marks the rows as stored top to bottom.
  info->bmiHeader.biHeight = -rows;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 8;
  info->bmiHeader.biCompression = BI_RGB;
  info->bmiHeader.biSizeImage = static_cast<DWORD>(bits.size());
  info->bmiHeader.biClrUsed = 256;
  auto* table = reinterpret_cast<RGBQUAD*>(info_bytes.data() + sizeof(BITMAPINFOHEADER));
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(i);
    table[i] = RGBQUAD{level, level, level, 0};
  }
  return SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(cols), static_cast<DWORD>(rows), 0, 0, 0,
                           static_cast<UINT>(rows), bits.data(), info, DIB_RGB_COLORS) != 0
             ? TRUE
             : FALSE;
}
