/*
 * Turns dialog objects and the system's common dialogs into plain calls on the caller's own
 * variable. The text, number and yes/no calls build their dialog on the stack and copy its result
 * out only after exec_dialog returned nonzero. The file-name overloads all end in the one taking a
 * filter list and a std::string, which alone talks to the system. The pattern forms wrap their
 * pattern into a filter list first; the buffer forms go through a temporary string and check its
 * length before copying back.
 */
#include "dialogs/input_functions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/bool_dialog.h"
#include "dialogs/input_dialog.h"
#include "messages/message_box.h"
#include "dialogs/num_input_dialog.h"
#include "platform/win_common_dialogs.h"

namespace {

// Copies at most max_len - 1 characters of `from` into `to` and terminates it.
void copy_bounded(char* to, const char* from, int max_len) {
  if (max_len < 1) return;
  // Looking at max_len - 1 bytes leaves room for the terminator: with max_len 5, "abcdefg" becomes
  // "abcd", and with max_len 1 the result is empty.
  const std::size_t keep = strnlen(from, static_cast<std::size_t>(max_len - 1));
  std::memcpy(to, from, keep);
  to[keep] = '\0';
}

constexpr int file_buffer_size = 5101;
constexpr int max_title = 255;

}  // namespace

int string_dialog(HWND owner, const char* title, const char* name, int max_len, char* text) {
  if (text == nullptr || max_len < 1) return 0;
  // The dialog keeps only a pointer to this array, so it must live until exec_dialog has returned.
  // A long name is cut to fit.
  char prompt[80];
  std::snprintf(prompt, sizeof prompt, "Enter new %s:", name);
  // The caller's text need not be terminated within its buffer.
  char initial[tinput_dialog::max_text + 1];
  // Reads no further than the smaller limit: at most 20 bytes for max_len 20, at most 80 for
  // max_len 200. The terminator therefore lands at index 80 at the latest, the last byte of
  // initial.
  const std::size_t keep = strnlen(text, static_cast<std::size_t>(std::min(max_len, tinput_dialog::max_text)));
  std::memcpy(initial, text, keep);
  initial[keep] = '\0';

  tinput_dialog dialog(owner, title, prompt, initial);
  if (dialog.exec_dialog() == 0) return 0;
  copy_bounded(text, dialog.text, max_len);
  return 1;
}

int numeric_dialog(HWND owner, const char* title, const char* prompt, int width, int decimals, int value_type,
                   int check_range, float max_value, float min_value, void* value) {
  tnum_input_dialog dialog(owner, title, prompt, value_type, check_range, max_value, min_value, width, decimals,
                           value);
  if (dialog.exec_dialog() == 0) return 0;
  // After a rejected entry float_value and int_value still hold what the constructor read, so
  // writing them back changes nothing. Any other value_type writes nothing at all.
  if (value != nullptr && value_type == tnum_input_dialog::real_value) {
    *static_cast<float*>(value) = dialog.float_value;
  } else if (value != nullptr && value_type == tnum_input_dialog::integer_value) {
    *static_cast<int*>(value) = dialog.int_value;
  }
  return 1;
}

int boolean_dialog(HWND owner, const char* title, const char* prompt, int& value) {
  tbool_dialog dialog(owner, title, prompt, value);
  if (dialog.exec_dialog() == 0) return 0;
  value = dialog.value;
  return 1;
}

namespace {

// A pattern that is its own description, the only filter.
std::vector<tfile_filter> only_filter(const char* pattern) {
  // A std::string must not be built from a null pointer, so a null pattern becomes an empty one
  // first.
  const std::string filter_pattern = pattern != nullptr ? pattern : "";
  return {{filter_pattern, filter_pattern}};
}

}  // namespace

int get_file_name_dlg(HWND owner, const char* pattern, const char* title, std::string& name, int mode) {
  return get_file_name_dlg(owner, only_filter(pattern), title, name, mode);
}

int get_file_name_dlg(HWND owner, const char* pattern, const char* title, char* name, int max_len, int mode) {
  return get_file_name_dlg(owner, only_filter(pattern), title, name, max_len, mode);
}

int get_file_name_dlg(HWND owner, const std::vector<tfile_filter>& filters, const char* title, std::string& name,
                      int mode) {
  const std::string first = filters.empty() ? std::string() : filters.front().patterns;
  // For "*.bmp;*.png" this is "*.bmp". Without a ';' find gives npos and substr keeps the whole
  // text.
  const std::string filter_pattern = first.substr(0, first.find(';'));

  // The file buffer holds any path the system allows (PATH_MAX is 4096).
  std::vector<char> file(file_buffer_size, '\0');
  const std::string& initial = name.empty() ? filter_pattern : name;
  // At most 5100 of the 5101 zeroed bytes are overwritten, so the name stays terminated however
  // long it is.
  std::memcpy(file.data(), initial.data(), std::min(initial.size(), std::size_t{file_buffer_size - 1}));

  // "description\0patterns\0" per filter, then one more zero byte.
  std::vector<char> filter;
  for (const tfile_filter& f : filters) {
    for (const std::string* part : {&f.description, &f.patterns}) {
      filter.insert(filter.end(), part->begin(), part->end());
      filter.push_back('\0');
    }
  }
  filter.push_back('\0');
  // The loop adds nothing for an empty list, so a second zero is needed to end it in two zero
  // bytes like a filled one.
  if (filters.empty()) filter.push_back('\0');

  // "*.bmp" gives "bmp".
  const std::string default_ext = filter_pattern.size() >= 5 ? filter_pattern.substr(2, 3) : "*";
  const std::string dialog_title = title != nullptr ? std::string(title).substr(0, max_title) : "";

  OPENFILENAME ofn{};
  ofn.lStructSize = 76;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.data();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = file_buffer_size;
  ofn.lpstrInitialDir = nullptr;
  // With a null lpstrTitle the system shows its own default caption.
  ofn.lpstrTitle = dialog_title.empty() ? nullptr : dialog_title.c_str();
  ofn.lpstrDefExt = default_ext.c_str();
  ofn.Flags = mode == file_dlg_save ? OFN_OVERWRITEPROMPT : mode == file_dlg_open_multiple ? OFN_ALLOWMULTISELECT : 0;

  const BOOL chosen = mode == file_dlg_save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
  // FALSE stands for a cancelled dialog as well as a failed one; name has not been written yet in
  // either case.
  if (chosen == FALSE) return 0;
  name.assign(file.data(), strnlen(file.data(), file.size()));
  return 1;
}

int get_file_name_dlg(HWND owner, const std::vector<tfile_filter>& filters, const char* title, char* name,
                      int max_len, int mode) {
  max_len = std::min(max_len, file_buffer_size - 1);
  if (name == nullptr || max_len < 1) return 0;
  // The caller's name lives in a buffer of max_len bytes, terminated or not.
  std::string path(name, strnlen(name, static_cast<std::size_t>(max_len)));
  if (get_file_name_dlg(owner, filters, title, path, mode) == 0) return 0;
  // A path of 259 characters fits a buffer of 260, because the terminator takes the last byte; one
  // of 260 is refused.
  if (path.size() > static_cast<std::size_t>(max_len - 1)) {
    // Cut, it would name another file or none.
    message_printf(4, "File Name", "The name of the chosen file is longer than %d characters:\r\n%s", max_len - 1,
                   path.c_str());
    return 0;
  }
  std::memcpy(name, path.c_str(), path.size() + 1);
  return 1;
}

void get_rgb_color(HWND owner, COLORREF* color) {
  if (color == nullptr) return;
  COLORREF custom[16];
  std::fill(std::begin(custom), std::end(custom), RGB(255, 255, 255));
  CHOOSECOLOR cc{};
  cc.lStructSize = 36;
  cc.hwndOwner = owner;
  cc.rgbResult = *color;
  cc.lpCustColors = custom;
  // CC_RGBINIT opens the dialog with *color selected; without it the rgbResult set above would be
  // ignored. CC_PREVENTFULLOPEN keeps the user from mixing custom colours.
  cc.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
  if (ChooseColor(&cc) != FALSE) *color = cc.rgbResult;
}
