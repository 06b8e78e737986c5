#include <gtest/gtest.h>

#include "gdi_test_canvas.h"
#include "platform/gdi_guard.h"
#include "platform/headless.h"
#include "platform/win_gdi.h"
#include "platform/win_resources.h"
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

namespace {

BOOL plain_dialog(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

TEST(gdi_window_dc, a_picture_stretched_into_a_dialog_control) {
  register_dialog("GDI_PICTURE_DLG", {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 18, 23, 200, 139,
                                      "Picture", "", 0,
                                      {dialog_static("", 23, 105, 16, 80, 101, SS_WHITERECT),
                                       dialog_push_button("&OK", IDOK, 19, 100, 47, 14)}});
  tgdi_canvas picture(4, 2);
  for (int x = 0; x < 4; ++x) {
    SetPixel(picture.dc(), x, 0, RGB(x * 60, 0, 0));
    SetPixel(picture.dc(), x, 1, RGB(0, x * 60, 0));
  }
  tscripted_user user;
  std::vector<std::string> unexpected;
  user.on_unexpected = [&](const std::string& what) { unexpected.push_back(what); };
  RECT area{};
  COLORREF top_left = 0, bottom_right = 0, outside = 0, middle_top = 0;
  user.expect_dialog("GDI_PICTURE_DLG")
      .inspect([&](HWND dialog) {
        HWND frame = GetDlgItem(dialog, 23);
        ASSERT_NE(frame, nullptr);
        GetClientRect(frame, &area);
        HDC dc = GetDC(frame);
        ASSERT_NE(dc, nullptr);
        StretchBlt(dc, 0, 0, area.right, area.bottom, picture.dc(), 0, 0, 4, 2, SRCCOPY);
        top_left = GetPixel(dc, 0, 0);
        bottom_right = GetPixel(dc, area.right - 1, area.bottom - 1);
        middle_top = GetPixel(dc, area.right / 2, 0);
        outside = GetPixel(dc, area.right, 0);
        EXPECT_EQ(ReleaseDC(frame, dc), 1);
        pump_messages();
        std::string path = picture_path("gdi_dialog_picture.png");
        EXPECT_TRUE(save_window_png(dialog, path));
      })
      .press(IDOK);
  EXPECT_EQ(DialogBoxParam(nullptr, "GDI_PICTURE_DLG", nullptr, plain_dialog, 0), IDOK);
  EXPECT_TRUE(unexpected.empty());
  EXPECT_GT(area.right, 4);
  EXPECT_GT(area.bottom, 2);
  EXPECT_EQ(top_left, RGB(0, 0, 0));
  EXPECT_EQ(bottom_right, RGB(0, 180, 0));
  EXPECT_EQ(middle_top, RGB(120, 0, 0));
  EXPECT_EQ(outside, CLR_INVALID);
}
