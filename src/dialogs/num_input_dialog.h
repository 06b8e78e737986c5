#pragma once
// A number, real or integer, with optional inclusive limits shown beside the
// edit field ("INPUT_DIALOG"). An entry that is no number, or lies outside
// the limits, is answered with a warning; the dialog still ends with OK and
// the current value stays as it was.

#include "dialogs/input_dialog.h"

class tnum_input_dialog : public tinput_dialog {
 public:
  static constexpr int real_value = 0;     // `value` is a float
  static constexpr int integer_value = 1;  // `value` is an int

  tnum_input_dialog(HWND owner, const char* title, const char* prompt, int value_type, int check_range,
                    float max_value, float min_value, int width, int decimals, void* value);
  ~tnum_input_dialog() override = default;

  int respond_wm_initdialog() override;
  // After OK: 1 when the entry became the current value, 0 after a warning.
  int respond_wm_command(WPARAM wparam, LPARAM lparam) override;
  int exec_dialog() override;

  int value_type;
  int check_range;
  float max_value;
  float min_value;
  char max_text[40];
  char min_text[40];
  int max_id;
  int min_id;
  float float_value;
  float float_input;
  int int_value;
  int int_input;
  int width;
  int decimals;

 private:
  void format_current_value();
};

extern tnum_input_dialog* this_num_input_dialog;
BOOL tnum_input_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
