#pragma once
// A memory context with a white bitmap selected, for drawing tests.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"
#include "support/test_support.h"

class tgdi_canvas {
 public:
  tgdi_canvas(int width, int height)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
    previous_ = SelectObject(dc_, bitmap_.get());
  }
  ~tgdi_canvas() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  tgdi_canvas(const tgdi_canvas&) = delete;
  tgdi_canvas& operator=(const tgdi_canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_.get(); }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

  // The pixels of a rectangle of the picture that are not `background`.
  std::vector<POINT> painted(const RECT& area, COLORREF background = RGB(255, 255, 255)) const {
    std::vector<POINT> points;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (at(x, y) != background) points.push_back(POINT{x, y});
      }
    }
    return points;
  }
  // The smallest rectangle around every pixel that is not `background`; empty when none.
  RECT ink_box(COLORREF background = RGB(255, 255, 255)) const {
    BITMAP info{};
    GetObject(bitmap_.get(), sizeof info, &info);
    RECT box{info.bmWidth, info.bmHeight, 0, 0};
    for (const POINT& p : painted(RECT{0, 0, info.bmWidth, info.bmHeight}, background)) {
      box.left = std::min<LONG>(box.left, p.x);
      box.top = std::min<LONG>(box.top, p.y);
      box.right = std::max<LONG>(box.right, p.x + 1);
      box.bottom = std::max<LONG>(box.bottom, p.y + 1);
    }
    if (box.right <= box.left) return RECT{0, 0, 0, 0};
    return box;
  }

 private:
  HDC dc_;
  tgdi_object bitmap_;
  HGDIOBJ previous_ = nullptr;
};

// Where a test leaves a picture for people to look at: $KOR_TEST_PICTURES, or
// the test's temporary folder.
inline std::string picture_path(const std::string& name) {
  const char* folder = std::getenv("KOR_TEST_PICTURES");
  return (folder != nullptr && *folder != '\0' ? std::string(folder) : temp_dir()) + "/" + name;
}
