#pragma once
// The manager of the image subtraction windows ("SUBChild"). It has no file
// to ask for: on "Open Su&btraction Window" it takes the newest window of an
// original manager and the newest of a decoded manager, checks their gray
// images and only then makes a tsub_window for them; each refusal is told
// and removes the new window again.
//
// Each side has a primary and, optionally, an alternate manager. The side
// searches the manager it used last and switches to the other one only when
// that has no window open; the switch persists. At start-up the original
// side is the image windows alone and the decoded side the wavelet
// compression windows, then the zerotree decoder windows.

#include <memory>

#include "framework/mdi_kind.h"
#include "framework/mdi_manager.h"

class timage;

class tsub_window_manager : public tmdi_manager {
 public:
  // One original manager and one decoded manager (either may be null: that
  // side then never finds a window).
  tsub_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* menu_name, const char* class_name,
                      const char* icon_name, tmdi_manager* original, tmdi_manager* decoded);
  // Two original managers, one decoded manager.
  tsub_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* menu_name, const char* class_name,
                      const char* icon_name, tmdi_manager* original, tmdi_manager* original_2,
                      tmdi_manager* decoded);
  // One original manager, two decoded managers; `flag` is not used (it
  // tells this form from the one above).
  tsub_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* menu_name, const char* class_name,
                      const char* icon_name, tmdi_manager* original, tmdi_manager* decoded,
                      tmdi_manager* decoded_2, int flag);

  void set_global_ptr() override;
  int respond_wm_create(HWND hwnd) override;

  timage* original_image;  // not owned: of the window chosen by the last creation
  timage* decoded_image;   // not owned
  tmdi_manager* original_manager;  // the original side's manager searched first
  tmdi_manager* original_primary;
  tmdi_manager* original_alternate;  // or null
  tmdi_manager* decoded_manager;
  tmdi_manager* decoded_primary;
  tmdi_manager* decoded_alternate;  // or null

 private:
  // Refuses the new window: `text` in a style 4 box, then the window goes.
  int refuse(HWND hwnd, const char* caption, const char* text);
};

extern tsub_window_manager* the_sub_window_manager;
LRESULT SUBWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Start-up's manager: the image windows against the wavelet compression
// windows, then the zerotree decoder windows.
std::unique_ptr<tmdi_manager> make_sub_window_manager(const tmanager_context& context);
