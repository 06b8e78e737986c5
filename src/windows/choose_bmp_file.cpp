#include "windows/choose_bmp_file.h"

#include <climits>
#include <vector>

#include "dialogs/input_functions.h"

bool choose_bmp_file(HWND owner, const char* title, std::string& name) {
  // Room for any path the system can open, never a short fixed buffer.
  std::vector<char> buffer(PATH_MAX, '\0');
  if (get_file_name_dlg(owner, "*.bmp", title, buffer.data(), PATH_MAX - 1, file_dlg_open) == 0) return false;
  name = buffer.data();
  return true;
}
