/*
 * Runs modal dialogs and routes their messages to an object. run_modal publishes the object in a
 * global, the dialog procedure passes messages to its handle_message, and that calls the virtual
 * handlers. The handlers set result and call EndDialog, and run_modal then restores the previous
 * global and returns result.
 */
#include "dialogs/dialog.h"

HINSTANCE gdlg_instance = nullptr;
tdialog* this_dialog = nullptr;

// run_modal calls this first and gives 0, the same as Cancel, when it fails.
int check_gdlg_instance() {
  if (gdlg_instance == nullptr) {
    MessageBox(nullptr, "gdlg_instance not set.", "UWDLG", MB_ICONEXCLAMATION);
    return 0;
  }
  return 1;
}

BOOL tdialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return this_dialog != nullptr ? this_dialog->handle_message(hwnd, msg, wparam, lparam) : FALSE;
}

tdialog::tdialog(HWND owner, const char* template_name_, const char* title_)
    : template_name(template_name_), title(title_), dialog_proc(nullptr), hwnd_owner(owner), hwnd(nullptr),
      result(0) {}

void tdialog::center_dialog() {
  RECT r{};
  GetWindowRect(hwnd, &r);
  // A dialog 400 wide on a screen 1024 wide starts at (1024 - 400) / 2 = 312.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  // SWP_NOSIZE makes Windows ignore the two zero sizes.
  SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

int tdialog::respond_wm_initdialog() {
  center_dialog();
  return 1;
}

int tdialog::respond_wm_command(WPARAM wparam, LPARAM) {
  switch (LOWORD(wparam)) {
    case IDOK:
      result = 1;
      EndDialog(hwnd, 1);
      return 1;
    case IDCANCEL:
      result = 0;
      EndDialog(hwnd, 0);
      return 0;
    default:
      return 0;
  }
}

int tdialog::handle_message(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Stored before dispatch because the handlers use hwnd, and WM_INITDIALOG arrives while
  // DialogBoxParam is still running.
  hwnd = hwnd_;
  switch (msg) {
    case WM_INITDIALOG: return respond_wm_initdialog();
    case WM_COMMAND: return respond_wm_command(wparam, lparam);
    default: return 0;
  }
}

int tdialog::exec_dialog() { return run_modal(this_dialog, tdialog_proc); }
