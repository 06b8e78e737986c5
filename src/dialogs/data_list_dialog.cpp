/*
 * Shows the listed lines of a caller's list and lets a double-click edit them. The constructor
 * copies the pointers of the listed items into a list of its own, and all later work uses line
 * numbers of that list. Edits go straight to the caller's items, after which set_data fills the
 * box again.
 */
#include "dialogs/data_list_dialog.h"

#include "messages/object_list.h"

tdata_list_dialog* this_data_list_dialog = nullptr;

BOOL tdata_list_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return this_data_list_dialog != nullptr ? this_data_list_dialog->handle_message(hwnd, msg, wparam, lparam)
                                          : FALSE;
}

tdata_list_dialog::tdata_list_dialog(HWND owner, const char* title_, const char* prompt_, tlist_box_data* data,
                                     int selected_)
    : tlist_dialog(owner, title_, prompt_, data, selected_), shown_data{nullptr, 0}, shown_count(0) {
  const unsigned int count = data->list->get_count();
  for (unsigned int i = 1; i <= count; ++i) {
    if (static_cast<teditable_line*>(data->list->at(i))->is_listed()) ++shown_count;
  }
  shown_list = std::make_unique<object_list>(static_cast<unsigned int>(shown_count));
  for (unsigned int i = 1; i <= count; ++i) {
    auto* item = static_cast<teditable_line*>(data->list->at(i));
    if (!item->is_listed()) continue;
    const int line = shown_list->add_item(item);
    // selected_ is compared with the shown line, not the position in the caller's list. Without a
    // match the selection stays 0.
    if (line != 0 && line == selected_) shown_data.selected = line;
  }
  shown_data.list = shown_list.get();
}

tdata_list_dialog::~tdata_list_dialog() {
  // The window may be gone already, or never have been created.
  if (IsWindow(hwnd)) clear_list_box();
}

int tdata_list_dialog::respond_wm_initdialog() {
  SetWindowText(hwnd, title);
  SetDlgItemText(hwnd, prompt_id, prompt);
  set_data(&shown_data);
  SetFocus(GetDlgItem(hwnd, list_id));
  center_dialog();
  return 1;
}

void tdata_list_dialog::set_data(tlist_box_data* data) {
  // Clearing first keeps a refill after an edit from doubling the lines.
  clear_list_box();
  const unsigned int count = data->list->get_count();
  for (unsigned int i = 1; i <= count; ++i) {
    SendDlgItemMessage(hwnd, list_id, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(get_item_string(static_cast<int>(i))));
  }
  set_selected(data->selected);
}

const char* tdata_list_dialog::get_item_string(int line_number) {
  auto* item = static_cast<teditable_line*>(shown_data.list->at(static_cast<unsigned int>(line_number)));
  return item != nullptr ? item->get_display_str() : "";
}

// Does not pass on to tdialog, since OK must record the chosen line before the dialog ends.
int tdata_list_dialog::respond_wm_command(WPARAM wparam, LPARAM) {
  const WORD id = LOWORD(wparam);
  if (id == IDOK) {
    const int line = selected_line();
    selected = (line >= 1 && line <= shown_count) ? line : 1;
    result = 1;
    EndDialog(hwnd, 1);
    return 1;
  }
  if (id == IDCANCEL) {
    result = 0;
    EndDialog(hwnd, 0);
    return 0;
  }
  if (id == list_id && HIWORD(wparam) == LBN_DBLCLK) {
    const int line = selected_line();
    auto* item = static_cast<teditable_line*>(shown_data.list->at(static_cast<unsigned int>(line)));
    // A double-click that hits no item changes nothing.
    if (item != nullptr) {
      item->get_new_value(hwnd, 80);
      // Stored before the refill, because set_data selects the line named there.
      shown_data.selected = line;
      set_data(&shown_data);
      SetFocus(GetDlgItem(hwnd, list_id));
      set_selected(line);
    }
    return 1;
  }
  return 0;
}

int tdata_list_dialog::exec_dialog() { return run_modal(this_data_list_dialog, tdata_list_dialog_proc); }
