/*
 * Asks for one line of text. The constructor copies the starting text into the object's buffer,
 * the edit control shows it, and OK reads it back into the same buffer; after Cancel the buffer
 * still holds the starting text.
 */
#include "dialogs/input_dialog.h"

#include <cstring>

tinput_dialog* this_input_dialog = nullptr;

BOOL tinput_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return this_input_dialog != nullptr ? this_input_dialog->handle_message(hwnd, msg, wparam, lparam) : FALSE;
}

tinput_dialog::tinput_dialog(HWND owner, const char* title_, const char* prompt_, const char* text_)
    : tdialog(owner, "INPUT_DIALOG", title_), text{}, prompt(prompt_), edit_id(200), prompt_id(201) {
  // strncpy adds no terminator when the source fills the limit, so the next line sets one. A null
  // text_ leaves the buffer empty.
  if (text_ != nullptr) std::strncpy(text, text_, max_text);
  text[max_text] = '\0';
}

int tinput_dialog::respond_wm_initdialog() {
  SetWindowText(hwnd, title);
  SetDlgItemText(hwnd, prompt_id, prompt);
  SetDlgItemText(hwnd, edit_id, text);
  SetFocus(GetDlgItem(hwnd, edit_id));
  return tdialog::respond_wm_initdialog();
}

int tinput_dialog::respond_wm_command(WPARAM wparam, LPARAM lparam) {
  // The limit passed to GetDlgItemText includes the terminator.
  if (LOWORD(wparam) == IDOK) GetDlgItemText(hwnd, edit_id, text, max_text);
  return tdialog::respond_wm_command(wparam, lparam);
}

int tinput_dialog::exec_dialog() { return run_modal(this_input_dialog, tinput_dialog_proc); }
