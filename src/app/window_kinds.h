#pragma once
// The six kinds of child window: the command that opens each, its window
// class, the title a new window gets, its menu and the popup that lists the
// open windows, and the factory of its manager. Rows stand in the order the
// managers are built, which is also the order of the frame's type list and
// of loading the menus.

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

// Titles of new windows, as the MDI client shows them first.
extern const char* const IMG_title;
extern const char* const KOR_title;
extern const char* const DEC_title;
extern const char* const SUB_title;
