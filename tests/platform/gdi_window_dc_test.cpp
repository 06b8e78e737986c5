#include <gtest/gtest.h>

#include "gdi_test_canvas.h"
#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);

int paints = 0;
RECT painted_rect{};

// Paints a red pixel at (3, 3) through BeginPaint / EndPaint.
LRESULT paint_procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    if (dc != nullptr) {
      ++paints;
      painted_rect = ps.rcPaint;
      SetPixel(dc, 3, 3, red);
    }
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProc(window, msg, wparam, lparam);
}

const char* test_class() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = paint_procedure;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "GDIWindowTest";
    registered = RegisterClass(&wc) != 0;
  }
  return "GDIWindowTest";
}

HWND make_window() {
  return CreateWindowEx(0, test_class(), "gdi", WS_OVERLAPPEDWINDOW, 10, 10, 240, 180, nullptr, nullptr,
                        nullptr, nullptr);
}

}  // namespace

TEST(gdi_window_dc, draws_on_the_retained_client_area) {
  HWND window = make_window();
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  ASSERT_GT(client.right, 10);
  ASSERT_GT(client.bottom, 10);

  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), white);
  SetTextColor(dc, RGB(0, 0, 255));
  SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
  tgdi_object pen(CreatePen(PS_SOLID, 1, red));
  {
    tselect_guard select(dc, pen.get());
    MoveToEx(dc, 0, 5, nullptr);
    LineTo(dc, 4, 5);
  }
  // Outside the client area there is no colour to read.
  for (auto [x, y] : {std::pair<int, int>{-1, 0}, {0, -1}, {client.right, 0}, {0, client.bottom}}) {
    EXPECT_EQ(GetPixel(dc, x, y), CLR_INVALID) << x << ", " << y;
  }
  EXPECT_EQ(GetPixel(dc, client.right - 1, client.bottom - 1), white);
  EXPECT_EQ(ReleaseDC(window, dc), 1);

  // The next context sees what the last one drew, and starts from the defaults again.
  HDC again = GetDC(window);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetPixel(again, 3, 5), red);
  EXPECT_EQ(GetPixel(again, 4, 5), white);
  EXPECT_EQ(GetTextColor(again), RGB(0, 0, 0));
  EXPECT_EQ(GetTextAlign(again), TA_LEFT | TA_TOP);
  EXPECT_EQ(GetBkColor(again), white);
  EXPECT_EQ(GetBkMode(again), OPAQUE);

  // A memory context copies the client area, as a graph window saves its picture.
  HDC memory = CreateCompatibleDC(again);
  tgdi_object saved(CreateCompatibleBitmap(again, client.right, client.bottom));
  {
    tselect_guard select(memory, saved.get());
    EXPECT_TRUE(StretchBlt(memory, 0, 0, client.right, client.bottom, again, 0, 0, client.right, client.bottom,
                           SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 3, 5), red);
  }
  DeleteDC(memory);
  ReleaseDC(window, again);
  DestroyWindow(window);
}

TEST(gdi_window_dc, begin_paint_covers_the_whole_client_area) {
  HWND window = make_window();
  ASSERT_NE(window, nullptr);
  ShowWindow(window, 1);
  paints = 0;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  EXPECT_GE(paints, 1);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(painted_rect.right, client.right);
  EXPECT_EQ(painted_rect.bottom, client.bottom);
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 3, 3), red);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST(gdi_window_dc, a_destroyed_window_has_no_context) {
  HWND window = make_window();
  ASSERT_NE(window, nullptr);
  HDC held = GetDC(window);
  ASSERT_NE(held, nullptr);
  DestroyWindow(window);
  EXPECT_EQ(GetDC(window), nullptr);
  PAINTSTRUCT ps{};
  EXPECT_EQ(BeginPaint(window, &ps), nullptr);
  // A context held across the destruction fails quietly and can still be let go.
  EXPECT_EQ(GetPixel(held, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(held, 0, 0, red), CLR_INVALID);
  MoveToEx(held, 0, 0, nullptr);
  EXPECT_FALSE(LineTo(held, 4, 4));
  EXPECT_FALSE(TextOut(held, 0, 0, "x", 1));
  EXPECT_EQ(ReleaseDC(window, held), 1);
}
