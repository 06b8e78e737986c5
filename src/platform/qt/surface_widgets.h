#pragma once
// The Qt widgets behind windows. Each shows its window's retained client-area
// picture and turns Qt input (mouse, keys, close boxes, resizes) into
// messages. None calls a window procedure itself: they queue tasks that the
// message loops run, so procedures never run inside a Qt event handler.

#include <QDialog>
#include <QWidget>

#include "platform/qt/window_record.h"

class QMenuBar;
class QVBoxLayout;

// The client area of plain windows, top-level windows and MDI children.
class tsurface_widget : public QWidget {
 public:
  explicit tsurface_widget(HWND window, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  HWND window_;
};

// A top-level window: an optional menu bar above the client area.
class ttop_widget : public QWidget {
 public:
  ttop_widget(HWND window, tsurface_widget* client);
  QMenuBar* menu_bar() const { return menu_bar_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  HWND window_;
  QMenuBar* menu_bar_;
};

// A dialog from a template; the dialog widget is its own client area.
class tdialog_widget : public QDialog {
 public:
  tdialog_widget(HWND window, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  HWND window_;
};

// Static controls: text, or a filled rectangle / frame that device contexts
// may draw into (the About box paints its picture into one).
class tstatic_widget : public QWidget {
 public:
  tstatic_widget(HWND window, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  HWND window_;
};

// Turns the close box of an MDI sub-window into WM_CLOSE for its child.
class tsub_window_close_filter : public QObject {
 public:
  tsub_window_close_filter(HWND child, QObject* parent);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HWND child_;
};

// The dialog's default push button id (IDOK when it has none).
int default_button_id(HWND dialog);
// Sends the dialog WM_COMMAND for control `id` as a click of it would.
void send_dialog_command(HWND dialog, int id, WORD notification);
