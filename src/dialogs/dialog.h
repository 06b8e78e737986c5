#pragma once
// The base of every modal dialog: binds a dialog template to an object and
// its messages to virtual handlers, the way twindow does for windows.
//
// Each dialog class has its own global and its own dialog procedure, so a
// dialog of one class can open a dialog of another from its handlers and both
// keep receiving their messages. exec_dialog publishes the object in its
// class's global for the length of the modal loop.

#include "platform/win_user.h"

// The instance the templates and the About bitmap are loaded from; set at
// start-up.
extern HINSTANCE gdlg_instance;
// 1 when gdlg_instance is set; otherwise says so ("UWDLG") and gives 0.
int check_gdlg_instance();

class tdialog {
 public:
  tdialog(HWND owner, const char* template_name, const char* title);
  tdialog(const tdialog&) = delete;
  tdialog& operator=(const tdialog&) = delete;

  virtual void center_dialog();
  virtual int respond_wm_initdialog();
  // OK ends with result 1, Cancel with 0.
  virtual int respond_wm_command(WPARAM wparam, LPARAM lparam);
  virtual int handle_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  // Runs the dialog modally; its result (1: OK).
  virtual int exec_dialog();
  virtual ~tdialog() = default;

  const char* template_name;  // not owned
  const char* title;          // not owned
  DLGPROC dialog_proc;
  HWND hwnd_owner;
  HWND hwnd;
  int result;

 protected:
  // exec_dialog of every class: `global` and `proc` are the class's own.
  template <class tdialog_class>
  int run_modal(tdialog_class*& global, DLGPROC proc) {
    if (check_gdlg_instance() == 0) return 0;
    tdialog_class* previous = global;
    global = static_cast<tdialog_class*>(this);
    dialog_proc = proc;
    DialogBoxParam(gdlg_instance, template_name, hwnd_owner, dialog_proc, 0);
    global = previous;
    return result;
  }
};

extern tdialog* this_dialog;
BOOL tdialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
