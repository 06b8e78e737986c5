/*
 * Fills a window class description, registers it, and turns incoming messages into calls of
 * virtual handlers. A message enters handle_message, which binds its handle to the object, picks
 * the handler by message number and falls back to default_window_proc when the answer is 0. The
 * base handlers answer 0, so a derived class overrides just the messages it needs.
 */
#include "framework/window.h"

#include "messages/message_box.h"
#include "platform/win_gdi.h"

// Nothing is registered yet. The menu, class name and title pointers are stored, not copied, so
// the strings must stay valid for as long as they are used.
twindow::twindow(HINSTANCE instance, WNDPROC wnd_proc, int wnd_extra, const char* menu_name,
                 const char* title_, const char* class_name, const char* icon_name)
    : wndclass{}, hwnd(nullptr), title(title_) {
  wndclass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wndclass.lpfnWndProc = wnd_proc;
  wndclass.cbClsExtra = 0;
  wndclass.cbWndExtra = wnd_extra;
  wndclass.hInstance = instance;
  // A null instance makes LoadIcon take the stock system icon instead of a resource of the
  // program.
  wndclass.hIcon = icon_name != nullptr ? LoadIcon(instance, icon_name) : LoadIcon(nullptr, IDI_APPLICATION);
  wndclass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wndclass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wndclass.lpszMenuName = menu_name;
  wndclass.lpszClassName = class_name;
}

void twindow::register_window_class() {
  set_global_ptr();
  if (RegisterClass(&wndclass) == 0) {
    message_printf(4, "uwwin", "Window registration failed for class:\r\n%s",
                   wndclass.lpszClassName != nullptr ? wndclass.lpszClassName : "");
  }
}

void twindow::set_global_ptr() {}

int twindow::respond_wm_create(HWND hwnd_) {
  hwnd = hwnd_;
  return 0;
}

int twindow::respond_wm_command(WPARAM, LPARAM) { return 0; }
int twindow::respond_wm_paint() { return 0; }
int twindow::respond_wm_mdiactivate(HWND, WPARAM, LPARAM) { return 0; }
int twindow::respond_wm_size(LPARAM) { return 0; }
int twindow::respond_wm_hscroll(WPARAM, LPARAM) { return 0; }
int twindow::respond_wm_vscroll(WPARAM, LPARAM) { return 0; }
int twindow::respond_wm_queryendsession() { return 0; }
int twindow::respond_wm_close() { return 0; }
int twindow::respond_wm_destroy(HWND) { return 0; }

LRESULT twindow::default_window_proc(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd_, msg, wparam, lparam);
}

LRESULT twindow::handle_message(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Set on every message because one object can serve several windows; handlers without a handle
  // parameter, such as respond_wm_paint, depend on it.
  hwnd = hwnd_;
  int handled = 0;
  switch (msg) {
    case WM_CREATE: handled = respond_wm_create(hwnd_); break;
    case WM_DESTROY: handled = respond_wm_destroy(hwnd_); break;
    case WM_SIZE: handled = respond_wm_size(lparam); break;
    case WM_PAINT: handled = respond_wm_paint(); break;
    case WM_CLOSE: handled = respond_wm_close(); break;
    case WM_QUERYENDSESSION: handled = respond_wm_queryendsession(); break;
    case WM_COMMAND: handled = respond_wm_command(wparam, lparam); break;
    case WM_HSCROLL: handled = respond_wm_hscroll(wparam, lparam); break;
    case WM_VSCROLL: handled = respond_wm_vscroll(wparam, lparam); break;
    case WM_MDIACTIVATE: handled = respond_wm_mdiactivate(hwnd_, wparam, lparam); break;
    default: break;
  }
  // For WM_CLOSE and WM_QUERYENDSESSION this 0 is itself the refusal: the default procedure, which
  // would destroy the window or agree to the end of the session, is not reached.
  if (handled != 0) return 0;
  // The handle of this message, even if a handler let messages of another
  // window of the same object through in the meantime.
  return default_window_proc(hwnd_, msg, wparam, lparam);
}

LRESULT tmdi_window::default_window_proc(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) {
  // MDI children need this procedure instead of DefWindowProc, or activation, maximizing and the
  // child's menu keys stop working with the frame.
  return DefMDIChildProc(hwnd_, msg, wparam, lparam);
}
