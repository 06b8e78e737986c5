#include "windows/choose_bmp_file.h"

#include <climits>

const std::vector<tfile_filter>& picture_file_filters() {
  static const std::vector<tfile_filter> filters{
      {"*.bmp", "*.bmp"}, {"*.png", "*.png"}, {"All pictures", "*.bmp;*.png"}};
  return filters;
}

bool choose_bmp_file(HWND owner, const char* title, std::string& name) {
  // Room for any path the system can open, never a short fixed buffer.
  std::vector<char> buffer(PATH_MAX, '\0');
  if (get_file_name_dlg(owner, picture_file_filters(), title, buffer.data(), PATH_MAX - 1, file_dlg_open) == 0)
    return false;
  name = buffer.data();
  return true;
}
