#pragma once
// The frame: the program's main window. It makes the MDI client, opens a
// child of a kind when that kind's command arrives, answers the arrangement
// and program commands, and hands every other command to the active child.
// It closes only when every child agreed to close.

#include "framework/mdi_types.h"
#include "framework/window.h"

class tmdi_frame_window : public twindow {
 public:
  tmdi_frame_window(HINSTANCE instance, WNDPROC wnd_proc, int wnd_extra, const char* menu_name, const char* title,
                    const char* class_name, const char* icon_name, tmdi_type_list_tag* type_list,
                    int show_about);

  void set_global_ptr() override;
  // Makes the MDI client; shows the About box when asked to at construction.
  int respond_wm_create(HWND hwnd) override;
  int respond_wm_command(WPARAM id, LPARAM lparam) override;
  int respond_wm_queryendsession() override;
  // Close All, then keeps the frame (nonzero) while a child is left.
  int respond_wm_close() override;
  int respond_wm_destroy(HWND hwnd) override;
  LRESULT default_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;

  // Asks the client for a new child of `class_name`; the new window, or null.
  virtual HWND set_mdicreate(const char* class_name, const char* title);
  virtual int respond_wm_about();

  void init_menu(HINSTANCE instance, const char* menu_name, unsigned int window_position);

  HWND hwnd_client;
  CLIENTCREATESTRUCT client_create;
  WNDENUMPROC close_enum_proc;
  HWND hwnd_active;
  MDICREATESTRUCT mdi_create;
  tmdi_type_list_tag* type_list;  // not owned
  unsigned int last_command;
  HMENU hmenu;
  HMENU hmenu_window;
  int show_about;
};

// The frame object, read by FrameWndProc.
extern tmdi_frame_window* the_frame_window;
LRESULT FrameWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Close All, for each descendant of the client: restore it, ask it, and
// destroy it when it agrees. Always goes on with the next.
BOOL CloseEnumProc(HWND hwnd, LPARAM lparam);
