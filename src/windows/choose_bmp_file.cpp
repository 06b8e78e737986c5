#include "windows/choose_bmp_file.h"

#include "dialogs/input_functions.h"

bool choose_bmp_file(HWND owner, const char* title, std::string& name) {
  // The string form of the dialog gives any path whole, however long.
  std::string chosen;
  if (get_file_name_dlg(owner, "*.bmp", title, chosen, file_dlg_open) == 0) return false;
  name = chosen;
  return true;
}
