/*
 * Opens an image window for a picture the user picks. IMGWndProc forwards each message to the
 * manager in the global pointer, so set_global_ptr has to run before a window of this class is
 * created. Creation asks for the file and then registers a timg_window under the new handle.
 */
#include "windows/timg_window_manager.h"

#include <string>

#include "windows/choose_bmp_file.h"
#include "windows/timg_window.h"

timg_window_manager* the_img_window_manager = nullptr;

LRESULT IMGWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return the_img_window_manager->handle_message(hwnd, msg, wparam, lparam);
}

timg_window_manager::timg_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* class_name,
                                         const char* icon_name)
    : tmdi_manager(instance, frame, IMGWndProc, 0, nullptr, "Image Window", class_name, icon_name) {}

void timg_window_manager::set_global_ptr() { the_img_window_manager = this; }

int timg_window_manager::respond_wm_create(HWND hwnd_) {
  set_parent_windows(hwnd_);
  std::string name;
  if (!choose_bmp_file(hwnd_client, "Image Bitmap File", name)) {
    // A cancelled choice comes before any timg_window is made, so just the bare MDI child is
    // destroyed.
    SendMessage(hwnd_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
    return 1;
  }
  return register_child(hwnd_, std::make_unique<timg_window>(hwnd_, this, name.c_str()));
}

std::unique_ptr<tmdi_manager> make_img_window_manager(const tmanager_context& context) {
  return std::make_unique<timg_window_manager>(context.instance, context.frame, "IMGChild", "KOR_ICON");
}
