/*
 * Lets the user pick a wavelet type with radio buttons and leaves the choice in wavelet_type. The
 * constructor and the initialization handler turn the type into a button; OK turns the buttons
 * back into a type before the base class ends the dialog.
 */
#include "windows/twave_dialog.h"

#include "wavelet/wavelet_settings.h"

twave_dialog* this_wave_dialog = nullptr;

// FALSE tells the system that a message was not handled, which covers messages arriving while no
// dialog is set.
BOOL twave_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return this_wave_dialog != nullptr ? this_wave_dialog->handle_message(hwnd, msg, wparam, lparam) : FALSE;
}

twave_dialog::twave_dialog(HWND owner, int type)
    : tdialog(owner, "WAVELET_DLG", "Wavelet Type"), haar_checked(0), daub4_checked(0), daub6_checked(0),
      wavelet_type(type) {
  switch (wavelet_button_for_type(type)) {
    case daub4_wavelet_button: daub4_checked = 1; break;
    case daub6_wavelet_button: daub6_checked = 1; break;
    default: haar_checked = 1; break;
  }
}

int twave_dialog::respond_wm_initdialog() {
  CheckDlgButton(hwnd, wavelet_button_for_type(wavelet_type), BST_CHECKED);
  return tdialog::respond_wm_initdialog();
}

int twave_dialog::respond_wm_command(WPARAM wparam, LPARAM lparam) {
  if (LOWORD(wparam) == IDOK) {
    haar_checked = IsDlgButtonChecked(hwnd, haar_wavelet_button) == BST_CHECKED ? 1 : 0;
    daub4_checked = IsDlgButtonChecked(hwnd, daub4_wavelet_button) == BST_CHECKED ? 1 : 0;
    daub6_checked = IsDlgButtonChecked(hwnd, daub6_wavelet_button) == BST_CHECKED ? 1 : 0;
    const int checks[3] = {haar_checked, daub4_checked, daub6_checked};
    // The current type is passed along as the value to keep when no button is checked.
    wavelet_type = wavelet_type_from_checks(checks, wavelet_type);
  }
  // OK and Cancel end the dialog as every dialog's do.
  return tdialog::respond_wm_command(wparam, lparam);
}

int twave_dialog::exec_dialog() { return run_modal(this_wave_dialog, twave_dialog_proc); }
