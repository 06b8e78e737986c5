#include "windows/choose_bmp_file.h"

const std::vector<tfile_filter>& picture_file_filters() {
  static const std::vector<tfile_filter> filters{
      {"*.bmp", "*.bmp"}, {"*.png", "*.png"}, {"All pictures", "*.bmp;*.png"}};
  return filters;
}

bool choose_bmp_file(HWND owner, const char* title, std::string& name) {
  // The string form of the dialog gives any path whole, however long.
  std::string chosen;
  if (get_file_name_dlg(owner, picture_file_filters(), title, chosen, file_dlg_open) == 0) return false;
  name = chosen;
  return true;
}
