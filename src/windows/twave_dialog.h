#pragma once
// "Select Wavelet Type" ("WAVELET_DLG"): three radio buttons, Haar, Daub 4
// and Daub 6; OK hands back the type code of the checked one.

#include "dialogs/dialog.h"

class twave_dialog : public tdialog {
 public:
  // `type` is checked when the dialog opens (anything unknown checks Haar).
  twave_dialog(HWND owner, int type);

  int respond_wm_initdialog() override;
  // OK reads the buttons (the first checked one gives the type; none keeps
  // it), Cancel ends with 0; only the low 16 bits of the command count.
  int respond_wm_command(WPARAM wparam, LPARAM lparam) override;
  // 1 for OK, 0 for Cancel or when no dialog instance is set.
  int exec_dialog() override;
  ~twave_dialog() override = default;

  int haar_checked;
  int daub4_checked;
  int daub6_checked;
  int wavelet_type;
};

extern twave_dialog* this_wave_dialog;
BOOL twave_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
