/*
 * Shows a modal box and draws a bitmap over one of its controls. about_dialog builds the object,
 * which loads the bitmap, and runs it; each WM_PAINT then redraws the picture, and the destructor
 * frees it.
 */
#include "dialogs/about_dialog.h"

#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"
#include "platform/win_resources.h"

tabout_dialog* this_about_dialog = nullptr;

BOOL tabout_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return this_about_dialog != nullptr ? this_about_dialog->handle_message(hwnd, msg, wparam, lparam) : FALSE;
}

// The bitmap is loaded here, before run_modal checks gdlg_instance, so the instance must be set
// earlier.
tabout_dialog::tabout_dialog(HWND owner)
    : tdialog(owner, "ABOUT_DIALOG", ""), about_bitmap(LoadBitmap(gdlg_instance, "ABOUT_BMP_FILE")) {}

tabout_dialog::~tabout_dialog() {
  if (about_bitmap != nullptr) DeleteObject(about_bitmap);
}

int tabout_dialog::handle_message(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    // The base handler normally stores the handle, but painting bypasses it.
    hwnd = hwnd_;
    return respond_wm_paint();
  }
  return tdialog::handle_message(hwnd_, msg, wparam, lparam);
}

int tabout_dialog::respond_wm_paint() {
  // The empty pair validates the dialog's update region; without it Windows would keep sending
  // WM_PAINT.
  PAINTSTRUCT paint{};
  BeginPaint(hwnd, &paint);
  EndPaint(hwnd, &paint);
  draw_bitmap();
  return 1;
}

void tabout_dialog::draw_bitmap() {
  HWND frame = GetDlgItem(hwnd, picture_id);
  if (frame == nullptr) return;
  // Makes the control paint itself at once. A later repaint would cover the picture.
  InvalidateRect(frame, nullptr, TRUE);
  UpdateWindow(frame);
  if (about_bitmap == nullptr) return;

  RECT area{};
  GetClientRect(frame, &area);
  HDC dc = GetDC(frame);
  HDC memory = CreateCompatibleDC(dc);
  {
    // The inner block ends the guard before DeleteDC destroys the context it works on.
    tselect_guard select(memory, about_bitmap);
    BITMAP size{};
    GetObject(about_bitmap, sizeof size, &size);
    StretchBlt(dc, 0, 0, area.right - area.left, area.bottom - area.top, memory, 0, 0, size.bmWidth, size.bmHeight,
               SRCCOPY);
  }
  DeleteDC(memory);
  ReleaseDC(frame, dc);
}

int tabout_dialog::exec_dialog() { return run_modal(this_about_dialog, tabout_dialog_proc); }

int about_dialog(HWND owner) {
  tabout_dialog dialog(owner);
  dialog.exec_dialog();
  return 1;
}
