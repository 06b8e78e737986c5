#pragma once
// One call per question to the user: each builds its dialog, runs it modally
// and destroys it. All return 1 for OK (or a chosen file) and 0 otherwise, and
// leave the caller's value untouched unless the user confirmed.

#include <string>
#include <vector>

#include "platform/win_types.h"

// Edits `text` (a buffer of `max_len` bytes); the prompt is "Enter new <name>:".
int string_dialog(HWND owner, const char* title, const char* name, int max_len, char* text);
// `value` is a float for value_type 0 and an int for value_type 1.
int numeric_dialog(HWND owner, const char* title, const char* prompt, int width, int decimals, int value_type,
                   int check_range, float max_value, float min_value, void* value);
int boolean_dialog(HWND owner, const char* title, const char* prompt, int& value);

// Modes of get_file_name_dlg.
constexpr int file_dlg_open = 0;
constexpr int file_dlg_save = 1;  // asks before replacing a file
constexpr int file_dlg_open_multiple = 2;
// One entry of a file dialog's filter list: the text shown and the patterns
// it selects, separated by ';' ("*.bmp;*.png").
struct tfile_filter {
  std::string description;
  std::string patterns;
};

// Asks for a file, offering `filters` in this order; the first is selected and
// its first pattern gives the name shown first when `name` is empty and the
// extension added to a chosen name without one. Otherwise the name shown
// first is `name`. On 1 `name` holds the chosen path, whole, however long; on
// 0 it is unchanged. Keep file names in strings and use this form.
int get_file_name_dlg(HWND owner, const std::vector<tfile_filter>& filters, const char* title, std::string& name,
                      int mode);
// The same with one pattern ("*.bmp") as the only filter and its own description.
int get_file_name_dlg(HWND owner, const char* pattern, const char* title, std::string& name, int mode);

// The same for a caller's buffer of `max_len` bytes (at most 5100 count): a
// chosen path that does not fit in max_len - 1 characters is never cut: it is
// reported ("File Name") and 0 returned, `name` unchanged.
int get_file_name_dlg(HWND owner, const std::vector<tfile_filter>& filters, const char* title, char* name,
                      int max_len, int mode);
int get_file_name_dlg(HWND owner, const char* pattern, const char* title, char* name, int max_len, int mode);

// `color` changes only when the user chose one.
void get_rgb_color(HWND owner, COLORREF* color);
