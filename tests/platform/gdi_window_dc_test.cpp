/*
 * Exercises drawing on a window's client area through device contexts: what stays visible from one
 * context to the next, what a repaint covers, how pictures are copied and stretched between
 * windows and memory contexts, and what a context does once its window is gone. The window and
 * dialog procedures share state with the tests through variables at namespace level, which a test
 * prepares before it triggers painting and reads or clears afterwards. Tests that run a dialog
 * register its template and script the user before DialogBoxParam, because that call returns after
 * the dialog has ended; whatever the script saw is therefore kept in locals and checked later.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "gdi_test_canvas.h"
#include "platform/gdi_guard.h"
#include "platform/headless.h"
#include "platform/win_gdi.h"
#include "platform/win_resources.h"
#include "platform/win_user.h"
#include "support/test_support.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);

// Counts the contexts BeginPaint handed out rather than the WM_PAINT messages. A test sets it to 0
// before it forces a repaint.
int paints = 0;
RECT painted_rect{};

// Paints a red pixel at (3, 3) through BeginPaint / EndPaint.
LRESULT paint_procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps{};
    // The BeginPaint / EndPaint pair also marks the client area as valid. Without it the window
    // would keep getting WM_PAINT.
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
  // A window class name can be registered once per process, so the flag lets several tests share
  // it. A failed registration leaves the flag false and the next call tries again.
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = paint_procedure;
    // The tests expect untouched pixels to be white, and this brush is what erases them to that
    // colour.
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "GDIWindowTest";
    registered = RegisterClass(&wc) != 0;
  }
  return "GDIWindowTest";
}

HWND make_window() {
  // 240 x 180 is the outer size with caption and borders. The client area is smaller, so the tests
  // ask for it instead of assuming numbers.
  return CreateWindowEx(0, test_class(), "gdi", WS_OVERLAPPEDWINDOW, 10, 10, 240, 180, nullptr, nullptr,
                        nullptr, nullptr);
}

}  // namespace

TEST(gdi_window_dc, draws_on_the_retained_client_area) {
  HWND window = make_window();
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  // The line drawn below reaches x = 4 and y = 5, so both sides need more room than that.
  ASSERT_GT(client.right, 10);
  ASSERT_GT(client.bottom, 10);

  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), white);
  // These two settings draw nothing here. They differ from the defaults so that the second context
  // can show they were not carried over.
  SetTextColor(dc, RGB(0, 0, 255));
  SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
  tgdi_object pen(CreatePen(PS_SOLID, 1, red));
  {
    // The inner scope ends the selection before the context is released and before the pen is
    // destroyed.
    tselect_guard select(dc, pen.get());
    MoveToEx(dc, 0, 5, nullptr);
    // LineTo leaves out its end point: from (0, 5) to (4, 5) it colours x = 0 to 3. That is why
    // (3, 5) is expected red and (4, 5) white further down.
    LineTo(dc, 4, 5);
  }
  // Outside the client area there is no colour to read.
  for (auto [x, y] : {std::pair<int, int>{-1, 0}, {0, -1}, {client.right, 0}, {0, client.bottom}}) {
    EXPECT_EQ(GetPixel(dc, x, y), CLR_INVALID) << x << ", " << y;
  }
  // The right and bottom of a client rectangle are exclusive, so the last readable pixel lies one
  // less in both directions.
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
  // The bitmap is made to match the window's context, not the memory context. A new memory context
  // holds a monochrome bitmap, and one made to match it would lose the red.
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

namespace {

// A window that keeps its picture in a memory context and paints it back
// stretched to whatever size the client area has now, as a graph window does.
struct tkept_picture {
  // Created by the first keep_client_area and reused by later ones.
  HDC memory = nullptr;
  // Stays selected into the memory context while it is set. Null means there is no picture to
  // paint yet.
  HBITMAP bitmap = nullptr;
  // The size of the bitmap, which is the source rectangle when the picture is stretched back.
  SIZE size{};
};
// Filled by keep_client_area and read by keeping_procedure. The test resets it after deleting the
// handles, so no later paint can use them.
tkept_picture kept;

LRESULT keeping_procedure(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    // Until a picture is kept, a paint just validates the window and leaves the background as it
    // is.
    if (dc != nullptr && kept.bitmap != nullptr) {
      RECT now{};
      GetClientRect(window, &now);
      // The source is the size at the time of keeping, the target the size now. The picture is
      // scaled when the two differ.
      StretchBlt(dc, 0, 0, now.right, now.bottom, kept.memory, 0, 0, kept.size.cx, kept.size.cy, SRCCOPY);
    }
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProc(window, msg, wparam, lparam);
}

// Copies what the client area shows into a new bitmap of the memory context
// and lets the one it replaces go.
void keep_client_area(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  if (kept.memory == nullptr) kept.memory = CreateCompatibleDC(dc);
  ASSERT_NE(kept.memory, nullptr);
  HBITMAP fresh = CreateCompatibleBitmap(dc, client.right, client.bottom);
  ASSERT_NE(fresh, nullptr);
  // Selecting the fresh bitmap takes the previous one out of the context. This has to come first,
  // since a bitmap that is still selected cannot be deleted.
  HGDIOBJ previous = SelectObject(kept.memory, fresh);
  ASSERT_NE(previous, nullptr);
  // The first time this is the context's own stock bitmap: deleting it does nothing.
  if (kept.bitmap != nullptr) {
    EXPECT_EQ(previous, kept.bitmap);
    EXPECT_TRUE(DeleteObject(previous));
  } else {
    DeleteObject(previous);
  }
  kept.bitmap = fresh;
  kept.size = SIZE{client.right, client.bottom};
  // Source and target have the same size here, so this is a plain copy; scaling is left to the
  // paint.
  EXPECT_TRUE(StretchBlt(kept.memory, 0, 0, client.right, client.bottom, dc, 0, 0, client.right, client.bottom,
                         SRCCOPY));
  ReleaseDC(window, dc);
}

// Draws straight on the client area, outside WM_PAINT, so keeping_procedure cannot bring these
// colours back unless they were kept. FillRect leaves out the right and bottom edges, so the
// halves meet at client.right / 2 without overlap; an odd width of 233 gives 116 columns on the
// left and 117 on the right.
void paint_halves(HWND window, COLORREF left, COLORREF right) {
  RECT client{};
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  tgdi_object left_brush(CreateSolidBrush(left));
  tgdi_object right_brush(CreateSolidBrush(right));
  RECT left_half{0, 0, client.right / 2, client.bottom};
  RECT right_half{client.right / 2, 0, client.right, client.bottom};
  FillRect(dc, &left_half, static_cast<HBRUSH>(left_brush.get()));
  FillRect(dc, &right_half, static_cast<HBRUSH>(right_brush.get()));
  ReleaseDC(window, dc);
}

}  // namespace

TEST(gdi_window_dc, a_kept_picture_is_painted_back_stretched_after_a_resize) {
  WNDCLASS wc{};
  // With these styles a change of width or height invalidates the whole client area. Without them
  // the repaint after the resize could be clipped to the newly exposed strips.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = keeping_procedure;
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "GDIKeptPicture";
  RegisterClass(&wc);
  HWND window = CreateWindowEx(0, "GDIKeptPicture", "kept", WS_OVERLAPPEDWINDOW, 10, 10, 240, 180, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  // Gets the first WM_PAINT handled while no picture is kept, before the halves are drawn.
  UpdateWindow(window);
  constexpr COLORREF blue = RGB(0, 0, 255), green = RGB(0, 160, 0), black = RGB(0, 0, 0);
  paint_halves(window, green, green);
  keep_client_area(window);
  // Drawn again and kept again: the second bitmap replaces the first.
  paint_halves(window, red, blue);
  keep_client_area(window);
  // Black is drawn after the last keep, so it exists on the window alone. Finding it later would
  // mean the old contents survived instead of being painted over.
  paint_halves(window, black, black);

  RECT before{};
  GetClientRect(window, &before);
  // SWP_NOMOVE makes the two zeros for the position count for nothing; just the outer size
  // changes.
  SetWindowPos(window, nullptr, 0, 0, 480, 300, SWP_NOMOVE | SWP_NOZORDER);
  // Lets the WM_PAINT caused by the resize run before pixels are read.
  pump_messages();
  RECT after{};
  GetClientRect(window, &after);
  ASSERT_GT(after.right, before.right);
  ASSERT_GT(after.bottom, before.bottom);
  // The picture now fills the larger client area: halves scaled, nothing black or green left.
  EXPECT_EQ(screen_pixel(window, 0, 0), red);
  // Two pixels to either side of the middle keep clear of the column where the scaled colours
  // meet.
  EXPECT_EQ(screen_pixel(window, after.right / 2 - 2, after.bottom - 1), red);
  EXPECT_EQ(screen_pixel(window, after.right / 2 + 2, 0), blue);
  EXPECT_EQ(screen_pixel(window, after.right - 1, after.bottom - 1), blue);

  // Released as a graph window releases them: the context first, then the bitmap in it.
  EXPECT_TRUE(DeleteDC(kept.memory));
  // This can succeed because deleting the context has already released the bitmap from it.
  EXPECT_TRUE(DeleteObject(kept.bitmap));
  kept = tkept_picture{};
  DestroyWindow(window);
}

TEST(gdi_window_dc, begin_paint_covers_the_whole_client_area) {
  HWND window = make_window();
  ASSERT_NE(window, nullptr);
  ShowWindow(window, 1);
  // Reset after ShowWindow, so a paint made while showing the window does not count.
  paints = 0;
  // A null rectangle invalidates the whole client area, so rcPaint must reach its right and bottom
  // edges.
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  EXPECT_GE(paints, 1);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(painted_rect.right, client.right);
  EXPECT_EQ(painted_rect.bottom, client.bottom);
  HDC dc = GetDC(window);
  // The pixel set inside WM_PAINT is read through a different context, so it must have stayed on
  // the client area.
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
  // SetPixel reports failure as CLR_INVALID, while LineTo and TextOut below report it as FALSE.
  EXPECT_EQ(SetPixel(held, 0, 0, red), CLR_INVALID);
  MoveToEx(held, 0, 0, nullptr);
  EXPECT_FALSE(LineTo(held, 4, 4));
  EXPECT_FALSE(TextOut(held, 0, 0, "x", 1));
  EXPECT_EQ(ReleaseDC(window, held), 1);
}

namespace {

// Ends with the id of the button pressed, so DialogBoxParam returns IDOK for the OK button. FALSE
// leaves a message to the default handling.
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
  // The white rectangle has the id 23, which GetDlgItem looks up below.
  register_dialog("GDI_PICTURE_DLG", {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 18, 23, 200, 139,
                                      "Picture", "", 0,
                                      {dialog_static("", 23, 105, 16, 80, 101, SS_WHITERECT),
                                       dialog_push_button("&OK", IDOK, 19, 100, 47, 14)}});
  // Four columns by two rows: the top row has red 0, 60, 120, 180 and the bottom row the same
  // values in green. After stretching, the last pixel comes from column 3 of the bottom row, green
  // 180, and the middle of the top edge from column 2, red 120.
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
        // A failed ASSERT leaves just this lambda. The area then stays empty, and the size checks
        // after the dialog fail too.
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
  // A control larger than 4 x 2 shows that the picture was really enlarged.
  EXPECT_GT(area.right, 4);
  EXPECT_GT(area.bottom, 2);
  EXPECT_EQ(top_left, RGB(0, 0, 0));
  EXPECT_EQ(bottom_right, RGB(0, 180, 0));
  EXPECT_EQ(middle_top, RGB(120, 0, 0));
  EXPECT_EQ(outside, CLR_INVALID);
}

namespace {

// The About box's way of showing its picture: on every WM_PAINT of the dialog
// the white frame control repaints itself at once, then the bitmap is
// stretched over the control's client area through a context of the control.
HBITMAP about_picture = nullptr;
// Counts the WM_PAINT messages of the dialog itself, not those of its frame control.
int about_paints = 0;

BOOL about_style_dialog(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_PAINT) {
    ++about_paints;
    PAINTSTRUCT ps{};
    // Nothing is drawn through this context. The pair validates the dialog, which would otherwise
    // be asked to paint again and again.
    BeginPaint(dialog, &ps);
    EndPaint(dialog, &ps);
    HWND frame = GetDlgItem(dialog, 23);
    InvalidateRect(frame, nullptr, TRUE);
    // Makes the control paint its white now. Left pending, that paint would come after the stretch
    // and cover the picture.
    UpdateWindow(frame);
    RECT area{};
    GetClientRect(frame, &area);
    HDC dc = GetDC(frame);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, about_picture);
    BITMAP size{};
    // The picture's own dimensions serve as the source rectangle, so the whole bitmap is shown
    // whatever its size.
    GetObject(about_picture, sizeof size, &size);
    StretchBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    // Takes the picture out of the context before that is deleted, leaving it free to be selected
    // again at the next paint.
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(frame, dc);
    return TRUE;
  }
  // Passing 0 loses nothing, as plain_dialog does not use its last parameter.
  return plain_dialog(dialog, msg, wparam, 0);
}

}  // namespace

TEST(gdi_window_dc, a_dialog_repaints_a_resource_picture_into_its_frame_control_each_time) {
  std::ifstream in(testdata_path("gradient_8x8_gray8.bmp"), std::ios::binary);
  register_bitmap("GDI_ABOUT_PICTURE",
                  std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  tgdi_object picture(LoadBitmap(GetModuleHandle(nullptr), "GDI_ABOUT_PICTURE"));
  ASSERT_TRUE(picture);
  // Borrows the handle; the picture object above stays its owner. The pointer is cleared at the
  // end of the test, before the owner goes.
  about_picture = static_cast<HBITMAP>(picture.get());
  about_paints = 0;
  register_dialog("GDI_ABOUT_DLG", {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 18, 23, 200, 139,
                                    "About", "", 0,
                                    {dialog_static("", 23, 105, 16, 80, 101, SS_WHITERECT),
                                     dialog_push_button("&OK", IDOK, 19, 100, 47, 15)}});
  tscripted_user user;
  std::vector<std::string> unexpected;
  user.on_unexpected = [&](const std::string& what) { unexpected.push_back(what); };
  // Top-left and bottom-right of the frame as shown, first and after the
  // dialog was uncovered (invalidated) again.
  std::vector<COLORREF> shown;
  // Handles pending paints first, then adds two colours. It runs twice with an invalidation in
  // between, which gives the four entries compared at the end.
  auto look = [&](HWND dialog) {
    pump_messages();
    HWND frame = GetDlgItem(dialog, 23);
    RECT area{};
    GetClientRect(frame, &area);
    shown.push_back(screen_pixel(frame, 0, 0));
    shown.push_back(screen_pixel(frame, area.right - 1, area.bottom - 1));
  };
  user.expect_dialog("GDI_ABOUT_DLG")
      .inspect(look)
      .inspect([](HWND dialog) { InvalidateRect(dialog, nullptr, TRUE); })
      .inspect(look)
      .press(IDOK);
  EXPECT_EQ(DialogBoxParam(nullptr, "GDI_ABOUT_DLG", nullptr, about_style_dialog, 0), IDOK);
  EXPECT_TRUE(unexpected.empty());
  // One paint from showing the dialog and one from the invalidation are the least to expect.
  EXPECT_GE(about_paints, 2);
  // The gradient's first pixel is black, its last gray 252.
  const COLORREF first = RGB(0, 0, 0), last = RGB(252, 252, 252);
  EXPECT_EQ(shown, (std::vector<COLORREF>{first, last, first, last}));
  about_picture = nullptr;
}
