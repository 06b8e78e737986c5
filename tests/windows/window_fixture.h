#pragma once
// A frame with the MDI kinds a test names (rows shaped like the program's
// kinds table), driven as a user would: menu commands, the scripted user for
// every file dialog and box, pumping, reading the screen back.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/window_kinds.h"
#include "framework/commands.h"
#include "framework/mdi_frame_window.h"
#include "framework/mdi_manager.h"
#include "framework/mdi_types.h"
#include "gui/gui_fixture.h"
#include "messages/object_list.h"
#include "platform/gdi_guard.h"
#include "platform/headless.h"
#include "platform/win_gdi.h"
#include "../app/kor_runner.h"
#include "image/bmp_gray_image.h"
#include "image/timage.h"
#include "support/test_support.h"

class twindow_test : public tgui_test {
 protected:
  void SetUp() override {
    tgui_test::SetUp();
    set_headless_screen_size(1280, 1024);
    register_menu("WindowTestFrameMenu",
                  {menu_popup("&File", {menu_item(CM_OPEN_IMAGE, "&Open Image BMP file..."),
                                        menu_item(CM_OPEN_WAVELET, "Open &Wavelet Compression Window..."),
                                        menu_separator(), menu_item(CM_QUIT, "&Quit")})});
  }

  // Builds the frame and one manager per row, registers their classes (once
  // per process) and menus, and shows the frame at width x height.
  void start(const std::vector<tmdi_kind>& rows, int width = 1000, int height = 800) {
    const HINSTANCE instance = GetModuleHandle(nullptr);
    kinds.assign(rows.size(), tmdi_type_list_tag{});
    for (std::size_t i = 0; i < rows.size(); ++i) {
      kinds[i] = {rows[i].command_id, rows[i].class_name, rows[i].new_window_title,
                  i + 1 < rows.size() ? &kinds[i + 1] : nullptr};
    }
    frame = std::make_unique<tmdi_frame_window>(instance, FrameWndProc, 0, "", "Window Test Frame",
                                                "WindowTestFrame", nullptr, kinds.data(), 0);
    register_once(frame.get(), "WindowTestFrame");
    const tmanager_context context{instance, frame.get(), [this](const char* class_name) -> tmdi_manager* {
                                     for (auto& m : managers) {
                                       if (std::string(m->wndclass.lpszClassName) == class_name) return m.get();
                                     }
                                     return nullptr;
                                   }};
    frame->init_menu(instance, "WindowTestFrameMenu", 0);
    for (const tmdi_kind& row : rows) {
      managers.push_back(row.make_manager(context));
      tmdi_manager* m = managers.back().get();
      register_once(m, row.class_name);
      m->init_menu(instance, row.menu_name, row.window_position);
      m->set_frame_menu(frame->hmenu, frame->hmenu_window);
    }
    frame_hwnd = CreateWindow("WindowTestFrame", "Window Test Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                              0, width, height, nullptr, frame->hmenu, instance, nullptr);
    ASSERT_NE(frame_hwnd, nullptr);
    client = frame->hwnd_client;
    ShowWindow(frame_hwnd, SW_SHOWNORMAL);
    pump_messages();
  }

  void TearDown() override {
    if (frame_hwnd != nullptr && IsWindow(frame_hwnd)) {
      user.boxes().answer_all(IDOK);  // "OK to close window?" of the graph windows
      SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
      MSG msg{};
      while (IsWindow(frame_hwnd) && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
      pump_messages();
    }
    managers.clear();
    frame.reset();
    tgui_test::TearDown();
  }

  // Chooses a menu command as the user would and lets everything it caused happen.
  void command(UINT id) {
    SendMessage(frame_hwnd, WM_COMMAND, id, 0);
    pump_messages();
  }
  HWND active() { return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }
  int client_children() {
    int n = 0;
    for (HWND w = GetWindow(client, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) ++n;
    return n;
  }
  // The object serving child window `hwnd` of the manager at `index`.
  template <class twindow_class>
  twindow_class* child_object(std::size_t index, HWND hwnd) {
    unsigned int position = 0;
    child_window_struct* record = managers.at(index)->get_child_window(hwnd, &position);
    return record == nullptr ? nullptr : dynamic_cast<twindow_class*>(record->window.get());
  }
  // Opens a new window with the command `id`, the user typing `path` into
  // its file dialog; the new window (null when it went away again).
  HWND open_window(UINT id, const std::string& path) {
    user.expect_open_file(path);
    const int before = client_children();
    command(id);
    return client_children() > before ? active() : nullptr;
  }
  // Opens a window of the kind at index 0 with the command `id` (the user
  // typing `path`), gives it a 700 x 600 client area and returns its object;
  // null when the window went away again. `hwnd_out`, when given, receives
  // the window.
  template <class twindow_class>
  twindow_class* open_sized(UINT id, const std::string& path, HWND* hwnd_out = nullptr) {
    HWND hwnd = open_window(id, path);
    if (hwnd_out != nullptr) *hwnd_out = hwnd;
    if (hwnd == nullptr) return nullptr;
    size_client(hwnd, 700, 600);
    return child_object<twindow_class>(0, hwnd);
  }
  // Gives `window` a client area of width x height.
  static void size_client(HWND window, int width, int height) {
    RECT outer{}, inner{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    MoveWindow(window, 0, 0, width + (outer.right - outer.left) - inner.right,
               height + (outer.bottom - outer.top) - inner.bottom, TRUE);
    pump_messages();
  }
  // The picture `kor` writes with these arguments (input first, the output
  // file is added), as levels.
  static void kor_picture(const std::vector<std::string>& arguments, timage& levels) {
    std::vector<std::string> all{arguments[0], testdata_path(arguments[1]), temp_dir() + "/kor_out.bmp"};
    all.insert(all.end(), arguments.begin() + 2, arguments.end());
    const tkor_run run = run_kor(all);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(read_gray_levels_or_convert(all[2].c_str(), levels), 1);
  }
  // Every pixel of `dc` from (x, y) on shows the levels of `image` in gray;
  // the first mismatch is reported.
  static ::testing::AssertionResult shows_levels(HDC dc, int x, int y, const timage& image) {
    for (int i = 1; i <= image.rows; ++i) {
      for (int j = 1; j <= image.cols; ++j) {
        const unsigned v = image.pixels[i][j];
        const COLORREF seen = GetPixel(dc, x + j - 1, y + i - 1);
        if (seen != RGB(v, v, v)) {
          return ::testing::AssertionFailure() << "pixel (" << i << ", " << j << ") shows " << std::hex << seen
                                               << " for level " << std::dec << v;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The kept picture of `window` shows `expected` whole, from its top-left.
  template <class twindow_class>
  static ::testing::AssertionResult kept_shows(const twindow_class* window, const timage& expected) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, window->hbitmap);
    ::testing::AssertionResult shown = shows_levels(dc, 0, 0, expected);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return shown;
  }

  // Invalidates the whole client area and lets the paint happen.
  static void repaint(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    pump_messages();
  }
  static std::string caption_of(HWND window) {
    char text[512] = {};
    GetWindowText(window, text, sizeof text);
    return text;
  }

  std::vector<tmdi_type_list_tag> kinds;
  std::unique_ptr<tmdi_frame_window> frame;
  std::vector<std::unique_ptr<tmdi_manager>> managers;
  HWND frame_hwnd = nullptr;
  HWND client = nullptr;

 private:
  static void register_once(twindow* window, const std::string& class_name) {
    static std::set<std::string> registered;
    if (registered.insert(class_name).second) window->register_window_class();
    else window->set_global_ptr();
  }
};

// A bitmap's pixels read through a memory context.
class tbitmap_reader {
 public:
  explicit tbitmap_reader(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)), guard_(dc_, bitmap) {}
  ~tbitmap_reader() { DeleteDC(dc_); }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  SIZE size(HBITMAP bitmap) const {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
  }

 private:
  HDC dc_;
  tselect_guard guard_;
};
