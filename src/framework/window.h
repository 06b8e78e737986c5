#pragma once
// The base of every window object: it owns one window class, binds one window
// handle to the object, and turns the messages the program cares about into
// one virtual handler each. A handler answers nonzero when it handled the
// message; otherwise the message goes on to default_window_proc.
//
// Win32 calls plain procedures, not objects: every class has a procedure that
// forwards to handle_message of the object named by its global, which
// set_global_ptr fills just before the class is registered.

#include "platform/win_user.h"

class twindow {
 public:
  // Objects that are never registered (MDI children) pass nulls for all but
  // the title.
  twindow(HINSTANCE instance, WNDPROC wnd_proc, int wnd_extra, const char* menu_name, const char* title,
          const char* class_name, const char* icon_name);
  virtual ~twindow() = default;
  twindow(const twindow&) = delete;
  twindow& operator=(const twindow&) = delete;

  // Publishes the object in its global, then registers its class; a taken
  // name is reported and start-up goes on.
  virtual void register_window_class();
  virtual void set_global_ptr();

  virtual int respond_wm_create(HWND hwnd);
  virtual int respond_wm_command(WPARAM id, LPARAM lparam);
  virtual int respond_wm_paint();
  virtual int respond_wm_mdiactivate(HWND hwnd, WPARAM wparam, LPARAM lparam);
  virtual int respond_wm_size(LPARAM lparam);
  virtual int respond_wm_hscroll(WPARAM wparam, LPARAM lparam);
  virtual int respond_wm_vscroll(WPARAM wparam, LPARAM lparam);
  // Nonzero refuses: the window may not be closed.
  virtual int respond_wm_queryendsession();
  // Nonzero keeps the window open.
  virtual int respond_wm_close();
  virtual int respond_wm_destroy(HWND hwnd);

  virtual LRESULT default_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  virtual LRESULT handle_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  WNDCLASS wndclass;
  HWND hwnd;
  const char* title;  // not owned
};

// For windows inside the MDI client: the default procedure is the MDI child's.
class tmdi_window : public twindow {
 public:
  using twindow::twindow;

  LRESULT default_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
};
