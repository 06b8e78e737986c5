#pragma once
// The six kinds of child window: the command that opens each, its window
// class, the title a new window gets, its menu and the popup that lists the
// open windows, and the factory of its manager. Rows stand in the order the
// managers are built, which is also the order of the frame's type list and
// of loading the menus.
//
// A kind plugs in with
// - its child class (derived from tmdi_child_window or a window base of it);
// - its manager class (derived from tmdi_manager): set_global_ptr stores the
//   manager in its global, respond_wm_create calls set_parent_windows, asks
//   for a file if the kind needs one (on Cancel: WM_MDIDESTROY to the parent,
//   return 1) and ends with register_child(hwnd, <new child object>);
// - its window procedure, forwarding all four arguments to handle_message of
//   the global, and a factory `std::unique_ptr<tmdi_manager>
//   make_..._manager(const tmanager_context&)`;
// - and the factory named in the kind's row below. Start-up then builds,
//   registers, gives a menu to and releases the manager in the right order.

#include "framework/mdi_kind.h"

enum tkind_index {
  image_kind,
  wavelet_kind,
  zerotree_encoder_kind,
  zerotree_decoder_kind,
  wavelet_plot_kind,
  subtraction_kind,
  kind_count,
};

struct tmdi_kind {
  int command_id;
  const char* class_name;
  const char* new_window_title;
  const char* menu_name;
  unsigned int window_position;
  tmake_manager make_manager;  // null: the kind has no window yet, its command opens nothing
};

extern const tmdi_kind mdi_kinds[kind_count];

// Classes are registered in this order (after the frame's).
extern const tkind_index registration_order[kind_count];
// Managers released before the frame object, in this order; the rest after it.
extern const tkind_index released_before_frame[kind_count - 1];

// Window class names: the frame's and one per kind.
extern const char* const szFrameClass;
extern const char* const szIMGSClass;
extern const char* const szKORSClass;
extern const char* const szZENCClass;
extern const char* const szZDECClass;
extern const char* const szWPLOTClass;
extern const char* const szSUBSClass;

// Titles of new windows, as the MDI client shows them first.
extern const char* const IMG_title;
extern const char* const KOR_title;
extern const char* const DEC_title;
extern const char* const SUB_title;
