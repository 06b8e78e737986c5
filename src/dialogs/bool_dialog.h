#pragma once
// A yes/no choice under a prompt ("BOOLEAN_DLG").

#include "dialogs/dialog.h"

class tbool_dialog : public tdialog {
 public:
  tbool_dialog(HWND owner, const char* title, const char* prompt, int value);
  ~tbool_dialog() override = default;

  int respond_wm_initdialog() override;
  // On OK takes the state of "&Yes" into `value`.
  int respond_wm_command(WPARAM wparam, LPARAM lparam) override;
  int exec_dialog() override;

  int value;           // nonzero: yes
  const char* prompt;  // not owned
};

extern tbool_dialog* this_bool_dialog;
BOOL tbool_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
