// The graph window base with a small kind that draws a red box over its
// plot rectangle: the kept picture painted back (also after the window
// surface was spoiled and after a resize), the clipboard copy of what the
// client shows, Graph Setup with OK and Cancel, and closing.

#include "windows/tmdi_graph_window.h"

#include <gtest/gtest.h>

#include "plot/graph_primitives.h"
#include "plot/typed_data.h"
#include "window_fixture.h"

namespace {

constexpr UINT CM_OPEN_GRAPH_TEST = 9101;
constexpr UINT CM_DRAW_TEST = 9102;
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF white = RGB(255, 255, 255);

class tgraph_test_window : public tmdi_graph_window {
 public:
  using tmdi_graph_window::tmdi_graph_window;

  int respond_wm_command(WPARAM id, LPARAM lparam) override {
    if (id == CM_DRAW_TEST) return draw();
    return tmdi_graph_window::respond_wm_command(id, lparam);
  }
  // A drawing pass as every graph window makes one.
  int draw() {
    if (graph_setup(&graph_window) == 0) return 0;
    clear_window(&graph_window);
    const RECT& p = graph_window.plot_rect;
    color_rect(graph_window.hdc, p.left, p.top, p.right - 1, p.bottom - 1, red);
    return save_image_to_bitmap();
  }
};

class tgraph_test_manager;
tgraph_test_manager* the_graph_test_manager = nullptr;
LRESULT GraphTestWndProc(HWND h, UINT m, WPARAM w, LPARAM l);

class tgraph_test_manager : public tmdi_manager {
 public:
  explicit tgraph_test_manager(const tmanager_context& c)
      : tmdi_manager(c.instance, c.frame, GraphTestWndProc, 0, nullptr, "Graph Test", "GraphTestChild", "KOR_ICON") {}
  void set_global_ptr() override { the_graph_test_manager = this; }
  int respond_wm_create(HWND hwnd_) override {
    set_parent_windows(hwnd_);
    return register_child(hwnd_, std::make_unique<tgraph_test_window>(hwnd_, this, title));
  }
};

LRESULT GraphTestWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return the_graph_test_manager->handle_message(h, m, w, l);
}

std::unique_ptr<tmdi_manager> make_graph_test_manager(const tmanager_context& context) {
  return std::make_unique<tgraph_test_manager>(context);
}

class graph_window : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    register_menu("GraphTestMenu", {menu_popup("&File", {menu_item(CM_QUIT, "&Quit")}),
                                    menu_popup("&Window", {menu_item(CM_CASCADE, "&Cascade")})});
    start({{static_cast<int>(CM_OPEN_GRAPH_TEST), "GraphTestChild", "Graph Test", "GraphTestMenu", 1,
            make_graph_test_manager}});
    command(CM_OPEN_GRAPH_TEST);
    hwnd = active();
    ASSERT_NE(hwnd, nullptr);
    window = child_object<tgraph_test_window>(0, hwnd);
    ASSERT_NE(window, nullptr);
  }

  // Spoils the window's surface without telling the window.
  void scribble(COLORREF color) {
    HDC dc = GetDC(hwnd);
    RECT client_rect{};
    GetClientRect(hwnd, &client_rect);
    tgdi_object brush(CreateSolidBrush(color));
    FillRect(dc, &client_rect, static_cast<HBRUSH>(brush.get()));
    ReleaseDC(hwnd, dc);
  }

  // The clipboard gives back what it held, so that counts see only our objects.
  static void empty_clipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
  // Closes the window the fixture opened, agreeing to the question.
  void close_test_window() {
    user.boxes().expect("Graph Test", "OK to close window?", IDOK);
    click_close_box(hwnd);
    pump_messages();
    ASSERT_FALSE(IsWindow(hwnd));
    window = nullptr;
  }

  HWND hwnd = nullptr;
  tgraph_test_window* window = nullptr;
};

}  // namespace

TEST_F(graph_window, starts_with_a_memory_context_defaults_and_no_picture) {
  EXPECT_NE(window->memory_dc, nullptr);
  EXPECT_EQ(window->hbitmap, nullptr);
  EXPECT_EQ(window->graph_window.hdc, nullptr);
  EXPECT_EQ(window->graph_window.hwnd, hwnd);
  EXPECT_EQ(window->selected_item, 0);
  ASSERT_NE(window->item_collection, nullptr);
  EXPECT_EQ(window->item_collection->get_count(), 29u);
  EXPECT_EQ(window->setup_rec.x_max, 1.0f);
  // The layout of creation is known: its client size is the window's.
  RECT client_rect{};
  GetClientRect(hwnd, &client_rect);
  EXPECT_EQ(window->graph_window.client_width, client_rect.right);
  // No picture: painting leaves the white class background.
  repaint(hwnd);
  EXPECT_EQ(screen_pixel(hwnd, client_rect.right / 2, client_rect.bottom / 2), white);
}

TEST_F(graph_window, paints_the_kept_picture_back_and_stretches_it_after_a_resize) {
  ASSERT_EQ(window->draw(), 1);
  EXPECT_EQ(window->graph_window.hdc, nullptr);  // saving released the context
  ASSERT_NE(window->hbitmap, nullptr);
  const graph_window_struct& gw = window->graph_window;
  const int x = (gw.plot_rect.left + gw.plot_rect.right) / 2;
  const int y = (gw.plot_rect.top + gw.plot_rect.bottom) / 2;
  EXPECT_EQ(GetPixel(window->memory_dc, x, y), red);
  EXPECT_EQ(GetPixel(window->memory_dc, gw.plot_rect.left - 1, y), white);

  // The surface is spoiled behind the window's back; only a real paint
  // handler brings the picture back.
  scribble(blue);
  EXPECT_EQ(screen_pixel(hwnd, x, y), blue);
  repaint(hwnd);
  EXPECT_EQ(screen_pixel(hwnd, x, y), red);
  EXPECT_EQ(screen_pixel(hwnd, gw.plot_rect.left - 1, y), white);
  save_client_png(hwnd, picture_path("graph_window_drawn"));

  // Twice as wide: the picture is stretched, not redrawn.
  const int saved_width = gw.client_rect.right;
  const int saved_height = gw.client_rect.bottom;
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  MoveWindow(hwnd, 0, 0, (outer.right - outer.left) + saved_width, outer.bottom - outer.top, TRUE);
  repaint(hwnd);
  RECT now{};
  GetClientRect(hwnd, &now);
  ASSERT_EQ(now.right, 2 * saved_width);
  EXPECT_EQ(now.bottom, saved_height);
  EXPECT_EQ(screen_pixel(hwnd, 2 * gw.plot_rect.left + 1, y), red);
  EXPECT_EQ(screen_pixel(hwnd, 2 * gw.plot_rect.left - 3, y), white);
  EXPECT_EQ(screen_pixel(hwnd, 2 * (gw.plot_rect.right - 1) - 1, y), red);
  EXPECT_EQ(gw.client_rect.right, saved_width);  // the layout waits for the next drawing
  save_client_png(hwnd, picture_path("graph_window_stretched"));
}

TEST_F(graph_window, clipboard_gets_what_the_client_area_shows) {
  // Before anything was drawn: the blank client at the layout's size.
  ASSERT_EQ(window->OnCopyToClipboard(), 1);
  ASSERT_TRUE(OpenClipboard(hwnd));
  HBITMAP blank = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  CloseClipboard();
  ASSERT_NE(blank, nullptr);
  {
    tbitmap_reader reader(blank);
    const SIZE size = reader.size(blank);
    EXPECT_EQ(size.cx, window->graph_window.client_rect.right);
    EXPECT_EQ(size.cy, window->graph_window.client_rect.bottom);
    EXPECT_EQ(reader.at(size.cx / 2, size.cy / 2), white);
  }

  ASSERT_EQ(window->draw(), 1);
  repaint(hwnd);
  // A mark on the screen that is not in the kept picture is copied too.
  HDC dc = GetDC(hwnd);
  SetPixel(dc, 3, 4, blue);
  ReleaseDC(hwnd, dc);
  command(CM_COPY_TO_CLIPBOARD);
  ASSERT_TRUE(OpenClipboard(hwnd));
  HBITMAP copy = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  CloseClipboard();
  ASSERT_NE(copy, nullptr);
  tbitmap_reader reader(copy);
  const RECT& p = window->graph_window.plot_rect;
  const SIZE size = reader.size(copy);
  for (int y = 0; y < size.cy; y += 23) {
    for (int x = 0; x < size.cx; x += 17) ASSERT_EQ(reader.at(x, y), screen_pixel(hwnd, x, y)) << x << ", " << y;
  }
  EXPECT_EQ(reader.at(p.left, p.top), red);
  EXPECT_EQ(reader.at(3, 4), blue);
  EXPECT_EQ(GetPixel(window->memory_dc, 3, 4), white);
}

TEST_F(graph_window, graph_setup_ok_invalidates_and_cancel_keeps_the_edits) {
  auto edit_x_max = [&](const char* value, int end_button) {
    user.expect_dialog("LIST_DIALOG")
        .inspect([&](HWND d) {
          EXPECT_EQ(caption_of(d), "Graph Setup");
          EXPECT_EQ(item_text(d, 452), "Select Graph Parameter:");
          EXPECT_EQ(SendDlgItemMessage(d, 451, LB_GETCURSEL, 0, 0), 0);
        })
        .double_click(451, 1)
        .press(end_button);
    user.expect_dialog("INPUT_DIALOG").set_text(200, value).press(IDOK);
  };
  edit_x_max("7.5", IDCANCEL);
  EXPECT_EQ(window->respond_wm_graph_setup(), 0);
  EXPECT_EQ(window->setup_rec.x_max, 7.5f);

  ASSERT_EQ(window->draw(), 1);
  repaint(hwnd);
  scribble(blue);
  edit_x_max("3", IDOK);
  command(CM_GRAPH_SETUP);
  EXPECT_EQ(window->setup_rec.x_max, 3.0f);
  // OK invalidated the window: the kept picture is back.
  const RECT& p = window->graph_window.plot_rect;
  EXPECT_EQ(screen_pixel(hwnd, p.left + 2, p.top + 2), red);
  EXPECT_EQ(static_cast<ttyped_data_obj*>(static_cast<teditable_line*>(window->item_collection->at(2)))->display_str,
            std::string("X Max:   3.0000"));
}

TEST_F(graph_window, print_is_answered_and_closing_asks_first) {
  EXPECT_EQ(window->respond_wm_print(), 1);
  user.boxes().expect("Graph Test", "OK to close window?", IDCANCEL);
  click_close_box(hwnd);
  pump_messages();
  EXPECT_TRUE(IsWindow(hwnd));
  user.boxes().expect("Graph Test", "OK to close window?", IDOK);
  click_close_box(hwnd);
  pump_messages();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(managers[0]->child_list->get_count(), 0u);
}

TEST_F(graph_window, two_drawings_keep_one_picture_and_closing_leaves_nothing) {
  close_test_window();
  empty_clipboard();
  const tlive_objects before = live_objects();
  command(CM_OPEN_GRAPH_TEST);
  hwnd = active();
  window = child_object<tgraph_test_window>(0, hwnd);
  ASSERT_NE(window, nullptr);
  const tlive_objects opened = live_objects();
  EXPECT_EQ(opened.device_contexts, before.device_contexts + 1);  // memory_dc

  ASSERT_EQ(window->draw(), 1);
  const tlive_objects once = live_objects();
  EXPECT_EQ(once.gdi_objects, opened.gdi_objects + 1);  // the picture
  EXPECT_EQ(once.device_contexts, opened.device_contexts);
  ASSERT_EQ(window->draw(), 1);
  repaint(hwnd);
  command(CM_COPY_TO_CLIPBOARD);  // the clipboard owns its copy: count it apart
  const tlive_objects twice = live_objects();
  EXPECT_EQ(twice.gdi_objects, once.gdi_objects + 1);
  EXPECT_EQ(twice.device_contexts, once.device_contexts);

  close_test_window();
  const tlive_objects closed = live_objects();
  EXPECT_EQ(closed.gdi_objects, before.gdi_objects + 1);  // only the clipboard's bitmap
  EXPECT_EQ(closed.device_contexts, before.device_contexts);
  EXPECT_EQ(closed.windows, before.windows);
}

TEST_F(graph_window, each_gdi_failure_is_told_and_leaks_nothing) {
  struct tcase {
    const char* function;
    int skip;
    bool copy;  // OnCopyToClipboard, else a drawing pass
    const char* caption;
    const char* text;
  } cases[] = {
      {"CreateCompatibleBitmap", 0, false, "tmdi_graph_window::save_image_to_bitmap", "Problem creating hbitmap."},
      {"SelectObject", 0, false, "tmdi_graph_window::save_image_to_bitmap", "Problem with SelectObject."},
      {"StretchBlt", 0, false, "tmdi_graph_window::save_image_to_bitmap", "Problem with StretchBlt."},
      {"GetDC", 0, false, "UWGRSET", "Problem getting DC for this window!"},
      {"GetDC", 0, true, "tmdi_graph_window", "Problem creating window_dc."},
      {"CreateCompatibleDC", 0, true, "tmdi_graph_window", "Problem creating clipboard_dc."},
      {"CreateCompatibleBitmap", 0, true, "tmdi_graph_window", "Problem creating hclipboard_bitmap."},
      {"SelectObject", 0, true, "tmdi_graph_window", "Problem with clipboard SelectObject."},
      {"StretchBlt", 0, true, "tmdi_graph_window", "Problem with clipboard StretchBlt."},
  };
  ASSERT_EQ(window->draw(), 1);  // a picture to keep or lose
  for (const tcase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.function << ": " << c.text);
    empty_clipboard();
    const tlive_objects before = live_objects();
    user.boxes().expect(c.caption, c.text);
    fail_next_call(c.function, c.skip);
    EXPECT_EQ(c.copy ? window->OnCopyToClipboard() : window->draw(), 0);
    clear_injected_failures();
    const std::size_t shown = user.boxes().shown().size();
    ASSERT_GE(shown, 1u);
    EXPECT_EQ(user.boxes().shown()[shown - 1].style, unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION));
    // A failed save keeps the context for the window to release.
    release_dc(&window->graph_window);
    ASSERT_EQ(window->draw(), 1);  // and the window goes on working
    const tlive_objects after = live_objects();
    EXPECT_EQ(after.gdi_objects, before.gdi_objects);
    EXPECT_EQ(after.device_contexts, before.device_contexts);
  }
  empty_clipboard();  // fails when a failing copy left the clipboard open
}

TEST_F(graph_window, without_contexts_saving_says_which_is_missing) {
  user.boxes().expect("tmdi_graph_window::save_image_to_bitmap", "Window DC not available.");
  EXPECT_EQ(window->save_image_to_bitmap(), 0);
  ASSERT_EQ(graph_setup(&window->graph_window), 1);
  HDC memory = window->memory_dc;
  window->memory_dc = nullptr;
  user.boxes().expect("tmdi_graph_window::save_image_to_bitmap", "Memory DC not available.");
  EXPECT_EQ(window->save_image_to_bitmap(), 0);
  window->memory_dc = memory;
  EXPECT_EQ(window->save_image_to_bitmap(), 1);

  // A window whose memory context cannot be made goes away again.
  close_test_window();
  const tlive_objects before = live_objects();
  user.boxes().expect("tmdi_graph_window", "Problem creating memory_dc.");
  fail_next_call("CreateCompatibleDC");
  command(CM_OPEN_GRAPH_TEST);
  clear_injected_failures();
  EXPECT_EQ(client_children(), 0);
  EXPECT_EQ(managers[0]->child_list->get_count(), 0u);
  EXPECT_EQ(live_objects().device_contexts, before.device_contexts);
  EXPECT_EQ(live_objects().windows, before.windows);
}
