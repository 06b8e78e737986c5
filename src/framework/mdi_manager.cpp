/*
 * Serves all child windows of one kind with a single object. handle_message looks up the window's
 * record in child_list and passes the message to the object in that record, which answers for this
 * one window. WM_CREATE adds a record and WM_DESTROY takes it out again. hwnd and child_index are
 * shared by all these windows and follow the latest message, so they can change whenever handling
 * one message sets off another.
 */
#include "framework/mdi_manager.h"

#include "messages/message_box.h"
#include "framework/mdi_child_window.h"
#include "messages/object_list.h"

tmdi_manager::tmdi_manager(HINSTANCE instance, tmdi_frame_window* frame, WNDPROC wnd_proc, int wnd_extra,
                           const char* menu_name, const char* title_, const char* class_name,
                           const char* icon_name)
    : tmdi_window(instance, wnd_proc, wnd_extra, menu_name, title_, class_name, icon_name),
      hwnd_client(nullptr),
      hwnd_frame(nullptr),
      hmenu(nullptr),
      hmenu_window(nullptr),
      hmenu_frame(nullptr),
      hmenu_frame_window(nullptr),
      frame_window(frame),
      child_list(std::make_unique<object_list>(max_children)),
      child_index(0) {}

tmdi_manager::~tmdi_manager() {
  // Every window is gone by now; what is left are records without windows,
  // released with the objects they own.
  child_list->delete_all();
  // hmenu_window is a submenu of hmenu and is destroyed with it. The frame's two menus are only
  // borrowed and stay.
  if (hmenu != nullptr) DestroyMenu(hmenu);
}

void tmdi_manager::set_parent_windows(HWND hwnd_) {
  // An MDI child's parent is the client window, and the client's parent is the frame.
  hwnd_client = GetParent(hwnd_);
  hwnd_frame = GetParent(hwnd_client);
}

int tmdi_manager::register_child(HWND hwnd_, std::unique_ptr<tmdi_child_window> window) {
  auto record = std::make_unique<child_window_struct>(child_window_struct{hwnd_, std::move(window)});
  // Ownership passes to add_child_window whatever it answers. Its result is not needed here,
  // because on a refusal it has already asked the client to destroy the window.
  add_child_window(hwnd_, record.release());
  return 1;
}

int tmdi_manager::respond_wm_create(HWND hwnd_) {
  // Comes first so that the child's own respond_wm_create, which runs inside register_child, finds
  // the client and frame handles set.
  set_parent_windows(hwnd_);
  return register_child(hwnd_, std::make_unique<tmdi_child_window>(hwnd_, this, title));
}

int tmdi_manager::add_child_window(HWND hwnd_, child_window_struct* record_) {
  // The record is ours from here: kept in child_list, or released on refusal.
  std::unique_ptr<child_window_struct> owned(record_);
  child_window_struct* record = owned.get();
  // On 0 the list did not take the record, so owned still frees it when the function returns.
  if (child_list->add_item(record) == 0) {
    message_puts(1, "MDI Window Manager", "Too many active windows");
    SendMessage(GetParent(hwnd_), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
    return 0;
  }
  owned.release();
  // A refusing child is destroyed at once; its WM_DESTROY removes the record.
  if (record->window->respond_wm_create(hwnd_) == 0) {
    // The record may be freed during this call and must not be used after it.
    SendMessage(GetParent(hwnd_), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
  }
  return 1;
}

// Searches from the front. The position is 1-based like the list itself, and 0 goes with a null
// result.
child_window_struct* tmdi_manager::get_child_window(HWND hwnd_, unsigned int* position) {
  *position = 0;
  const unsigned int count = child_list->get_count();
  for (unsigned int i = 1; i <= count; ++i) {
    auto* record = static_cast<child_window_struct*>(child_list->at(i));
    if (record->hwnd == hwnd_) {
      *position = i;
      return record;
    }
  }
  return nullptr;
}

int tmdi_manager::respond_wm_destroy(HWND hwnd_) {
  child_window_struct* record = get_child_window(hwnd_, &child_index);
  // A window turned away because the list was full has no record, yet its WM_DESTROY still arrives
  // here.
  if (record == nullptr) return 0;
  record->window->respond_wm_destroy(hwnd_);
  // The child's clean-up may have run messages of other windows of this kind
  // (moving child_index) or destroyed some of them (moving the record).
  get_child_window(hwnd_, &child_index);
  // owned frees the record at the end of the function, after delete_item has taken it off the
  // list.
  std::unique_ptr<child_window_struct> owned(record);
  child_list->delete_item(child_index);
  return 0;
}

HWND tmdi_manager::get_active_hwnd() {
  // Starts from the window of the latest message, so handle_message must have run before this can
  // find the client.
  hwnd_client = GetParent(hwnd);
  HWND active = reinterpret_cast<HWND>(SendMessage(hwnd_client, WM_MDIGETACTIVE, 0, 0));
  return IsWindow(active) ? active : nullptr;
}

LRESULT tmdi_manager::handle_message(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) {
  hwnd = hwnd_;
  switch (msg) {
    case WM_CREATE:
      return respond_wm_create(hwnd_);
    case WM_DESTROY:
      return respond_wm_destroy(hwnd_);
    case WM_SIZE:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MDIACTIVATE: {
      child_window_struct* record = get_child_window(hwnd_, &child_index);
      if (record == nullptr) {
        message_puts(1, "MDI Manager Handle Message", "No window match for hwnd.");
        return 0;
      }
      return record->window->handle_message(hwnd_, msg, wparam, lparam);
    }
    default:
      // The system sends some messages, such as WM_NCCREATE, before WM_CREATE, when no record
      // exists yet. Here they need none.
      return twindow::handle_message(hwnd_, msg, wparam, lparam);
  }
}

void tmdi_manager::init_menu(HINSTANCE instance, const char* menu_name, unsigned int window_position) {
  hmenu = LoadMenu(instance, menu_name);
  hmenu_window = GetSubMenu(hmenu, static_cast<int>(window_position));
}

void tmdi_manager::set_frame_menu(HMENU frame_menu, HMENU frame_window_menu) {
  // Children install these two menus when they lose activation, so they must be set before that
  // first happens.
  hmenu_frame = frame_menu;
  hmenu_frame_window = frame_window_menu;
}
