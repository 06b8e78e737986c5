/*
 * Copies a bitmap's pixels into a picture through whichever device context can reach it, a fresh
 * memory context first and the caller's holder second. The result is all or nothing: the picture
 * is emptied at the start and again after a failed read.
 */
#include "windows/bitmap_picture.h"

#include "platform/gdi_guard.h"

namespace {

bool read_through(HDC dc, int width, int height, trgb_picture& picture) {
  if (!picture.allocate(width, height)) return false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      if (c == CLR_INVALID) return false;
      std::uint8_t* p = picture.at(x, y);
      p[0] = GetRValue(c);
      p[1] = GetGValue(c);
      p[2] = GetBValue(c);
    }
  }
  return true;
}

}  // namespace

bool read_bitmap_picture(HBITMAP bitmap, HDC holder, trgb_picture& picture) {
  picture = trgb_picture{};
  if (bitmap == nullptr) return false;
  BITMAP info{};
  if (GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
  HDC memory = CreateCompatibleDC(nullptr);
  if (memory == nullptr) return false;
  bool read = false;
  {
    // The inner block ends the selection before DeleteDC destroys the context.
    tselect_guard select(memory, bitmap);
    if (select.selected()) read = read_through(memory, info.bmWidth, info.bmHeight, picture);
    else if (holder != nullptr) read = read_through(holder, info.bmWidth, info.bmHeight, picture);
  }
  DeleteDC(memory);
  // One unreadable pixel stops the copy midway, so the partial picture is dropped.
  if (!read) picture = trgb_picture{};
  return read;
}
