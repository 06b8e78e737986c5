#pragma once
// A modal dialog owns the keyboard from the moment it is shown. On X11 the
// window system hands the focus over a little later (through the window
// manager), and keys typed in between go to the window that had it, which the
// dialog blocks: Qt drops them. While a tdialog_keyboard lives, keys typed
// before the dialog has the focus are held back; they are given to the dialog,
// in order, as soon as it has the focus (or after a bounded wait).

#include <memory>

class QWidget;

class tdialog_keyboard {
 public:
  // Starts holding keys for `dialog` (a top-level widget about to be shown).
  // Does nothing on platforms without that delay (offscreen, a missing X11).
  explicit tdialog_keyboard(QWidget* dialog);
  ~tdialog_keyboard();
  tdialog_keyboard(const tdialog_keyboard&) = delete;
  tdialog_keyboard& operator=(const tdialog_keyboard&) = delete;

  // Processes events until the dialog has the focus, at most `most_ms`; then
  // hands the held keys to it and stops holding.
  void wait_for_focus(int most_ms);

 private:
  class tcatcher;
  std::unique_ptr<tcatcher> catcher_;
};
