/*
 * Opens a decoder child window for a .koz file and routes its messages. Windows calls the plain
 * function DecodeZWndProc, which hands each message to the manager in the global pointer, so
 * set_global_ptr must have run before the first window of this class is created. During creation
 * the manager asks for the file, then registers the object that belongs to the new window handle.
 */
#include "windows/tdecode_zerotree_window_manager.h"

#include <climits>
#include <vector>

#include "dialogs/input_functions.h"
#include "windows/tdecode_zerotree_window.h"
#include "zerotree/koz_header.h"

tdecode_zerotree_window_manager* the_decode_zerotree_window_manager = nullptr;

LRESULT DecodeZWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return the_decode_zerotree_window_manager->handle_message(hwnd, msg, wparam, lparam);
}

tdecode_zerotree_window_manager::tdecode_zerotree_window_manager(HINSTANCE instance, tmdi_frame_window* frame,
                                                                 const char* menu_name, const char* class_name)
    : tmdi_manager(instance, frame, DecodeZWndProc, 0, menu_name, "Decode Zerotree Window", class_name,
                   "KOR_ICON") {}

void tdecode_zerotree_window_manager::set_global_ptr() { the_decode_zerotree_window_manager = this; }

int tdecode_zerotree_window_manager::respond_wm_create(HWND hwnd_) {
  set_parent_windows(hwnd_);
  // Room for any path the system can open, never a short fixed buffer.
  std::vector<char> name(PATH_MAX, '\0');
  if (get_file_name_dlg(hwnd_client, koz_file_pattern, koz_open_title, name.data(), PATH_MAX - 1,
                        file_dlg_open) == 0) {
    // On Cancel no window object has been made yet, so only the bare MDI child has to be
    // destroyed.
    SendMessage(hwnd_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
    return 1;
  }
  return register_child(hwnd_, std::make_unique<tdecode_zerotree_window>(hwnd_, this, name.data()));
}

std::unique_ptr<tmdi_manager> make_decode_zerotree_window_manager(const tmanager_context& context) {
  // No class menu: the window class is registered without one.
  return std::make_unique<tdecode_zerotree_window_manager>(context.instance, context.frame, nullptr, "ZDECChild");
}
