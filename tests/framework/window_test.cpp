// The window base: its class record, registration, and message dispatch with
// the "nonzero means handled" convention.

#include "framework/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/gui_fixture.h"
#include "platform/win_gdi.h"

namespace {

class tprobe_window;
// Has to be set before a window of the class is created, because messages arrive while
// CreateWindow is still running.
tprobe_window* the_probe_window = nullptr;

// Declared ahead because the constructor passes it on; its body needs the complete class and so
// comes after it.
LRESULT ProbeWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Answers commands and close requests as told, and notes what reaches the
// default procedure.
class tprobe_window : public twindow {
 public:
  explicit tprobe_window(const char* class_name, const char* icon_name = nullptr)
      : twindow(GetModuleHandle(nullptr), ProbeWndProc, 0, nullptr, "Probe", class_name, icon_name) {}

  void set_global_ptr() override { the_probe_window = this; }
  // Zero passes the command on to the default procedure; nonzero ends its handling here.
  int respond_wm_command(WPARAM id, LPARAM) override {
    commands.push_back(static_cast<unsigned>(id));
    return command_answer;
  }
  int respond_wm_close() override { return close_answer; }
  // Overridden to log the messages nobody handled. The odd answer for WM_LBUTTONDOWN lets a test
  // recognise it on return; the rest must reach the real default, or windows would be neither
  // created nor destroyed properly.
  LRESULT default_window_proc(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) override {
    defaults.push_back(msg);
    if (msg == WM_LBUTTONDOWN) return 1234;
    return twindow::default_window_proc(hwnd_, msg, wparam, lparam);
  }

  int command_answer = 0;
  int close_answer = 0;
  std::vector<unsigned> commands;
  std::vector<UINT> defaults;
};

LRESULT ProbeWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return the_probe_window->handle_message(hwnd, msg, wparam, lparam);
}

bool contains(const std::vector<UINT>& v, UINT msg) { return std::find(v.begin(), v.end(), msg) != v.end(); }

class window_base : public tgui_test {
 protected:
  // Classes stay registered for the whole process: register the probe class once.
  HWND create_probe(tprobe_window& probe) {
    static bool registered = false;
    if (!registered) {
      probe.register_window_class();
      registered = true;
    } else {
      probe.set_global_ptr();
    }
    return CreateWindow("ProbeClass", "Probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                        GetModuleHandle(nullptr), nullptr);
  }
};

}  // namespace

TEST_F(window_base, fills_its_window_class) {
  // The constructor alone fills the record, so nothing is registered and no window is made.
  // Without an icon name the stock application icon is used.
  tprobe_window plain("PlainClass");
  EXPECT_EQ(plain.wndclass.style, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
  EXPECT_EQ(plain.wndclass.lpfnWndProc, &ProbeWndProc);
  EXPECT_EQ(plain.wndclass.cbClsExtra, 0);
  EXPECT_EQ(plain.wndclass.cbWndExtra, 0);
  EXPECT_EQ(plain.wndclass.hIcon, LoadIcon(nullptr, IDI_APPLICATION));
  EXPECT_EQ(plain.wndclass.hCursor, LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(plain.wndclass.hbrBackground, GetStockObject(WHITE_BRUSH));
  EXPECT_STREQ(plain.wndclass.lpszClassName, "PlainClass");
  EXPECT_EQ(plain.hwnd, nullptr);
  EXPECT_STREQ(plain.title, "Probe");

  tprobe_window with_icon("IconClass", "KOR_ICON");
  EXPECT_NE(with_icon.wndclass.hIcon, nullptr);
}

TEST_F(window_base, a_taken_class_name_is_reported_and_nothing_else_happens) {
  // Use this name in no other test: the class stays registered, and then even the first
  // registration would fail.
  tprobe_window first("TakenClass");
  tprobe_window second("TakenClass");
  first.register_window_class();
  EXPECT_TRUE(user.boxes().shown().empty());
  user.boxes().expect("uwwin", "Window registration failed for class:\r\nTakenClass", IDOK);
  second.register_window_class();
  EXPECT_EQ(the_probe_window, &second);  // published before registering
  ASSERT_EQ(user.boxes().shown().size(), 1u);
  EXPECT_EQ(user.boxes().shown()[0].style, MB_OKCANCEL | MB_ICONEXCLAMATION);
}

TEST_F(window_base, dispatch_and_the_handled_convention) {
  tprobe_window probe("ProbeClass");
  HWND window = create_probe(probe);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(probe.hwnd, window);
  EXPECT_TRUE(contains(probe.defaults, WM_CREATE));  // respond_wm_create answers 0

  // outside the table: straight to the default procedure, its answer unchanged
  EXPECT_EQ(SendMessage(window, WM_LBUTTONDOWN, 0, 0), 1234);

  // Creating the window has already logged several messages, so the list is emptied before looking
  // for WM_COMMAND.
  probe.defaults.clear();
  probe.command_answer = 1;
  // A handled message returns 0 to the sender, not the handler's own 1.
  EXPECT_EQ(SendMessage(window, WM_COMMAND, 77, 0), 0);
  EXPECT_FALSE(contains(probe.defaults, WM_COMMAND));
  probe.command_answer = 0;
  SendMessage(window, WM_COMMAND, MAKEWPARAM(78, 0), 0);
  EXPECT_TRUE(contains(probe.defaults, WM_COMMAND));
  EXPECT_EQ(probe.commands, (std::vector<unsigned>{77, 78}));

  // a close handler that answers nonzero keeps the window
  probe.close_answer = 1;
  SendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  probe.close_answer = 0;
  // With 0 the request goes on to the default procedure, which destroys the window. That also has
  // to happen before the probe leaves scope.
  SendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
}
