#pragma once
// The program's resources — menus, dialog templates, icons and bitmaps — kept
// by name in a registry of the process. The program fills it at start-up
// (from app/), tests fill it with their own; LoadMenu, DialogBoxParam,
// LoadIcon and LoadBitmap read it. Registering a name again replaces the
// resource. Names are case-sensitive.
//
// A menu reads like its resource script:
//
//   register_menu("MainMenu", {
//       menu_popup("&File", {
//           menu_item(1700, "&Open Image BMP file..."),
//           menu_separator(),
//           menu_item(13, "&Quit"),
//       }),
//   });
//
// and so does a dialog template (positions and sizes in dialog units):
//
//   register_dialog("INPUT_DIALOG",
//       {WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 40, 60, 180, 90, "Input Dialog", "", 0,
//        {dialog_static("Enter Text:", 201, 5, 8, 150, 10),
//         dialog_edit(200, 5, 20, 70, 12, ES_AUTOHSCROLL),
//         dialog_push_button("&OK", IDOK, 40, 60, 40, 14),
//         dialog_push_button("&Cancel", IDCANCEL, 100, 60, 40, 14)}});

#include <string>
#include <vector>

#include "platform/win_user.h"

// --- menus -----------------------------------------------------------------------

struct tmenu_entry {
  enum class tkind { command, separator, popup };
  tkind kind = tkind::command;
  UINT id = 0;             // command sent in WM_COMMAND (commands only)
  std::string text;        // "&" marks the mnemonic, "&&" is a literal "&"
  UINT flags = 0;          // MF_CHECKED and MF_GRAYED for the initial state
  std::vector<tmenu_entry> items;  // popups only
};

tmenu_entry menu_item(UINT id, std::string text, UINT flags = 0);
tmenu_entry menu_separator();
tmenu_entry menu_popup(std::string text, std::vector<tmenu_entry> items);

// A menu is its bar: the popups (and any plain commands) from left to right.
void register_menu(const std::string& name, std::vector<tmenu_entry> bar);
// The registered bar, or null.
const std::vector<tmenu_entry>* find_menu_resource(const std::string& name);

// --- dialog templates --------------------------------------------------------------

struct tdialog_control {
  std::string class_name;  // BUTTON_CLASS, EDIT_CLASS, STATIC_CLASS, LISTBOX_CLASS
  std::string text;
  int id = -1;             // -1: a control nobody addresses
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units, relative to the client area
  DWORD style = 0;         // the class's styles (BS_, ES_, SS_, LBS_) and WS_ bits
};

struct tdialog_template {
  DWORD style = 0;         // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, …
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units (x, y from the owner's origin)
  std::string caption;
  // Font of the dialog and its controls; empty: the system font. Dialog
  // units follow from this font's average character width (x / 4) and
  // height (y / 8).
  std::string font_name;
  int font_points = 0;
  std::vector<tdialog_control> controls;  // in tab order
};

// Controls as the resource script names them. Each is a visible child; the
// extra style bits are added to the class's own.
tdialog_control dialog_static(std::string text, int id, int x, int y, int cx, int cy,
                              DWORD style = SS_LEFT);
tdialog_control dialog_edit(int id, int x, int y, int cx, int cy, DWORD style = ES_AUTOHSCROLL);
tdialog_control dialog_push_button(std::string text, int id, int x, int y, int cx, int cy,
                                   DWORD style = 0);
tdialog_control dialog_default_button(std::string text, int id, int x, int y, int cx, int cy,
                                      DWORD style = 0);
tdialog_control dialog_group_box(std::string text, int id, int x, int y, int cx, int cy);
tdialog_control dialog_auto_radio(std::string text, int id, int x, int y, int cx, int cy,
                                  DWORD style = 0);
tdialog_control dialog_list_box(int id, int x, int y, int cx, int cy,
                                DWORD style = LBS_NOTIFY | WS_VSCROLL);
tdialog_control dialog_control(std::string class_name, std::string text, int id, int x, int y,
                               int cx, int cy, DWORD style);

void register_dialog(const std::string& name, tdialog_template dialog);
const tdialog_template* find_dialog_template(const std::string& name);

// --- pictures ------------------------------------------------------------------------

// Icons and bitmaps are kept as the bytes of a BMP file (an icon: a 32 × 32
// BMP, or an ICO file).
void register_bitmap(const std::string& name, std::vector<unsigned char> file_bytes);
void register_icon(const std::string& name, std::vector<unsigned char> file_bytes);
const std::vector<unsigned char>* find_bitmap_resource(const std::string& name);
const std::vector<unsigned char>* find_icon_resource(const std::string& name);

// A new bitmap object from the bitmap resource `name` (the caller deletes it
// with DeleteObject); null when there is none or it cannot be read.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// Forgets every registered resource (tests use it between cases).
void clear_resources();

// --- the program instance --------------------------------------------------------------

// The instance handle of the program (never null); the registry serves every
// instance alike.
HINSTANCE GetModuleHandle(LPCSTR module_name);
