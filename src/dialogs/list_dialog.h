#pragma once
// Picking one line of a list ("LIST_DIALOG"): the items of an object_list
// shown as list-box lines, the chosen line (1-based) handed back.

#include "dialogs/dialog.h"

class object_list;

// What a caller hands to a list dialog.
struct tlist_box_data {
  object_list* list;  // the items; not owned by the dialog
  int selected;       // 1-based line (0: none)
};

class tlist_dialog : public tdialog {
 public:
  static constexpr int list_id = 451;
  static constexpr int prompt_id = 452;

  // The items of `data` are C strings.
  tlist_dialog(HWND owner, const char* title, const char* prompt, tlist_box_data* data, int selected);
  ~tlist_dialog() override;

  int respond_wm_initdialog() override;
  // OK or a double-click end the dialog with the selected line.
  int respond_wm_command(WPARAM wparam, LPARAM lparam) override;
  int exec_dialog() override;

  // Fills the list box with the lines of `data`.
  virtual void set_data(tlist_box_data* data);
  virtual void get_data(tlist_box_data* data);
  // Selects `line_number` and scrolls it to the fifth visible line.
  virtual void set_selected(int line_number);
  virtual const char* get_item_string(int line_number);
  virtual void clear_list_box();

  int selected;
  tlist_box_data* list_data;  // not owned
  const char* prompt;         // not owned

 protected:
  // The selected line, 1-based; 0 when none is.
  int selected_line();
};

extern tlist_dialog* this_list_dialog;
BOOL tlist_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
