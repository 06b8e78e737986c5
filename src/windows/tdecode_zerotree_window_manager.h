#pragma once
// The manager of the zerotree decoder windows ("ZDECChild"): on "Open
// Wavelet Zerotree &Decoding Window..." it asks for the .koz file and makes
// a tdecode_zerotree_window for it; Cancel removes the new window again.

#include <memory>

#include "framework/mdi_kind.h"
#include "framework/mdi_manager.h"

class tdecode_zerotree_window_manager : public tmdi_manager {
 public:
  tdecode_zerotree_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* menu_name,
                                  const char* class_name);

  void set_global_ptr() override;
  int respond_wm_create(HWND hwnd) override;
};

extern tdecode_zerotree_window_manager* the_decode_zerotree_window_manager;
LRESULT DecodeZWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

std::unique_ptr<tmdi_manager> make_decode_zerotree_window_manager(const tmanager_context& context);
