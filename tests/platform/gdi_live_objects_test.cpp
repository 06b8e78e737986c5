/*
 * Checks the counts reported by live_objects() and the failures that fail_next_call() plants. A
 * table pairs each function name with a call that works on a tscene, and one test runs every entry
 * with and without a planted failure. Counts are compared with an earlier snapshot instead of
 * fixed numbers, since other objects may already be alive. For that to work, an entry must release
 * whatever it made when its call fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

// Found by argument lookup, so in the namespace of tlive_objects.
static bool operator==(const tlive_objects& a, const tlive_objects& b) {
  return a.gdi_objects == b.gdi_objects && a.device_contexts == b.device_contexts && a.windows == b.windows;
}
// GoogleTest calls this to print both sides of a failed comparison, which would otherwise show as
// raw bytes.
static void PrintTo(const tlive_objects& live, std::ostream* out) {
  *out << live.gdi_objects << " GDI objects, " << live.device_contexts << " contexts, " << live.windows << " windows";
}

namespace {

HWND make_window() {
  // A class name can be registered only once, so later calls skip that step. If registration fails
  // the flag stays false and the next call tries again.
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "LiveObjectsTest";
    registered = RegisterClass(&wc) != 0;
  }
  return CreateWindow("LiveObjectsTest", "live", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr, nullptr, nullptr,
                      nullptr);
}

// A window, a memory context with a bitmap, a palette: what the injectable calls work on.
struct tscene {
  // Members are initialised in the order they are declared, and these depend on it: the window
  // gives the window context, which the memory context and the bitmap are made from.
  HWND window = make_window();
  HDC window_dc = GetDC(window);
  HDC memory = CreateCompatibleDC(window_dc);
  HBITMAP bitmap = CreateCompatibleBitmap(window_dc, 16, 16);
  HPALETTE palette = nullptr;
  std::vector<HGDIOBJ> made;

  tscene() {
    LOGPALETTE log{0x300, 1, {{1, 2, 3, 0}}};
    palette = CreatePalette(&log);
    SelectObject(memory, bitmap);
  }
  ~tscene() {
    // The memory context goes first, so the bitmap and any palette or pen selected into it are
    // free when they are deleted. The window context is released before its window is destroyed.
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(palette);
    for (HGDIOBJ o : made) DeleteObject(o);
    ReleaseDC(window, window_dc);
    DestroyWindow(window);
  }
  // Keeps a created object for deletion; true when there was one.
  bool keep(HGDIOBJ o) {
    // Null is not stored, so a failed creation adds nothing to delete.
    if (o != nullptr) made.push_back(o);
    return o != nullptr;
  }
};

// One successful-looking call per injectable function: true when it succeeded.
using tcall = std::function<bool(tscene&)>;
// The name is handed to fail_next_call(), which throws for names it does not know. The call must
// reach the named function exactly once, or the sequence of passes and failures in the test
// shifts.
struct tinjectable {
  const char* name;
  tcall call;
};

std::vector<tinjectable> injectables() {
  // Rows of a DIB are padded to four bytes, so even a single 8-bit pixel needs four. The data is
  // static so that the lambdas can use it without a capture after this function has returned.
  static const unsigned char pixel[4] = {7, 0, 0, 0};
  static const BITMAPINFO one_pixel = [] {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8;
    // Zero would mean a full table of 256 colours at 8 bits, while BITMAPINFO has room for one.
    info.bmiHeader.biClrUsed = 1;
    return info;
  }();
  return {
      {"GetDC", [](tscene& s) { HDC dc = GetDC(s.window); return dc != nullptr && ReleaseDC(s.window, dc) == 1; }},
      {"BeginPaint",
       [](tscene& s) {
         // Zeroed because EndPaint() is called even when BeginPaint() failed and may not have
         // filled it in.
         PAINTSTRUCT ps{};
         bool ok = BeginPaint(s.window, &ps) != nullptr;
         EndPaint(s.window, &ps);
         return ok;
       }},
      {"CreateCompatibleDC",
       [](tscene& s) {
         HDC dc = CreateCompatibleDC(s.window_dc);
         return dc != nullptr && DeleteDC(dc);
       }},
      {"CreateCompatibleBitmap", [](tscene& s) { return s.keep(CreateCompatibleBitmap(s.window_dc, 4, 4)); }},
      {"CreateDIBitmap",
       [](tscene& s) {
         return s.keep(CreateDIBitmap(s.window_dc, &one_pixel.bmiHeader, CBM_INIT, pixel, &one_pixel, DIB_RGB_COLORS));
       }},
      {"CreatePalette",
       [](tscene& s) {
         LOGPALETTE log{0x300, 1, {{1, 2, 3, 0}}};
         return s.keep(CreatePalette(&log));
       }},
      {"CreatePen", [](tscene& s) { return s.keep(CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); }},
      {"CreateSolidBrush", [](tscene& s) { return s.keep(CreateSolidBrush(RGB(1, 2, 3))); }},
      {"CreateFont",
       [](tscene& s) {
         // The failure is planted under the name CreateFont, although the call made here is
         // CreateFontIndirect().
         LOGFONT lf{};
         lf.lfHeight = -12;
         return s.keep(CreateFontIndirect(&lf));
       }},
      {"SelectObject", [](tscene& s) { return SelectObject(s.memory, GetStockObject(WHITE_PEN)) != nullptr; }},
      {"SelectPalette", [](tscene& s) { return SelectPalette(s.memory, s.palette, FALSE) != nullptr; }},
      {"StretchBlt",
       [](tscene& s) { return StretchBlt(s.memory, 0, 0, 8, 8, s.window_dc, 0, 0, 4, 4, SRCCOPY) != FALSE; }},
      {"BitBlt", [](tscene& s) { return BitBlt(s.memory, 0, 0, 8, 8, s.window_dc, 0, 0, SRCCOPY) != FALSE; }},
      {"SetDIBitsToDevice",
       [](tscene& s) {
         return SetDIBitsToDevice(s.memory, 0, 0, 1, 1, 0, 0, 0, 1, pixel, &one_pixel, DIB_RGB_COLORS) == 1;
       }},
      {"StretchDIBits",
       [](tscene& s) {
         return StretchDIBits(s.memory, 0, 0, 3, 3, 0, 0, 1, 1, pixel, &one_pixel, DIB_RGB_COLORS, SRCCOPY) == 1;
       }},
      {"OpenClipboard", [](tscene& s) { return OpenClipboard(s.window) != FALSE && CloseClipboard() != FALSE; }},
      {"SetClipboardData",
       [](tscene& s) {
         if (!OpenClipboard(s.window)) return false;
         // The clipboard owns the bitmap once it took it.
         HBITMAP b = CreateCompatibleBitmap(s.window_dc, 2, 2);
         // If the clipboard refused the bitmap it still belongs to this function and is deleted
         // here, or the count after the planted failure would be one too high. If it was accepted,
         // emptying the clipboard disposes of it.
         bool ok = SetClipboardData(CF_BITMAP, b) != nullptr;
         if (!ok) DeleteObject(b);
         EmptyClipboard();
         CloseClipboard();
         return ok;
       }},
  };
}

}  // namespace

TEST(live_objects, count_what_is_made_and_forget_what_is_let_go) {
  const tlive_objects before = live_objects();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  GetStockObject(BLACK_PEN);  // stock objects are never counted
  EXPECT_EQ(live_objects().gdi_objects, before.gdi_objects + 2);
  HWND window = make_window();
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  const tlive_objects during = live_objects();
  EXPECT_EQ(during.windows, before.windows + 1);
  // A context from GetDC() and one from CreateCompatibleDC() each count as one.
  EXPECT_EQ(during.device_contexts, before.device_contexts + 2);
  // A deleted pen still selected somewhere is no longer a live handle.
  SelectObject(memory, pen);
  DeleteObject(pen);
  // Only the brush is left of the two, although the memory context still holds the pen.
  EXPECT_EQ(live_objects().gdi_objects, before.gdi_objects + 1);
  DeleteObject(brush);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  EXPECT_EQ(live_objects(), before);
}

TEST(live_objects, an_injected_failure_hits_exactly_the_call_it_names) {
  for (const tinjectable& f : injectables()) {
    SCOPED_TRACE(f.name);
    tscene scene;
    ASSERT_TRUE(f.call(scene)) << "the call works when nothing is injected";
    // The snapshot comes after the first run because a successful creation stays in the scene
    // until the scene ends.
    const tlive_objects before = live_objects();
    fail_next_call(f.name);
    EXPECT_FALSE(f.call(scene));
    EXPECT_EQ(live_objects(), before) << "a failed call leaves nothing behind";
    EXPECT_TRUE(f.call(scene));
    // The second argument is the number of calls let through first: with 2, two calls succeed, the
    // third fails and the fourth works again.
    fail_next_call(f.name, 2);
    EXPECT_TRUE(f.call(scene));
    EXPECT_TRUE(f.call(scene));
    EXPECT_FALSE(f.call(scene));
    EXPECT_TRUE(f.call(scene));
  }
}

TEST(live_objects, failures_pile_up_per_function_and_can_be_cleared) {
  tscene scene;
  fail_next_call("CreatePen");
  // The call to skip is counted from now and includes the one that fails by the line above. So
  // calls one and two fail, and the third gets through.
  fail_next_call("CreatePen", 1);
  fail_next_call("CreateSolidBrush");
  EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), nullptr);
  EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), nullptr);
  EXPECT_TRUE(scene.keep(CreatePen(PS_SOLID, 1, 0)));
  clear_injected_failures();
  // The brush failure was planted but not used up; without the clearing this call would meet it.
  EXPECT_TRUE(scene.keep(CreateSolidBrush(0)));
  // An unknown name throws, so a misspelt one cannot turn a failure test into one that tests
  // nothing.
  EXPECT_THROW(fail_next_call("CreatePenn"), std::invalid_argument);
}
