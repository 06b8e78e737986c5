/*
 * Attaches an object to an MDI child window that already exists, which is why the base class gets
 * no instance, procedure or class name. The client, frame and menu handles are read from the
 * manager.
 */
#include "framework/mdi_child_window.h"

#include "framework/mdi_manager.h"

tmdi_child_window::tmdi_child_window(HWND hwnd_, tmdi_manager* manager_, const char* title_)
    : tmdi_window(nullptr, nullptr, 0, nullptr, title_, nullptr, nullptr), manager(manager_) {
  hwnd = hwnd_;
}

int tmdi_child_window::respond_wm_mdiactivate(HWND hwnd_, WPARAM, LPARAM lparam) {
  // lparam names the window being activated, so a match means gaining activation and anything else
  // losing it.
  if (reinterpret_cast<HWND>(lparam) == hwnd_) {
    SendMessage(manager->hwnd_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(manager->hmenu),
                reinterpret_cast<LPARAM>(manager->hmenu_window));
  } else {
    SendMessage(manager->hwnd_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(manager->hmenu_frame),
                reinterpret_cast<LPARAM>(manager->hmenu_frame_window));
  }
  // WM_MDISETMENU does not redraw the menu bar itself.
  DrawMenuBar(manager->hwnd_frame);
  return 1;
}

int tmdi_child_window::respond_wm_queryendsession() { return respond_wm_close(); }

int tmdi_child_window::respond_wm_close() {
  const int answer = MessageBox(hwnd, "OK to close window?", title, MB_OKCANCEL | MB_ICONQUESTION);
  return answer == IDOK ? 0 : 1;
}
