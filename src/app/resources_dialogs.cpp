/*
 * Registers five dialog templates by name, each made of a style, a position and size, a caption
 * and a list of controls. Names and control numbers are plain literals here, so code that opens a
 * dialog or addresses a control must use the same values. Positions and sizes are in dialog units,
 * as in any Win32 template, and scale with the dialog's font instead of being pixels.
 */
#include "app/resources.h"
#include "platform/win_resources.h"

namespace {

// Shared by the four templates below that are popups; the input dialog spells out its style
// without WS_POPUP.
constexpr DWORD popup_dialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

}  // namespace

void register_kor_dialogs() {
  // Statics 202 and 203 start empty, side by side at x 5 and 100, so any text in them has to be
  // set at run time. ES_AUTOHSCROLL lets the entry grow past the 70 units the edit box shows.
  register_dialog("INPUT_DIALOG", {WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 40, 60, 180, 90, "Input Dialog", "", 0,
                                   {
                                       dialog_static("Enter Text:", 201, 5, 8, 150, 10),
                                       dialog_static("", 202, 5, 35, 50, 25),
                                       dialog_static("", 203, 100, 35, 50, 25),
                                       dialog_edit(200, 5, 20, 70, 12, ES_AUTOHSCROLL),
                                       dialog_push_button("&OK", IDOK, 40, 60, 40, 14),
                                       dialog_push_button("&Cancel", IDCANCEL, 100, 60, 40, 14),
                                   }});

  // The radio buttons lie inside group box 301, which spans x 26 to 91 and y 17 to 59; moving the
  // box means moving them too. The template checks neither choice, and static 304 above them
  // starts empty.
  register_dialog("BOOLEAN_DLG", {popup_dialog, 18, 18, 113, 89, "Select Choice", "", 0,
                                  {
                                      dialog_group_box("", 301, 26, 17, 65, 42),
                                      dialog_auto_radio("&Yes", 302, 36, 26, 40, 13),
                                      dialog_auto_radio("&No", 303, 36, 42, 29, 12),
                                      dialog_default_button("&OK", IDOK, 19, 66, 30, 14),
                                      dialog_push_button("&Cancel", IDCANCEL, 66, 66, 33, 14),
                                      dialog_static("", 304, 5, 6, 104, 11),
                                  }});

  // LBS_NOTIFY makes the list box report selections and double clicks to the dialog.
  // LBS_DISABLENOSCROLL keeps the scroll bar visible but disabled when all entries fit.
  register_dialog("LIST_DIALOG", {popup_dialog, 20, 19, 220, 136, "SETUP PARAMETERS", "", 0,
                                  {
                                      dialog_list_box(451, 20, 24, 182, 75,
                                                      LBS_NOTIFY | WS_VSCROLL | LBS_DISABLENOSCROLL),
                                      dialog_push_button("&OK", IDOK, 50, 112, 42, 13),
                                      dialog_push_button("&Cancel", IDCANCEL, 130, 111, 49, 13),
                                      dialog_static("Select Parameters:", 452, 21, 10, 182, 9),
                                  }});

  // The texts have the number -1 because nothing needs to address them, while the white rectangle
  // has its own number, 23, by which it can be found.
  register_dialog("ABOUT_DIALOG", {popup_dialog, 18, 23, 200, 139, "About KOR", "", 0,
                                   {
                                       dialog_static("About KOR:", -1, 13, 18, 41, 13),
                                       dialog_static("Version 1.0", -1, 13, 70, 73, 20),
                                       dialog_static("Wavelet Image Compression and Plotting Progam.", -1, 13, 37,
                                                     84, 33),
                                       dialog_static("", 23, 105, 16, 80, 101, SS_WHITERECT),
                                       dialog_push_button("&OK", IDOK, 19, 100, 47, 15),
                                   }});

  // The radio buttons are numbered in the order of the wavelet type codes, so the number minus
  // 1852 is the code: 1854 gives 2, the code of daub6. Keep them consecutive and in this order.
  register_dialog("WAVELET_DLG", {popup_dialog | WS_VISIBLE, 10, 41, 194, 119, "Select Wavelet Type", "", 0,
                                  {
                                      dialog_default_button("O&K", IDOK, 12, 96, 50, 14),
                                      dialog_push_button("&Cancel", IDCANCEL, 118, 96, 50, 14),
                                      dialog_group_box("Wavelets", 1855, 19, 17, 145, 67),
                                      dialog_auto_radio("&Haar Wavelet", 1852, 32, 34, 61, 12),
                                      dialog_auto_radio("Daub &4 Wavelet", 1853, 32, 48, 77, 12),
                                      dialog_auto_radio("Daub &6 Wavelet", 1854, 32, 63, 73, 12),
                                  }});
}
