#pragma once
// What the tests of the window side share: a scripted user for whom anything
// modal nobody scripted is a failure, and window classes whose procedure
// records every message it gets and can be told how to answer.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/win32.h"

struct tseen {
  HWND window;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

// The messages every recording window got, in order, and per-window answers.
class tmessage_log {
 public:
  static tmessage_log& get() {
    static tmessage_log log;
    return log;
  }
  std::vector<tseen> seen;
  // Runs instead of the default procedure when set for that window or class.
  std::map<HWND, std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>> handlers;
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> on_create;  // for windows not yet known
  std::map<HWND, std::string> names;

  // "name:MSG" for the messages in `wanted`, in order.
  std::vector<std::string> story(const std::vector<UINT>& wanted) const {
    std::vector<std::string> out;
    for (const tseen& s : seen) {
      bool listed = false;
      for (UINT w : wanted) listed = listed || w == s.msg;
      if (!listed) continue;
      auto name = names.find(s.window);
      out.push_back((name == names.end() ? std::string("?") : name->second) + ":" + message_name(s.msg));
    }
    return out;
  }

  static std::string message_name(UINT msg) {
    switch (msg) {
      case WM_CREATE: return "CREATE";
      case WM_DESTROY: return "DESTROY";
      case WM_SIZE: return "SIZE";
      case WM_PAINT: return "PAINT";
      case WM_CLOSE: return "CLOSE";
      case WM_COMMAND: return "COMMAND";
      case WM_MDIACTIVATE: return "MDIACTIVATE";
      case WM_QUERYENDSESSION: return "QUERYENDSESSION";
      case WM_LBUTTONDOWN: return "LBUTTONDOWN";
      case WM_LBUTTONUP: return "LBUTTONUP";
      case WM_MOUSEMOVE: return "MOUSEMOVE";
      default: return std::to_string(msg);
    }
  }

  void clear() {
    seen.clear();
    handlers.clear();
    names.clear();
    on_create = nullptr;
  }
};

// Window procedures of the recording classes: plain windows (DefWindowProc),
// MDI children (DefMDIChildProc) and frames (DefFrameProc with the client
// stored by the test).
inline HWND& test_mdi_client() {
  static HWND client = nullptr;
  return client;
}

template <int kind>
LRESULT recording_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  tmessage_log& log = tmessage_log::get();
  log.seen.push_back({window, msg, wparam, lparam});
  auto handler = log.handlers.find(window);
  if (handler != log.handlers.end()) return handler->second(window, msg, wparam, lparam);
  if (msg == WM_CREATE && log.on_create) return log.on_create(window, msg, wparam, lparam);
  if (kind == 1) return DefMDIChildProc(window, msg, wparam, lparam);
  if (kind == 2) return DefFrameProc(window, test_mdi_client(), msg, wparam, lparam);
  return DefWindowProc(window, msg, wparam, lparam);
}

// Registers (once) and returns the class name of a recording class.
inline const char* recording_class(int kind) {
  static const char* names[] = {"TestPlain", "TestChild", "TestFrame"};
  static bool registered[3] = {false, false, false};
  if (!registered[kind]) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = kind == 0 ? recording_proc<0> : kind == 1 ? recording_proc<1> : recording_proc<2>;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = names[kind];
    RegisterClass(&wc);
    registered[kind] = true;
  }
  return names[kind];
}

class tlayer_test : public ::testing::Test {
 protected:
  void SetUp() override {
    tmessage_log::get().clear();
    user.on_unexpected = [](const std::string& what) { ADD_FAILURE() << "not scripted: " << what; };
    set_headless_screen_size(1280, 1024);
  }
  void TearDown() override {
    for (HWND w : made)
      if (IsWindow(w)) DestroyWindow(w);
    pump_messages();
    tmessage_log::get().clear();
    EXPECT_EQ(user.pending(), 0u) << "scripted steps left unused";
  }

  // A top-level frame with an MDI client whose window list goes into `window_menu`.
  HWND make_frame(HMENU menu = nullptr, HMENU window_menu = nullptr) {
    HWND frame = CreateWindow(recording_class(2), "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, menu,
                              GetModuleHandle(nullptr), nullptr);
    tmessage_log::get().names[frame] = "frame";
    CLIENTCREATESTRUCT ccs{window_menu, 2000};
    HWND client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), frame,
                               reinterpret_cast<HMENU>(1), GetModuleHandle(nullptr), &ccs);
    test_mdi_client() = client;
    tmessage_log::get().names[client] = "client";
    ShowWindow(frame, SW_SHOWNORMAL);
    made.push_back(frame);
    return frame;
  }

  HWND make_child(const std::string& name, const char* title = "Child") {
    MDICREATESTRUCT mcs{recording_class(1), title, GetModuleHandle(nullptr), CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    std::string pending = name;
    tmessage_log::get().on_create = [pending](HWND w, UINT, WPARAM, LPARAM) -> LRESULT {
      tmessage_log::get().names[w] = pending;
      return 0;
    };
    HWND child = reinterpret_cast<HWND>(
        SendMessage(test_mdi_client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    tmessage_log::get().on_create = nullptr;
    return child;
  }

  std::vector<HWND> made;
  tscripted_user user;
};
