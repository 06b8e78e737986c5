/*
 * Asks a yes/no question with two buttons. The initial value picks the button to check, and OK
 * reads the choice back into value, where the caller finds it after exec_dialog.
 */
#include "dialogs/bool_dialog.h"

tbool_dialog* this_bool_dialog = nullptr;

namespace {

// These ids must match the controls in the "BOOLEAN_DLG" template.
constexpr int yes_id = 302;
constexpr int no_id = 303;
constexpr int prompt_id = 304;

}  // namespace

BOOL tbool_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return this_bool_dialog != nullptr ? this_bool_dialog->handle_message(hwnd, msg, wparam, lparam) : FALSE;
}

tbool_dialog::tbool_dialog(HWND owner, const char* title_, const char* prompt_, int value_)
    : tdialog(owner, "BOOLEAN_DLG", title_), value(value_), prompt(prompt_) {}

int tbool_dialog::respond_wm_initdialog() {
  SetWindowText(hwnd, title);
  SetDlgItemText(hwnd, prompt_id, prompt);
  SendDlgItemMessage(hwnd, value != 0 ? yes_id : no_id, BM_SETCHECK, BST_CHECKED, 0);
  center_dialog();
  return 1;
}

int tbool_dialog::respond_wm_command(WPARAM wparam, LPARAM lparam) {
  if (LOWORD(wparam) == IDOK) {
    // Read before the base handler ends the dialog. Anything but a checked Yes gives 0, and Cancel
    // leaves value as it was.
    value = SendDlgItemMessage(hwnd, yes_id, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED) ? 1 : 0;
  }
  return tdialog::respond_wm_command(wparam, lparam);
}

int tbool_dialog::exec_dialog() { return run_modal(this_bool_dialog, tbool_dialog_proc); }
