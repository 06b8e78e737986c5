#pragma once
// The About box ("ABOUT_DIALOG"): the program's name and its picture, the
// bitmap "ABOUT_BMP_FILE" stretched into the white frame control 23.

#include "dialogs/dialog.h"

class tabout_dialog : public tdialog {
 public:
  static constexpr int picture_id = 23;

  explicit tabout_dialog(HWND owner);
  ~tabout_dialog() override;

  int handle_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  int exec_dialog() override;

  // Lets the frame paint itself white, then stretches the picture over it.
  virtual void draw_bitmap();
  virtual int respond_wm_paint();

  HBITMAP about_bitmap;  // owned; null when the resource could not be loaded
};

extern tabout_dialog* this_about_dialog;
BOOL tabout_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Shows the About box over `owner`; always 1.
int about_dialog(HWND owner);
