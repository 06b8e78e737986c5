/*
 * Runs a modal list box over the strings of an object_list and records the line the user picked.
 * exec_dialog gives run_modal the global pointer and the window procedure, which forwards messages
 * to the object while that pointer is set. Initialisation fills the box and selects the stored
 * line; OK or a double-click reads the selection back into selected. Lines count from 1 here but
 * from 0 in the list box, so set_selected and selected_line convert.
 */
#include "dialogs/list_dialog.h"

#include "messages/object_list.h"

tlist_dialog* this_list_dialog = nullptr;

BOOL tlist_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return this_list_dialog != nullptr ? this_list_dialog->handle_message(hwnd, msg, wparam, lparam) : FALSE;
}

tlist_dialog::tlist_dialog(HWND owner, const char* title_, const char* prompt_, tlist_box_data* data, int selected_)
    : tdialog(owner, "LIST_DIALOG", title_), selected(selected_), list_data(data), prompt(prompt_) {}

tlist_dialog::~tlist_dialog() {
  if (IsWindow(hwnd)) clear_list_box();
}

int tlist_dialog::respond_wm_initdialog() {
  SetWindowText(hwnd, title);
  SetDlgItemText(hwnd, prompt_id, prompt);
  set_data(list_data);
  SetFocus(GetDlgItem(hwnd, list_id));
  // The box must be filled by now, since LB_SETCURSEL fails for a line that does not exist.
  set_selected(selected);
  center_dialog();
  return 1;
}

void tlist_dialog::set_data(tlist_box_data* data) {
  data->selected = selected;
  clear_list_box();
  const unsigned int count = data->list->get_count();
  for (unsigned int i = 1; i <= count; ++i) {
    const char* line = get_item_string(static_cast<int>(i));
    SendDlgItemMessage(hwnd, list_id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line != nullptr ? line : ""));
  }
}

void tlist_dialog::get_data(tlist_box_data* data) { data->selected = selected; }

void tlist_dialog::set_selected(int line_number) {
  SendDlgItemMessage(hwnd, list_id, LB_SETCURSEL, static_cast<WPARAM>(line_number - 1), 0);
  // A top line before the first leaves the list where it is.
  if (line_number - 5 >= 0) {
    SendDlgItemMessage(hwnd, list_id, LB_SETTOPINDEX, static_cast<WPARAM>(line_number - 5), 0);
  }
}

const char* tlist_dialog::get_item_string(int line_number) {
  return static_cast<const char*>(list_data->list->at(static_cast<unsigned int>(line_number)));
}

void tlist_dialog::clear_list_box() { SendDlgItemMessage(hwnd, list_id, LB_RESETCONTENT, 0, 0); }

int tlist_dialog::selected_line() {
  const LRESULT index = SendDlgItemMessage(hwnd, list_id, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers with the negative LB_ERR when nothing is selected.
  return index < 0 ? 0 : static_cast<int>(index) + 1;
}

int tlist_dialog::respond_wm_command(WPARAM wparam, LPARAM) {
  const WORD id = LOWORD(wparam);
  if (id == IDOK || (id == list_id && HIWORD(wparam) == LBN_DBLCLK)) {
    selected = selected_line();
    result = 1;
    EndDialog(hwnd, 1);
    return 1;
  }
  if (id == IDCANCEL) {
    result = 0;
    EndDialog(hwnd, 0);
    return 0;
  }
  return 0;
}

int tlist_dialog::exec_dialog() { return run_modal(this_list_dialog, tlist_dialog_proc); }
