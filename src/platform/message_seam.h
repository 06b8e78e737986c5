#pragma once
// The message-box seam: the one road by which the computing code talks to the
// user. MessageBox hands each box to the installed answerer — the console
// answerer of the command line, the scripted answerer of the tests, or the Qt
// answerer of the windowed program — so the computing library needs no window.

#include "platform/handles.h"

// MessageBox styles: buttons in the low nibble, icon in the next one.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_TYPEMASK = 0x0F;
constexpr unsigned MB_ICONMASK = 0xF0;

// Answers of MessageBox (and of dialogs).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a box owned by `owner` and returns the button pressed.
int MessageBox(HWND owner, const char* text, const char* caption, unsigned style);

// Keyboard focus. Without a windowing layer there is no focus: GetFocus gives
// null and SetFocus does nothing.
HWND GetFocus();
HWND SetFocus(HWND window);

// Whoever answers message boxes for this process.
class tmessage_answerer {
 public:
  virtual ~tmessage_answerer() = default;
  virtual int answer(HWND owner, const char* text, const char* caption, unsigned style) = 0;
};

// Installs `answerer` (not owned; null restores the console answerer) and
// returns the one installed before.
tmessage_answerer* set_message_answerer(tmessage_answerer* answerer);
tmessage_answerer* current_message_answerer();

// The windowing layer plugs its focus functions in here.
struct tfocus_hooks {
  HWND (*get_focus)() = nullptr;
  HWND (*set_focus)(HWND) = nullptr;
};
void set_focus_hooks(const tfocus_hooks& hooks);
