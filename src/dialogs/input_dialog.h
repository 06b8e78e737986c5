#pragma once
// A line of text: a prompt over an edit field, OK and Cancel
// ("INPUT_DIALOG").

#include "dialogs/dialog.h"

class tinput_dialog : public tdialog {
 public:
  static constexpr int max_text = 80;

  // Keeps at most 80 characters of `text`.
  tinput_dialog(HWND owner, const char* title, const char* prompt, const char* text);
  ~tinput_dialog() override = default;

  int respond_wm_initdialog() override;
  // On OK reads the edit field into `text` first.
  int respond_wm_command(WPARAM wparam, LPARAM lparam) override;
  int exec_dialog() override;

  char text[max_text + 1];
  const char* prompt;  // not owned
  int edit_id;
  int prompt_id;
};

extern tinput_dialog* this_input_dialog;
BOOL tinput_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
