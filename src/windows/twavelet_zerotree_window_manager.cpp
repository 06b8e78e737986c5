/*
 * Creates the encoder windows and routes their messages. Windows calls the plain function
 * WaveletZWndProc, which reaches the manager through a global pointer; the manager then asks for a
 * BMP and registers a window object for the new child, or removes the child on Cancel.
 */
#include "windows/twavelet_zerotree_window_manager.h"

#include <string>

#include "windows/choose_bmp_file.h"
#include "windows/twavelet_zerotree_window.h"

twavelet_zerotree_window_manager* the_wavelet_zerotree_window_manager = nullptr;

LRESULT WaveletZWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The pointer is used without a test, so set_global_ptr must have run before a window of this
  // class gets its first message.
  return the_wavelet_zerotree_window_manager->handle_message(hwnd, msg, wparam, lparam);
}

twavelet_zerotree_window_manager::twavelet_zerotree_window_manager(HINSTANCE instance, tmdi_frame_window* frame,
                                                                   const char* menu_name, const char* class_name)
    : tmdi_manager(instance, frame, WaveletZWndProc, 0, menu_name, "Wavelet Zerotree Window", class_name,
                   "KOR_ICON") {}

void twavelet_zerotree_window_manager::set_global_ptr() { the_wavelet_zerotree_window_manager = this; }

int twavelet_zerotree_window_manager::respond_wm_create(HWND hwnd_) {
  set_parent_windows(hwnd_);
  std::string name;
  if (!choose_bmp_file(hwnd_client, "Bitmap File", name)) {
    // hwnd_ is gone once this returns, so no window object is made for it.
    SendMessage(hwnd_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
    return 1;
  }
  return register_child(hwnd_, std::make_unique<twavelet_zerotree_window>(hwnd_, this, name.c_str()));
}

std::unique_ptr<tmdi_manager> make_wavelet_zerotree_window_manager(const tmanager_context& context) {
  // No class menu: the window class is registered without one.
  return std::make_unique<twavelet_zerotree_window_manager>(context.instance, context.frame, nullptr, "ZENCChild");
}
