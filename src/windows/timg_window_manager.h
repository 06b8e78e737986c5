#pragma once
// The manager of the image windows ("IMGChild"): on "&Open Image BMP file..."
// it asks for the BMP and makes a timg_window for it; Cancel removes the new
// window again.

#include <memory>

#include "framework/mdi_kind.h"
#include "framework/mdi_manager.h"

class timg_window_manager : public tmdi_manager {
 public:
  timg_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* class_name, const char* icon_name);

  void set_global_ptr() override;
  int respond_wm_create(HWND hwnd) override;
};

extern timg_window_manager* the_img_window_manager;
LRESULT IMGWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

std::unique_ptr<tmdi_manager> make_img_window_manager(const tmanager_context& context);
