/*
 * Edits a number as text while keeping it as a float or an int beside that text. The constructor
 * reads the caller's variable once and never writes it; the result is picked up from float_value
 * or int_value. After OK the base class has put the entry into text, which is parsed into
 * float_input or int_input, checked, and only then made the current value.
 */
#include "dialogs/num_input_dialog.h"

#include <cmath>
#include <cstdio>

tnum_input_dialog* this_num_input_dialog = nullptr;

BOOL tnum_input_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return this_num_input_dialog != nullptr ? this_num_input_dialog->handle_message(hwnd, msg, wparam, lparam)
                                          : FALSE;
}

tnum_input_dialog::tnum_input_dialog(HWND owner, const char* title_, const char* prompt_, int value_type_,
                                     int check_range_, float max_value_, float min_value_, int width_,
                                     int decimals_, void* value)
    : tinput_dialog(owner, title_, prompt_, ""),
      value_type(value_type_),
      check_range(check_range_),
      max_value(max_value_),
      min_value(min_value_),
      max_text{},
      min_text{},
      max_id(202),
      min_id(203),
      float_value(0.0f),
      float_input(0.0f),
      int_value(0),
      int_input(0),
      width(width_),
      decimals(decimals_) {
  // Read the caller's value only as the type it is.
  if (value != nullptr && value_type == real_value) {
    float_value = *static_cast<float*>(value);
    int_value = static_cast<int>(float_value);
  } else if (value != nullptr && value_type == integer_value) {
    int_value = *static_cast<int*>(value);
    float_value = static_cast<float>(int_value);
  }
  // Width and decimals are passed as arguments to the format: width 6, decimals 2 and a limit of
  // 1.5 give "Max:   1.50".
  std::snprintf(max_text, sizeof max_text, "Max: %*.*f", width, decimals, static_cast<double>(max_value));
  std::snprintf(min_text, sizeof min_text, "Min: %*.*f", width, decimals, static_cast<double>(min_value));
  format_current_value();
}

void tnum_input_dialog::format_current_value() {
  if (value_type == real_value) {
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, static_cast<double>(float_value));
  } else if (value_type == integer_value) {
    std::snprintf(text, sizeof text, "%*d", width, int_value);
  }
}

int tnum_input_dialog::respond_wm_initdialog() {
  format_current_value();
  tinput_dialog::respond_wm_initdialog();
  if (check_range != 0) {
    SetDlgItemText(hwnd, max_id, max_text);
    SetDlgItemText(hwnd, min_id, min_text);
  }
  center_dialog();
  return 1;
}

int tnum_input_dialog::respond_wm_command(WPARAM wparam, LPARAM lparam) {
  if (tinput_dialog::respond_wm_command(wparam, lparam) == 0) return 0;
  // Any other value_type has no number to parse, so the text is accepted as it is.
  if (value_type != real_value && value_type != integer_value) return 1;

  float parsed = 0.0f;
  bool is_number = false;
  if (value_type == real_value) {
    // "inf" and "nan" parse as floats but are no value any setting can use.
    is_number = std::sscanf(text, "%f", &float_input) == 1 && std::isfinite(float_input);
    parsed = float_input;
  } else {
    // sscanf takes the leading number and ignores the rest: "3.7" is read as 3 and "12abc" as 12.
    is_number = std::sscanf(text, "%d", &int_input) == 1;
    parsed = static_cast<float>(int_input);
  }
  if (!is_number) {
    MessageBox(nullptr, "Invalid Numeric", "Numeric Input Error", MB_ICONEXCLAMATION);
    // Replaces the rejected entry in text, so that it agrees with the unchanged current value
    // again.
    format_current_value();
    return 0;
  }
  // Limits of 0 and 10 let 10 pass and refuse 10.5. The negated comparison also refuses every
  // entry when min_value is not a number.
  if (check_range != 0 && (parsed > max_value || !(parsed >= min_value))) {
    MessageBox(nullptr, "Value out of range", "Numeric Input Error", MB_ICONEXCLAMATION);
    format_current_value();
    return 0;
  }
  if (value_type == real_value) {
    float_value = float_input;
    // Only the text is rounded: with width 0 and decimals 2, an entry of 3.14159 reads "3.14"
    // while float_value keeps the digits a float can hold.
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, static_cast<double>(float_value));
  } else {
    int_value = int_input;
    std::snprintf(text, sizeof text, "%d", int_value);
  }
  return 1;
}

int tnum_input_dialog::exec_dialog() { return run_modal(this_num_input_dialog, tnum_input_dialog_proc); }
