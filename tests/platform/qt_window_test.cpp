// Windows, messages and the message loop, the update region and the retained
// client-area picture, cursors, capture, the clipboard and screenshots.

#include <filesystem>

#include "qt_test_windows.h"
#include "support/test_support.h"

namespace {

using strings = std::vector<std::string>;

class windows : public tlayer_test {
 protected:
  // Creates a recording window and enters its name in the log while WM_CREATE is being handled, so
  // story() can already name it for messages that arrive before CreateWindow returns. The hook is
  // cleared afterwards, or the next window created would take this name as well.
  HWND make_plain(const std::string& name, HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW,
                  int width = 200, int height = 100) {
    std::string pending = name;
    tmessage_log::get().on_create = [pending](HWND w, UINT, WPARAM, LPARAM) -> LRESULT {
      tmessage_log::get().names[w] = pending;
      return 0;
    };
    HWND w = CreateWindow(recording_class(0), name.c_str(), style, 10, 10, width, height, parent,
                          reinterpret_cast<HMENU>(static_cast<std::intptr_t>(parent ? 5 : 0)),
                          GetModuleHandle(nullptr), nullptr);
    tmessage_log::get().on_create = nullptr;
    // Children are left out because destroying their parent destroys them too.
    if (parent == nullptr) made.push_back(w);
    return w;
  }
};

// Gives the class registrations below a valid procedure, so that the name alone decides whether
// they succeed.
LRESULT CALLBACK_unused(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace

TEST_F(windows, a_taken_or_missing_class_name_cannot_be_registered) {
  // Makes sure TestPlain is taken, whether or not an earlier test has registered it.
  recording_class(0);
  WNDCLASS wc{};
  wc.lpfnWndProc = CALLBACK_unused;
  wc.lpszClassName = "TestPlain";
  EXPECT_EQ(RegisterClass(&wc), 0);
  wc.lpszClassName = "MDICLIENT";
  EXPECT_EQ(RegisterClass(&wc), 0);
  wc.lpszClassName = "";
  EXPECT_EQ(RegisterClass(&wc), 0);
  // The same structure with an unused name is accepted, which shows that the refusals above were
  // due to the names.
  wc.lpszClassName = "TestFresh";
  EXPECT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(CreateWindow("NoSuchClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr),
            nullptr);
}

TEST_F(windows, create_is_delivered_before_creation_returns_with_its_parameters) {
  int cookie = 42;
  void* seen_param = nullptr;
  HWND seen_window = nullptr;
  // The hook runs inside CreateWindow, before `w` below has a value, so it stores what it sees in
  // locals that are compared afterwards.
  tmessage_log::get().on_create = [&](HWND w, UINT, WPARAM, LPARAM lp) -> LRESULT {
    seen_window = w;
    seen_param = reinterpret_cast<const CREATESTRUCT*>(lp)->lpCreateParams;
    EXPECT_STREQ(reinterpret_cast<const CREATESTRUCT*>(lp)->lpszName, "Title");
    return 0;
  };
  HWND w = CreateWindow(recording_class(0), "Title", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                        nullptr, nullptr, &cookie);
  made.push_back(w);
  EXPECT_EQ(seen_window, w);
  EXPECT_EQ(seen_param, &cookie);
  EXPECT_TRUE(IsWindow(w));
  EXPECT_FALSE(IsWindowVisible(w));  // no WS_VISIBLE
  char title[16];
  EXPECT_EQ(GetWindowText(w, title, sizeof title), 5);
  EXPECT_STREQ(title, "Title");
  SetWindowText(w, "Another");
  EXPECT_EQ(GetWindowTextLength(w), 7);
  // The size given includes the terminator, so 4 leaves room for three characters and the result
  // is 3, not the full length of 7.
  EXPECT_EQ(GetWindowText(w, title, 4), 3);  // cut to fit, terminated
  EXPECT_STREQ(title, "Ano");
}

TEST_F(windows, a_child_needs_a_parent_and_the_tree_answers_relations) {
  HWND top = make_plain("top");
  // WS_CHILD with a null parent makes creation fail.
  EXPECT_EQ(CreateWindow(recording_class(0), "orphan", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr),
            nullptr);
  HWND first = make_plain("first", top, WS_CHILD | WS_VISIBLE);
  HWND second = make_plain("second", top, WS_CHILD | WS_VISIBLE);
  HWND grandchild = make_plain("grandchild", first, WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(GetParent(first), top);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_EQ(GetWindow(top, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(first, GW_OWNER), nullptr);

  // The vector is static because the callbacks are plain function pointers: a lambda that captured
  // a local would not convert to one. Being static it keeps its content, hence the clearing before
  // each walk.
  static std::vector<HWND> walked;
  walked.clear();
  EnumChildWindows(top, [](HWND w, LPARAM) -> BOOL { walked.push_back(w); return TRUE; }, 0);
  // The walk goes depth first: the grandchild comes right after its parent and before the second
  // child.
  EXPECT_EQ(walked, (std::vector<HWND>{first, grandchild, second}));
  walked.clear();
  // Returning FALSE from the callback ends the walk, so just one window is recorded.
  EnumChildWindows(top, [](HWND w, LPARAM) -> BOOL { walked.push_back(w); return FALSE; }, 0);
  EXPECT_EQ(walked.size(), 1u);

  tmessage_log::get().seen.clear();
  DestroyWindow(top);
  // A parent gets WM_DESTROY before its children, in the same depth-first order as the walk above.
  EXPECT_EQ(tmessage_log::get().story({WM_DESTROY}),
            (strings{"top:DESTROY", "first:DESTROY", "grandchild:DESTROY", "second:DESTROY"}));
  for (HWND w : {top, first, second, grandchild}) EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetParent(first), nullptr);
  EXPECT_FALSE(DestroyWindow(top));
  // The address belongs to a live object that is no window, so IsWindow has to answer for a
  // pointer that was never a handle.
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(&walked)));  // never a window
}

TEST_F(windows, destroying_a_window_inside_its_create_makes_creation_fail) {
  // The procedure returns 0, which would normally let creation go on, but the window is already
  // gone. CreateWindow then has to return null and not a dead handle.
  tmessage_log::get().on_create = [](HWND w, UINT, WPARAM, LPARAM) -> LRESULT {
    DestroyWindow(w);
    return 0;
  };
  EXPECT_EQ(CreateWindow(recording_class(0), "x", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 10, 10,
                         nullptr, nullptr, nullptr, nullptr),
            nullptr);
  // The other way to refuse: the window is left alone and -1 is returned from WM_CREATE.
  tmessage_log::get().on_create = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return -1; };
  EXPECT_EQ(CreateWindow(recording_class(0), "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr),
            nullptr);
}

TEST_F(windows, posted_commands_come_through_the_message_loop_until_quit) {
  HWND w = make_plain("w");
  std::vector<WPARAM> commands;
  // A handler replaces the default procedure for its window completely, so whatever it does not
  // treat itself has to be passed on to DefWindowProc.
  tmessage_log::get().handlers[w] = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_COMMAND) {
      commands.push_back(wp);
      if (wp == 2) PostQuitMessage(7);
      return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
  };
  PostMessage(w, WM_COMMAND, 1, 0);
  PostMessage(w, WM_COMMAND, 2, 0);
  PostMessage(w, WM_COMMAND, 3, 0);  // still delivered: the quit comes after the queue
  MSG msg;
  int dispatched = 0;
  // GetMessage returns 0 for WM_QUIT, which ends the loop without dispatching it. `msg` still
  // holds the quit message, and its wParam is the 7 given to PostQuitMessage.
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++dispatched;
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(commands, (std::vector<WPARAM>{1, 2, 3}));
  // No accelerator table is found under this name, and translating with a null table reports 0,
  // meaning the message was not consumed.
  EXPECT_EQ(LoadAccelerators(GetModuleHandle(nullptr), "MdiAccel"), nullptr);
  EXPECT_EQ(TranslateAccelerator(w, nullptr, &msg), 0);
}

TEST_F(windows, invalid_parts_are_erased_with_the_class_brush_and_painted_once) {
  HWND w = make_plain("w", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Gets the first paint out of the way, so that the log cleared next will hold only the two
  // paints this test causes.
  pump_messages();
  tmessage_log::get().seen.clear();
  HDC dc = GetDC(w);
  RECT all{0, 0, 50, 50};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  EXPECT_EQ(GetPixel(dc, 30, 30), RGB(255, 0, 0));
  RECT part{0, 0, 20, 20};
  // TRUE asks for the background to be erased at the next paint. Only the 20 by 20 corner of the
  // 50 by 50 red square is marked.
  InvalidateRect(w, &part, TRUE);
  RECT box;
  // FALSE here only means that the query itself does not erase; the region stays invalid for
  // UpdateWindow.
  EXPECT_TRUE(GetUpdateRect(w, &box, FALSE));
  EXPECT_EQ(box.right, 20);
  // Paints at once without going through the message loop. The default procedure erases the
  // invalid part and validates it, so no update rectangle is left afterwards.
  UpdateWindow(w);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));   // erased: white class brush
  EXPECT_EQ(GetPixel(dc, 30, 30), RGB(255, 0, 0));     // outside: kept
  EXPECT_FALSE(GetUpdateRect(w, &box, FALSE));
  InvalidateRect(w, nullptr, FALSE);
  // The corner turned white above, so it is filled red again. Since the invalidation did not ask
  // for an erase, the paint during the pump has to leave that red alone.
  FillRect(dc, &all, red);
  pump_messages();
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));       // no erase asked
  // One paint comes from UpdateWindow and one from the pump.
  EXPECT_EQ(tmessage_log::get().story({WM_PAINT}), (strings{"w:PAINT", "w:PAINT"}));
  ReleaseDC(w, dc);
  DeleteObject(red);
}

TEST_F(windows, resizing_keeps_the_picture_and_reports_the_client_size) {
  HWND w = make_plain("w", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80);
  HDC dc = GetDC(w);
  SetPixel(dc, 3, 3, RGB(0, 0, 255));
  ReleaseDC(w, dc);
  // Drops the size messages sent during creation, so the search below finds only those of the
  // resize.
  tmessage_log::get().seen.clear();
  // SWP_NOMOVE makes the position 0,0 count for nothing; only the size changes.
  SetWindowPos(w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  RECT outer, r;
  GetWindowRect(w, &outer);
  EXPECT_EQ(outer.right - outer.left, 300);  // the size given counts the frame
  EXPECT_EQ(outer.bottom - outer.top, 200);
  GetClientRect(w, &r);
  // Makes sure that column 250, read further down, lies inside the client area once the frame is
  // taken off the 300.
  EXPECT_GT(r.right, 250);
  // Points into the log's vector, so it is good only until another message is recorded and the
  // vector may move. It is read before the next window call.
  const tseen* size = nullptr;
  for (const tseen& s : tmessage_log::get().seen)
    if (s.msg == WM_SIZE) size = &s;
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(LOWORD(size->lparam), r.right);
  EXPECT_EQ(HIWORD(size->lparam), r.bottom);
  dc = GetDC(w);
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 255));
  // This point lies outside the old window of 100 by 80, so it is newly uncovered and shows the
  // white class brush.
  EXPECT_EQ(GetPixel(dc, 250, 150), RGB(255, 255, 255));
  // Columns run from 0 to right minus 1, so `r.right` is the first one outside.
  EXPECT_EQ(GetPixel(dc, r.right, 10), CLR_INVALID);
  ReleaseDC(w, dc);
}

TEST_F(windows, the_headless_screen_has_the_configured_size) {
  set_headless_screen_size(1024, 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // Back to the size SetUp uses.
  set_headless_screen_size(1280, 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_TRUE(is_headless());
}

TEST_F(windows, the_wait_cursor_is_set_and_the_previous_one_comes_back) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  EXPECT_NE(arrow, wait);
  // SetCursor returns the cursor it replaces, so the second call both puts the old one back and
  // proves that the wait cursor was in effect.
  HCURSOR before = SetCursor(wait);
  EXPECT_EQ(SetCursor(before), wait);
  EXPECT_EQ(LoadIcon(nullptr, IDI_APPLICATION) != nullptr, true);
  EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), "NoSuchIcon"), nullptr);
}

TEST_F(windows, mouse_messages_reach_the_window_or_the_capture) {
  HWND top = make_plain("top", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
  HWND child = make_plain("child", top, WS_CHILD | WS_VISIBLE);
  // The helper takes client coordinates of the child, and the pump delivers the messages. The
  // position checked in lParam below is therefore 12,34 again.
  mouse_click(child, 12, 34);
  pump_messages();
  strings story = tmessage_log::get().story({WM_LBUTTONDOWN, WM_LBUTTONUP});
  EXPECT_EQ(story, (strings{"child:LBUTTONDOWN", "child:LBUTTONUP"}));
  const tseen* down = nullptr;
  for (const tseen& s : tmessage_log::get().seen)
    if (s.msg == WM_LBUTTONDOWN) down = &s;
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(GET_X_LPARAM(down->lparam), 12);
  EXPECT_EQ(GET_Y_LPARAM(down->lparam), 34);
  EXPECT_EQ(down->wparam & MK_LBUTTON, MK_LBUTTON);
  // While the top window holds the capture, the child's mouse goes to it, in
  // its own client coordinates.
  EXPECT_EQ(SetCapture(top), nullptr);
  EXPECT_EQ(GetCapture(), top);
  tmessage_log::get().seen.clear();
  // The last argument says the left button is held, which shows up as MK_LBUTTON in wParam.
  mouse_move(child, 1, 1, true);
  pump_messages();
  EXPECT_EQ(tmessage_log::get().story({WM_MOUSEMOVE}), (strings{"top:MOUSEMOVE"}));
  // Works out where the child's point 1,1 lies in the top window by way of the screen. The child
  // sits at 10,10 without a border, so 11,11 is expected.
  POINT at{1, 1};
  ClientToScreen(child, &at);
  ScreenToClient(top, &at);
  EXPECT_EQ(GET_X_LPARAM(tmessage_log::get().seen.back().lparam), at.x);
  EXPECT_EQ(tmessage_log::get().seen.back().wparam & MK_LBUTTON, MK_LBUTTON);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  tmessage_log::get().seen.clear();
  mouse_double_click(child, 2, 2);
  pump_messages();
  // The log has no name for WM_LBUTTONDBLCLK, so story() gives its number. The message arrives
  // because recording_class registers with CS_DBLCLKS. Only the last entry is checked, as a double
  // click begins with an ordinary press.
  EXPECT_EQ(tmessage_log::get().story({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}).back(), "child:" + std::to_string(WM_LBUTTONDBLCLK));
}

TEST_F(windows, focus_follows_set_focus_and_returns_the_previous_window) {
  HWND top = make_plain("top", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
  HWND a = make_plain("a", top, WS_CHILD | WS_VISIBLE);
  HWND b = make_plain("b", top, WS_CHILD | WS_VISIBLE);
  SetFocus(a);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  DestroyWindow(b);
  // Which window gets the focus next is left open; it just must not be the destroyed one.
  EXPECT_NE(GetFocus(), b);
}

TEST_F(windows, the_clipboard_takes_a_bitmap_and_shows_its_picture) {
  HWND w = make_plain("w");
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 30, 20);
  ReleaseDC(nullptr, screen);
  // The refused call does not take the bitmap over, so the same handle can be offered again below.
  EXPECT_FALSE(SetClipboardData(CF_BITMAP, bitmap));  // not open
  ASSERT_TRUE(OpenClipboard(w));
  // The clipboard is already open, and even the same window cannot open it a second time.
  EXPECT_FALSE(OpenClipboard(w));
  EXPECT_TRUE(EmptyClipboard());
  // From here on the clipboard owns the bitmap, which is why the test does not delete it.
  EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  ASSERT_TRUE(OpenClipboard(w));
  // The handle still belongs to the clipboard: it may be inspected while the clipboard is open,
  // and EmptyClipboard below ends its use.
  HBITMAP held = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(held, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObject(held, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 30);
  EXPECT_EQ(info.bmHeight, 20);
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(windows, client_area_and_whole_window_are_saved_as_png) {
  HWND w = make_plain("w", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90);
  HDC dc = GetDC(w);
  RECT r{10, 10, 40, 40};
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  FillRect(dc, &r, green);
  ReleaseDC(w, dc);
  DeleteObject(green);
  // The point lies inside the green square from 10 to 40. Column 500 in the next check is far
  // outside a window 120 wide, so there is no colour to report.
  EXPECT_EQ(screen_pixel(w, 20, 20), RGB(0, 160, 0));
  EXPECT_EQ(screen_pixel(w, 500, 20), CLR_INVALID);
  std::string folder = temp_dir();
  EXPECT_TRUE(save_client_png(w, folder + "/client.png"));
  EXPECT_TRUE(save_window_png(w, folder + "/window.png"));
  EXPECT_GT(std::filesystem::file_size(folder + "/client.png"), 0u);
  // Missing folders are not created; the save reports failure.
  EXPECT_FALSE(save_client_png(w, folder + "/no/such/folder/x.png"));
  // Destroying the window here does not upset TearDown, which asks IsWindow before it destroys
  // anything.
  DestroyWindow(w);
  EXPECT_FALSE(save_client_png(w, folder + "/dead.png"));
}

TEST_F(windows, the_pump_stops_short_of_a_quit_and_leaves_it_for_get_message) {
  HWND w = make_plain("w", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  click_close_box(w);  // DefWindowProc destroys it
  // Closing the window posts no quit, because the default procedure only destroys it. The pump
  // therefore empties the queue and returns true.
  EXPECT_TRUE(pump_messages());
  EXPECT_FALSE(IsWindow(w));
  PostQuitMessage(3);
  // False means the pump met a quit. It does not consume it, so GetMessage below still receives it
  // with its code 3, and after that the pump returns true again.
  EXPECT_FALSE(pump_messages());
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_TRUE(pump_messages());
}

TEST_F(windows, a_headless_loop_with_nothing_left_to_happen_ends_loudly_instead_of_hanging) {
  make_plain("w", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Empties the queue, so that GetMessage below has nothing to return and would have to wait.
  pump_messages();
  std::vector<std::string> reported;
  // Collects the report in place of the SetUp handler, which would fail the test.
  user.on_unexpected = [&](const std::string& what) { reported.push_back(what); };
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  // The loop ends through a WM_QUIT with code -1, although nobody called PostQuitMessage.
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(-1));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("GetMessage would wait"), std::string::npos);
}
