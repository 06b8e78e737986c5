#pragma once
// The manager of the zerotree encoder windows ("ZENCChild"): on "Open
// Wavelet &Zerotree Encoding Window..." it asks for the BMP and makes a
// twavelet_zerotree_window for it; Cancel removes the new window again.

#include <memory>

#include "framework/mdi_kind.h"
#include "framework/mdi_manager.h"

class twavelet_zerotree_window_manager : public tmdi_manager {
 public:
  twavelet_zerotree_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* menu_name,
                                   const char* class_name);

  void set_global_ptr() override;
  int respond_wm_create(HWND hwnd) override;
};

extern twavelet_zerotree_window_manager* the_wavelet_zerotree_window_manager;
LRESULT WaveletZWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

std::unique_ptr<tmdi_manager> make_wavelet_zerotree_window_manager(const tmanager_context& context);
