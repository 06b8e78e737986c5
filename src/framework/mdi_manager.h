#pragma once
// One manager per kind of child window. It owns the kind's window class and
// the registry of the kind's live windows: every message of every window of
// the kind reaches the manager first, which creates and destroys the child
// objects itself and routes the rest to the object registered for the handle.
//
// A concrete kind overrides set_global_ptr (or fills its global in its
// constructor) and respond_wm_create, which builds its own child class and
// hands it to register_child.

#include <memory>

#include "framework/mdi_types.h"
#include "framework/window.h"

class object_list;
class tmdi_frame_window;

class tmdi_manager : public tmdi_window {
 public:
  static constexpr unsigned int max_children = 20;

  tmdi_manager(HINSTANCE instance, tmdi_frame_window* frame, WNDPROC wnd_proc, int wnd_extra,
               const char* menu_name, const char* title, const char* class_name, const char* icon_name);
  ~tmdi_manager() override;

  int respond_wm_create(HWND hwnd) override;
  int respond_wm_destroy(HWND hwnd) override;
  LRESULT handle_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;

  // The active MDI child (of any kind), or null.
  virtual HWND get_active_hwnd();
  // Takes over the record (made with new), registers it and runs the child's
  // respond_wm_create; 0 (after "Too many active windows", the record released)
  // when 20 windows of the kind are open.
  virtual int add_child_window(HWND hwnd, child_window_struct* record);
  // The record of `hwnd` and its position in child_list (0 and null: none).
  virtual child_window_struct* get_child_window(HWND hwnd, unsigned int* position);

  void init_menu(HINSTANCE instance, const char* menu_name, unsigned int window_position);
  void set_frame_menu(HMENU frame_menu, HMENU frame_window_menu);

  HWND hwnd_client;
  HWND hwnd_frame;
  HMENU hmenu;
  HMENU hmenu_window;
  HMENU hmenu_frame;
  HMENU hmenu_frame_window;
  tmdi_frame_window* frame_window;  // not owned
  std::unique_ptr<object_list> child_list;  // of child_window_struct*, owned
  unsigned int child_index;

 protected:
  // The first and last steps of every respond_wm_create: learn the client and
  // frame from the new window; register the object made for it (taking it
  // over) and return 1.
  void set_parent_windows(HWND hwnd);
  int register_child(HWND hwnd, std::unique_ptr<tmdi_child_window> window);
};
