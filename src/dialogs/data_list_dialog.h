#pragma once
// The setup list: editable lines (teditable_line; the list holds pointers to
// them) shown by their display texts. A double-click edits the value in place with the dialog that fits its
// type and keeps the list open; the value is stored at once, so Cancel does
// not undo it. Only items whose `listed` flag is set are shown, and line
// numbers count only those.

#include <memory>

#include "dialogs/editable_line.h"
#include "dialogs/list_dialog.h"

class tdata_list_dialog : public tlist_dialog {
 public:
  tdata_list_dialog(HWND owner, const char* title, const char* prompt, tlist_box_data* data, int selected);
  ~tdata_list_dialog() override;

  int respond_wm_initdialog() override;
  int respond_wm_command(WPARAM wparam, LPARAM lparam) override;
  int exec_dialog() override;
  void set_data(tlist_box_data* data) override;
  const char* get_item_string(int line_number) override;

  tlist_box_data shown_data;  // its list is owned here; the items are the caller's
  int shown_count;

 private:
  std::unique_ptr<object_list> shown_list;
};

extern tdata_list_dialog* this_data_list_dialog;
BOOL tdata_list_dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
