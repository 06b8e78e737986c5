#pragma once
// The base of the object serving one MDI child window. While the window is
// active its kind's menu is in the frame; closing it asks the user first.

#include "framework/window.h"

class tmdi_manager;

class tmdi_child_window : public tmdi_window {
 public:
  tmdi_child_window(HWND hwnd, tmdi_manager* manager, const char* title);
  ~tmdi_child_window() override = default;

  // Installs the kind's menu when this window gains activation and the
  // frame's own when it loses it.
  int respond_wm_mdiactivate(HWND hwnd, WPARAM wparam, LPARAM lparam) override;
  // Refuses (nonzero) unless the user agreed to close.
  int respond_wm_queryendsession() override;
  // "OK to close window?"; nonzero keeps the window.
  int respond_wm_close() override;

  tmdi_manager* manager;  // not owned
};
