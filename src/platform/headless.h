#pragma once
// Running the windowed layer without a person: a scripted user for every
// modal thing the program can show (message boxes, dialogs from templates,
// file and colour dialogs), simulated menu choices, keys, clicks and close
// boxes, a message pump for tests, the headless screen size, and screenshots.
//
// Everything works on Qt's offscreen platform (QT_QPA_PLATFORM=offscreen).
// A modal UI that arrives with nobody scripted for it never waits for a
// person there: it is reported — to the installed tscripted_user's
// on_unexpected, else on stderr — and answered with Cancel.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/test_answerer.h"
#include "platform/win_user.h"

// --- screen -----------------------------------------------------------------------

// The size GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN) reports. Until this is
// called, the environment variable KOR_SCREEN_SIZE ("1280x1024") decides, else
// 1280 × 1024 on a platform without a display, else the real screen's size.
// Width or height 0 returns to the real screen's size.
void set_headless_screen_size(int width, int height);
// True on a platform without a display (offscreen, minimal).
bool is_headless();

// --- scripted dialogs ----------------------------------------------------------------

// What the scripted user does with one dialog from a template, step by step,
// after its WM_INITDIALOG. Each step runs inside the dialog's own modal loop,
// so a step that opens another dialog (a double-click in a list) runs that
// dialog's script before the next step. A dialog still open after its last
// step is reported and cancelled.
class tdialog_script {
 public:
  // Types `text` into the control (edit field or static), as WM_SETTEXT.
  tdialog_script& set_text(int id, std::string text);
  // Clicks a check box or radio button into the checked state.
  tdialog_script& check(int id);
  tdialog_script& uncheck(int id);
  // Selects the list box line `index` (from 0), reporting LBN_SELCHANGE.
  tdialog_script& select(int id, int index);
  // Double-clicks the list box line `index` (from 0): selects it, then
  // reports LBN_DBLCLK.
  tdialog_script& double_click(int id, int index);
  // Clicks the push button `id` (BN_CLICKED); press(IDOK), press(IDCANCEL).
  tdialog_script& press(int id);
  // Enter (the default button) and Escape (IDCANCEL).
  tdialog_script& press_enter();
  tdialog_script& press_escape();
  // The close box (IDCANCEL).
  tdialog_script& close_box();
  // Runs `look` on the live dialog (read control texts, states, save a PNG).
  tdialog_script& inspect(std::function<void(HWND dialog)> look);

  struct tstep {
    enum class tkind { set_text, check, uncheck, select, double_click, press, enter, escape,
                       close_box, inspect };
    tkind kind;
    int id = 0;
    int index = 0;
    std::string text;
    std::function<void(HWND)> look;
  };
  std::string template_name;
  std::vector<tstep> steps;
};

// What a file dialog was opened with, and what the scripted user answered.
struct tfile_dialog_record {
  bool save = false;
  std::string title;
  std::vector<std::string> filters;  // "description|pattern" per pair
  std::string initial_name;
  std::string default_extension;
  DWORD flags = 0;
  bool overwrite_asked = false;  // the "replace it?" question came up
  std::vector<std::string> answer;  // paths handed back; empty: cancelled
};

struct tcolor_dialog_record {
  COLORREF initial = 0;
  DWORD flags = 0;
  std::vector<COLORREF> custom_colors;
  bool chosen = false;
  COLORREF answer = 0;
};

// Installs itself as the user of the process for its lifetime: it answers
// message boxes (through `boxes()`, a ttest_answerer), dialogs by template
// name, file dialogs and colour dialogs from queues of expectations, each kind
// in its own order, and keeps a log of everything modal in the order shown.
// Anything shown that the queues do not cover goes to `on_unexpected` (tests
// make that a failure) and is cancelled.
class tscripted_user {
 public:
  tscripted_user();
  ~tscripted_user();
  tscripted_user(const tscripted_user&) = delete;
  tscripted_user& operator=(const tscripted_user&) = delete;

  ttest_answerer& boxes() { return boxes_; }

  // The next dialog must come from template `template_name`.
  tdialog_script& expect_dialog(std::string template_name);

  // The next file dialog: the user types `path` and presses Open / Save.
  // Without an extension, the dialog's default extension is added. For a
  // save dialog over an existing file with OFN_OVERWRITEPROMPT, the "replace
  // it?" question is answered with `replace` (No leaves the dialog cancelled).
  void expect_open_file(std::string path);
  void expect_open_files(std::vector<std::string> paths);
  void expect_save_file(std::string path, bool replace = true);
  void expect_file_cancel();

  // The next colour dialog: the user picks `color`, or cancels.
  void expect_color(COLORREF color);
  void expect_color_cancel();

  // "message box [caption] text", "dialog NAME", "open file dialog [title]",
  // "save file dialog [title]", "color dialog", in the order shown.
  const std::vector<std::string>& log() const { return log_; }
  const std::vector<tfile_dialog_record>& file_dialogs() const { return file_dialogs_; }
  const std::vector<tcolor_dialog_record>& color_dialogs() const { return color_dialogs_; }
  // Expectations of every kind not yet used.
  std::size_t pending() const;

  std::function<void(const std::string&)> on_unexpected;

  // Used by the layer.
  struct tfile_answer {
    bool cancel = false;
    bool replace = true;
    std::vector<std::string> paths;
  };
  struct tcolor_answer {
    bool cancel = false;
    COLORREF color = 0;
  };
  // Null when the next expected dialog is not `template_name` (reported).
  const tdialog_script* next_dialog(const std::string& template_name, const std::string& caption);
  // False (reported) when no answer of that kind is left.
  bool next_file(const tfile_dialog_record& record, tfile_answer& answer);
  bool next_color(tcolor_answer& answer);
  void record_file(tfile_dialog_record record) { file_dialogs_.push_back(std::move(record)); }
  void record_color(tcolor_dialog_record record) { color_dialogs_.push_back(std::move(record)); }
  void note(const std::string& entry) { log_.push_back(entry); }
  void unexpected(const std::string& what);

 private:
  class tlogging_answerer;
  ttest_answerer boxes_;
  std::unique_ptr<tlogging_answerer> box_logger_;
  tmessage_answerer* previous_answerer_ = nullptr;
  tscripted_user* previous_user_ = nullptr;
  std::vector<std::unique_ptr<tdialog_script>> dialogs_;
  std::size_t next_dialog_ = 0;
  std::vector<tfile_answer> files_;
  std::size_t next_file_ = 0;
  std::vector<tcolor_answer> colors_;
  std::size_t next_color_ = 0;
  std::vector<std::string> log_;
  std::vector<tfile_dialog_record> file_dialogs_;
  std::vector<tcolor_dialog_record> color_dialogs_;
};

// The scripted user installed now, or null.
tscripted_user* current_scripted_user();

// --- driving windows as a user would --------------------------------------------------

// Dispatches every queued message and Qt event, then returns; FALSE when a
// WM_QUIT was met (it is left in the queue for GetMessage).
BOOL pump_messages();
// Chooses the menu item with command `id` in the frame's menu bar, as a click
// would: WM_COMMAND is posted to the frame. FALSE when the bar has no such
// enabled item.
BOOL choose_menu_item(HWND frame, UINT id);
// Clicks the close box of a top-level window, MDI child or dialog.
void click_close_box(HWND window);
// Presses a key (VK_ code) over the window with the keyboard focus in it;
// `ctrl` holds Control down.
void press_key(HWND window, WPARAM virtual_key, bool ctrl = false);
// Mouse actions at client coordinates (x, y) of `window`.
void mouse_click(HWND window, int x, int y, bool right = false);
void mouse_double_click(HWND window, int x, int y);
void mouse_move(HWND window, int x, int y, bool left_held = false);

// --- pictures of windows ---------------------------------------------------------------

// Writes the client area of `window` — with the child windows shown in it —
// as a PNG file; FALSE when the window is dead or the file cannot be written.
BOOL save_client_png(HWND window, const std::string& path);
// Writes the whole top-level window (menu bar, client area, children).
BOOL save_window_png(HWND window, const std::string& path);
// Reads a pixel as the screen shows it now (children included), in client
// coordinates of `window`; CLR_INVALID outside.
COLORREF screen_pixel(HWND window, int x, int y);

// --- who answers message boxes on a desktop ---------------------------------------------

// The Qt message box answerer (the layer installs it when it starts Qt and
// nobody else answers boxes yet).
tmessage_answerer* qt_message_answerer();

// How a Qt message box looked when it was shown.
struct tmessage_box_look {
  std::string caption;
  std::string text;
  std::vector<int> buttons;  // IDOK, IDCANCEL, IDYES, IDNO in the order shown
  std::string icon;          // "stop", "question", "exclamation", "information" or ""
  HWND owner = nullptr;      // the top-level window the box is modal over
};
// For tests of the Qt file dialog itself (also headless): `type` sees each
// real dialog and answers the name to type and accept ("" cancels). Null
// switches it off. It takes precedence over the scripted user.
void set_qt_file_dialog_probe(std::function<std::string(const tfile_dialog_record&)> type);

// For tests of the Qt message box itself (also headless): `press` sees each
// real box and names the button to click. Null switches it off.
void set_qt_message_box_probe(std::function<int(const tmessage_box_look&)> press);

// --- live objects and injected failures ------------------------------------------------

// What the layer holds now: GDI object handles (stock objects not counted),
// device contexts of every kind, and windows not yet destroyed (dialogs and
// controls included). A test compares two readings to find a leak.
struct tlive_objects { int gdi_objects = 0; int device_contexts = 0; int windows = 0; };
tlive_objects live_objects();

// Makes the (skip + 1)-th next call of the named layer function fail as Win32 reports it
// (null handle / FALSE / 0): "GetDC", "BeginPaint", "CreateCompatibleDC", "CreateCompatibleBitmap",
// "CreateDIBitmap", "CreatePalette", "CreatePen", "CreateSolidBrush", "CreateFont", "SelectObject",
// "SelectPalette", "StretchBlt", "BitBlt", "SetDIBitsToDevice", "StretchDIBits", "OpenClipboard",
// "SetClipboardData" ("CreateFont" stands for CreateFontIndirect). The failing call does nothing
// else. Several failures may be pending for one function. Throws std::invalid_argument for a
// name the layer does not know, so that a misspelt name cannot pass a test silently.
void fail_next_call(const std::string& function_name, int skip = 0);
void clear_injected_failures();
