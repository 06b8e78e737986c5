/*
 * Checks that window rectangles count the whole frame, by measuring windows in two ways that have
 * to agree. window_rect reads the outer rectangle directly, while adjusted_client starts from the
 * client area, finds its place on the screen and has AdjustWindowRect add the frame back.
 * Comparing both with the same numbers shows whether creation, moving and the frame arithmetic
 * follow one rule. The style and menu flag given to adjusted_client have to describe the window's
 * real frame, or the two differ.
 */
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/win_resources.h"
#include "platform/win_user.h"
#include "qt_test_windows.h"

namespace {

class window_frames : public tlayer_test {};

RECT window_rect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

RECT client_rect(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return r;
}

void expect_rect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

// The window rectangle AdjustWindowRect makes of the client rectangle, placed
// where the client area is on the screen.
RECT adjusted_client(HWND w, DWORD style, BOOL menu) {
  RECT r = client_rect(w);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  // A client rectangle starts at 0,0, so its right and bottom are its width and height and can be
  // added to the screen origin.
  r = RECT{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
  AdjustWindowRect(&r, style, menu);
  return r;
}

HMENU one_menu() {
  static bool registered = false;
  // The name is registered once per process, because several tests ask for this menu.
  if (!registered) register_menu("FrameTestMenu", {menu_popup("&File", {menu_item(13, "&Quit")})});
  registered = true;
  return LoadMenu(nullptr, "FrameTestMenu");
}

}  // namespace

TEST_F(window_frames, a_top_level_window_gets_the_rectangle_it_asks_for_frame_included) {
  struct tcase {
    const char* name;
    bool menu;
  };
  for (const tcase& c : {tcase{"without a menu", false}, tcase{"with a menu", true}}) {
    SCOPED_TRACE(c.name);
    HWND w = CreateWindow(recording_class(0), "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 320, 240, nullptr,
                          c.menu ? one_menu() : nullptr, nullptr, nullptr);
    made.push_back(w);
    pump_messages();
    // Left 30 plus width 320 gives 350, and top 40 plus height 240 gives 280: the size asked for
    // is the outer one.
    expect_rect(window_rect(w), 30, 40, 350, 280);
    const RECT again = adjusted_client(w, WS_OVERLAPPEDWINDOW, c.menu ? TRUE : FALSE);
    expect_rect(again, 30, 40, 350, 280);
    // The frame metrics say the same: borders, title bar, menu bar.
    const RECT client = client_rect(w);
    EXPECT_EQ(client.right, 320 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(client.bottom, 240 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION) -
                                 (c.menu ? GetSystemMetrics(SM_CYMENU) : 0));
    EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYFRAME));

    // Moving and resizing keep counting the frame.
    SetWindowPos(w, nullptr, 5, 6, 200, 150, SWP_NOZORDER);
    expect_rect(window_rect(w), 5, 6, 205, 156);
    // SWP_NOSIZE makes the two zeros count for nothing. The window keeps its 200 by 150, so 70,80
    // leads to 270,230.
    SetWindowPos(w, nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    expect_rect(window_rect(w), 70, 80, 270, 230);
    MoveWindow(w, 0, 0, 300, 200, TRUE);
    expect_rect(window_rect(w), 0, 0, 300, 200);
    expect_rect(adjusted_client(w, WS_OVERLAPPEDWINDOW, c.menu ? TRUE : FALSE), 0, 0, 300, 200);
  }
}

TEST_F(window_frames, a_frame_the_size_of_the_screen_fits_on_it) {
  HWND frame = make_frame(one_menu());
  pump_messages();
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  expect_rect(window_rect(frame), 0, 0, width, height);
  const RECT client = client_rect(frame);
  EXPECT_LT(client.bottom, height);
  expect_rect(adjusted_client(frame, WS_OVERLAPPEDWINDOW, TRUE), 0, 0, width, height);
  // The MDI client fills the frame's client area, not the screen.
  expect_rect(client_rect(test_mdi_client()), 0, 0, client.right, client.bottom);
}

TEST_F(window_frames, adjust_window_rect_of_an_mdi_child_matches_a_real_child) {
  // Called for its side effect: it stores the MDI client that make_child sends its request to.
  make_frame();
  HWND child = make_child("a");
  ASSERT_NE(child, nullptr);
  pump_messages();
  // The child is placed with CW_USEDEFAULT, so its position is measured and not written down as
  // numbers.
  const RECT outer = window_rect(child);
  expect_rect(adjusted_client(child, WS_CHILD | WS_OVERLAPPEDWINDOW, FALSE), outer.left, outer.top, outer.right,
              outer.bottom);
}

TEST_F(window_frames, styles_without_a_frame_adjust_nothing) {
  RECT r{10, 20, 110, 70};
  // A plain WS_POPUP has neither border nor caption, so the call succeeds and leaves the rectangle
  // as it was. A null rectangle is refused with FALSE.
  EXPECT_TRUE(AdjustWindowRect(&r, WS_POPUP, FALSE));
  expect_rect(r, 10, 20, 110, 70);
  EXPECT_FALSE(AdjustWindowRect(nullptr, WS_OVERLAPPEDWINDOW, FALSE));
}
