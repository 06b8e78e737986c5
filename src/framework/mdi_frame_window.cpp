/*
 * Routes the main window's messages to one frame object, which drives the MDI client by sending it
 * messages. A command is compared with the type list first, then with the fixed frame commands,
 * and otherwise goes to the active child. Closing takes the same path: respond_wm_close sends the
 * Close All command, which runs CloseEnumProc over the client's descendants, and then looks for a
 * window that is left. init_menu has to run before the window is created, because
 * respond_wm_create copies hmenu_window into the client's creation data.
 */
#include "framework/mdi_frame_window.h"

#include "framework/commands.h"
#include "dialogs/about_dialog.h"

tmdi_frame_window* the_frame_window = nullptr;

LRESULT FrameWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Until set_global_ptr has run there is no object to ask, so early messages get the system's
  // default handling.
  if (the_frame_window == nullptr) return DefWindowProc(hwnd, msg, wparam, lparam);
  return the_frame_window->handle_message(hwnd, msg, wparam, lparam);
}

BOOL CloseEnumProc(HWND hwnd, LPARAM) {
  // The enumeration also visits the icon titles of minimised children. Unlike the children
  // themselves these have an owner, and they are passed over.
  if (GetWindow(hwnd, GW_OWNER) != nullptr) return TRUE;
  SendMessage(GetParent(hwnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0);
  // Nonzero follows the system's meaning here: the window agrees to go.
  if (SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0) != 0) {
    SendMessage(GetParent(hwnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  return TRUE;
}

tmdi_frame_window::tmdi_frame_window(HINSTANCE instance, WNDPROC wnd_proc, int wnd_extra, const char* menu_name,
                                     const char* title_, const char* class_name, const char* icon_name,
                                     tmdi_type_list_tag* type_list_, int show_about_)
    : twindow(instance, wnd_proc, wnd_extra, menu_name, title_, class_name, icon_name),
      hwnd_client(nullptr),
      client_create{},
      close_enum_proc(nullptr),
      hwnd_active(nullptr),
      mdi_create{},
      type_list(type_list_),
      last_command(0),
      hmenu(nullptr),
      hmenu_window(nullptr),
      show_about(show_about_) {}

void tmdi_frame_window::set_global_ptr() { the_frame_window = this; }

int tmdi_frame_window::respond_wm_create(HWND hwnd_) {
  client_create.hWindowMenu = hmenu_window;
  // The entries are numbered 2000, 2001 and so on, so the program's own commands must stay below
  // this number or they would be taken for window-list entries.
  client_create.idFirstChild = CM_FIRST_CHILD;
  hwnd_client = CreateWindowEx(0, MDICLIENT_CLASS, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), hwnd_,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(1)), wndclass.hInstance,
                               &client_create);
  // respond_wm_command and respond_wm_close send messages to hwnd, so it must be set before either
  // of them runs.
  hwnd = hwnd_;
  if (show_about != 0) respond_wm_about();
  return 1;
}

HWND tmdi_frame_window::set_mdicreate(const char* class_name, const char* title_) {
  mdi_create.szClass = class_name;
  mdi_create.szTitle = title_;
  mdi_create.hOwner = wndclass.hInstance;
  mdi_create.x = CW_USEDEFAULT;
  mdi_create.y = CW_USEDEFAULT;
  mdi_create.cx = CW_USEDEFAULT;
  mdi_create.cy = CW_USEDEFAULT;
  mdi_create.style = 0;
  mdi_create.lParam = 0;
  // The new child handles its WM_CREATE before SendMessage returns; during that time hwnd_active
  // still names the former window.
  hwnd_active = reinterpret_cast<HWND>(
      SendMessage(hwnd_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi_create)));
  return hwnd_active;
}

int tmdi_frame_window::respond_wm_command(WPARAM id, LPARAM lparam) {
  last_command = static_cast<unsigned int>(id);
  for (tmdi_type_list_tag* kind = type_list; kind != nullptr; kind = kind->next) {
    // The type list comes first, so a kind registered with the number of a frame command would
    // take that command over.
    if (static_cast<WPARAM>(kind->command_id) == id) {
      set_mdicreate(kind->class_name, kind->title);
      return 1;
    }
  }
  switch (id) {
    case CM_QUIT:
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 1;
    case CM_ABOUT:
      respond_wm_about();
      return 1;
    case CM_TILE:
      SendMessage(hwnd_client, WM_MDITILE, 0, 0);
      return 1;
    case CM_CASCADE:
      SendMessage(hwnd_client, WM_MDICASCADE, 0, 0);
      return 1;
    case CM_ARRANGE_ICONS:
      SendMessage(hwnd_client, WM_MDIICONARRANGE, 0, 0);
      return 1;
    case CM_CLOSE_ALL:
      close_enum_proc = CloseEnumProc;
      EnumChildWindows(hwnd_client, close_enum_proc, 0);
      return 1;
    default:
      // Also the window-list entries: returning 0 lets DefFrameProc activate the chosen child.
      hwnd_active = reinterpret_cast<HWND>(SendMessage(hwnd_client, WM_MDIGETACTIVE, 0, 0));
      // With no child open WM_MDIGETACTIVE yields null and the command is not forwarded.
      if (IsWindow(hwnd_active)) SendMessage(hwnd_active, WM_COMMAND, id, lparam);
      return 0;
  }
}

int tmdi_frame_window::respond_wm_close() {
  SendMessage(hwnd, WM_COMMAND, CM_CLOSE_ALL, 0);
  // SendMessage returns only when Close All has finished, so a window still under the client means
  // that a child refused.
  return GetWindow(hwnd_client, GW_CHILD) != nullptr ? 1 : 0;
}

int tmdi_frame_window::respond_wm_queryendsession() { return respond_wm_close(); }

int tmdi_frame_window::respond_wm_destroy(HWND) {
  PostQuitMessage(0);
  return 1;
}

LRESULT tmdi_frame_window::default_window_proc(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) {
  // An MDI frame must use DefFrameProc instead of DefWindowProc: it needs the client's handle to
  // activate children chosen from the window list.
  return DefFrameProc(hwnd_, hwnd_client, msg, wparam, lparam);
}

int tmdi_frame_window::respond_wm_about() {
  about_dialog(hwnd_client);
  return 1;
}

void tmdi_frame_window::init_menu(HINSTANCE instance, const char* menu_name, unsigned int window_position) {
  hmenu = LoadMenu(instance, menu_name);
  // Positions count from 0, so 0 is the leftmost popup of the menu bar.
  hmenu_window = GetSubMenu(hmenu, static_cast<int>(window_position));
}
