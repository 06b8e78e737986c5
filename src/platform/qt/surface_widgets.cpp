/*
 * Turns Qt events into window messages and shows the pictures that windows have drawn. Mouse and
 * key events are posted as messages, while close, size and dialog commands are queued as tasks for
 * the message loop. Painting goes the other way: a paint event copies the record's surface to the
 * screen and involves no window procedure. A resize refits that surface at once, so that the next
 * paint finds the right size. The widgets keep just a window handle and look its record up for
 * each use, because the window may be dead while its widget still gets events.
 */
#include "platform/qt/surface_widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Qt's buttons() is the state after the event, so on a release the button just let go is no longer
// in the mask. A move with Shift and the left button down gives MK_LBUTTON | MK_SHIFT.
WPARAM mouse_keys(const QMouseEvent* event) {
  WPARAM keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (event->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// Mouse messages go to the capturing window when there is one, in its client
// coordinates, else to the window under the mouse.
void post_mouse(HWND window, QWidget* widget, UINT msg, const QMouseEvent* event) {
  HWND target = window;
  QPoint at = event->position().toPoint();
  HWND capture = GetCapture();
  // The position is converted through global coordinates, as the two widgets may lie in different
  // windows. If the capturing window is dead or has no widget, the message goes to the window
  // under the mouse after all.
  if (capture != nullptr && capture != window) {
    twindow_handle* record = live_record(capture);
    if (record != nullptr && record->client) {
      at = record->client->mapFromGlobal(widget->mapToGlobal(at));
      target = capture;
    }
  }
  // The casts to WORD keep the low 16 bits. During capture the mouse can be left of or above the
  // client area: x = -5 travels as 0xFFFB, so the receiver must read it back as a signed 16-bit
  // value.
  PostMessage(target, msg, mouse_keys(event),
              MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
}

// Maps contiguous key ranges by offset: F5 is four past F1, so it gives 0x70 + 4 = 0x74. The
// result 0 means "not mapped", and keyPressEvent then leaves the key to Qt.
WPARAM virtual_key(int qt_key) {
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 0x70 + (qt_key - Qt::Key_F1);
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
  switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Space:
      return 0x20;
    default:
      return 0;
  }
}

// A dead window or one without a surface paints nothing. The clip limits the copy to the part Qt
// asked for.
void paint_surface(QWidget* widget, HWND window, QPaintEvent* event) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return;
  QPainter painter(widget);
  painter.setClipRegion(event->region());
  if (!record->surface.isNull()) painter.drawImage(0, 0, record->surface);
}

}  // namespace

// --- tsurface_widget ----------------------------------------------------------------

tsurface_widget::tsurface_widget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
  // The surface is drawn over the area, so Qt need not fill the background first, which would
  // flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  // Without tracking, Qt would report moves only while a button is held, and WM_MOUSEMOVE would be
  // missing otherwise.
  setMouseTracking(true);
}

void tsurface_widget::paintEvent(QPaintEvent* event) { paint_surface(this, window_, event); }

void tsurface_widget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  twindow_handle* record = live_record(window_);
  if (record == nullptr) return;
  fit_surface(*record);
  // The task captures a copy of the handle rather than this, because the widget may be deleted
  // before the task runs.
  HWND window = window_;
  post_task([window] { report_size(window); });
}

namespace {

// A click into an inactive MDI child (or a window inside one) activates that
// child before the click itself is told.
void activate_clicked_child(HWND window) {
  // Climbs from the clicked window to the nearest MDI child. A window outside MDI reaches a null
  // parent and the walk ends without effect.
  for (HWND w = window; w != nullptr;) {
    twindow_handle* record = live_record(w);
    if (record == nullptr) return;
    if (record->kind == twindow_kind::mdi_child) {
      HWND client = record->parent;
      post_task([client, w] {
        // Checked when the task runs, not when the click arrives: by then the child may be gone or
        // already active.
        if (IsWindow(w) && reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) != w)
          SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
      });
      return;
    }
    w = record->parent;
  }
}

}  // namespace

void tsurface_widget::mousePressEvent(QMouseEvent* event) {
  activate_clicked_child(window_);
  if (event->button() == Qt::LeftButton) post_mouse(window_, this, WM_LBUTTONDOWN, event);
  if (event->button() == Qt::RightButton) post_mouse(window_, this, WM_RBUTTONDOWN, event);
  if (event->button() == Qt::MiddleButton) post_mouse(window_, this, WM_MBUTTONDOWN, event);
}

void tsurface_widget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) post_mouse(window_, this, WM_LBUTTONUP, event);
  if (event->button() == Qt::RightButton) post_mouse(window_, this, WM_RBUTTONUP, event);
  if (event->button() == Qt::MiddleButton) post_mouse(window_, this, WM_MBUTTONUP, event);
}

// Qt sends this event in place of the second press. A class without CS_DBLCLKS must still see two
// presses, so it gets a second button-down message: down, up, down, up.
void tsurface_widget::mouseDoubleClickEvent(QMouseEvent* event) {
  activate_clicked_child(window_);
  twindow_handle* record = live_record(window_);
  bool double_clicks =
      record != nullptr && record->window_class && (record->window_class->style & CS_DBLCLKS);
  if (event->button() == Qt::LeftButton)
    post_mouse(window_, this, double_clicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, event);
  if (event->button() == Qt::RightButton)
    post_mouse(window_, this, double_clicks ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, event);
  if (event->button() == Qt::MiddleButton)
    post_mouse(window_, this, double_clicks ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN, event);
}

void tsurface_widget::mouseMoveEvent(QMouseEvent* event) {
  post_mouse(window_, this, WM_MOUSEMOVE, event);
}

void tsurface_widget::keyPressEvent(QKeyEvent* event) {
  WPARAM key = virtual_key(event->key());
  if (key == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // The low word of the flags is the repeat count, here 1. The state of Ctrl is recorded now,
  // since it may have changed by the time the message is handled.
  LPARAM flags = 1 | ((event->modifiers() & Qt::ControlModifier) ? key_ctrl_flag : 0);
  PostMessage(window_, WM_KEYDOWN, key, flags);
}

void tsurface_widget::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the widget open. The window's procedure decides what WM_CLOSE does.
  event->ignore();
  HWND window = window_;
  post_task([window] { SendMessage(window, WM_CLOSE, 0, 0); });
}

// --- ttop_widget --------------------------------------------------------------------

ttop_widget::ttop_widget(HWND window, tsurface_widget* client)
    : QWidget(nullptr), window_(window), menu_bar_(new QMenuBar(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Keeps the bar inside the window on platforms with a global menu bar. It stays hidden until a
  // menu is attached, and as the layout's menu bar it takes its height from the top of the client
  // area.
  menu_bar_->setNativeMenuBar(false);
  menu_bar_->hide();
  layout->setMenuBar(menu_bar_);
  client->setParent(this);
  layout->addWidget(client);
}

void ttop_widget::closeEvent(QCloseEvent* event) {
  event->ignore();
  HWND window = window_;
  post_task([window] { SendMessage(window, WM_CLOSE, 0, 0); });
}

// --- tdialog_widget -----------------------------------------------------------------

tdialog_widget::tdialog_widget(HWND window, QWidget* parent) : QDialog(parent), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void tdialog_widget::paintEvent(QPaintEvent* event) { paint_surface(this, window_, event); }

// Unlike a tsurface_widget, a dialog gets its surface refitted here but no size report is queued.
void tdialog_widget::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  twindow_handle* record = live_record(window_);
  if (record != nullptr) fit_surface(*record);
}

void tdialog_widget::keyPressEvent(QKeyEvent* event) {
  HWND window = window_;
  if (event->key() == Qt::Key_Escape) {
    post_task([window] { send_dialog_command(window, IDCANCEL, BN_CLICKED); });
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The default button is looked up inside the task, so a change made before the task runs still
    // counts.
    post_task([window] { send_dialog_command(window, default_button_id(window), BN_CLICKED); });
    return;
  }
  QDialog::keyPressEvent(event);
}

void tdialog_widget::closeEvent(QCloseEvent* event) {
  event->ignore();
  HWND window = window_;
  post_task([window] { SendMessage(window, WM_CLOSE, 0, 0); });
}

// Qt's own Escape handling ends up here; the dialog ends only through its
// procedure.
void tdialog_widget::reject() {
  // The base reject() is deliberately not called, since it would hide the dialog before its
  // procedure has seen IDCANCEL.
  HWND window = window_;
  post_task([window] { send_dialog_command(window, IDCANCEL, BN_CLICKED); });
}

// --- tstatic_widget -----------------------------------------------------------------

tstatic_widget::tstatic_widget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {}

void tstatic_widget::paintEvent(QPaintEvent* event) {
  twindow_handle* record = live_record(window_);
  if (record == nullptr || !record->control) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  if (record->control->kind == tcontrol_kind::static_rect) {
    if (!record->surface.isNull()) painter.drawImage(0, 0, record->surface);
    if (record->control->frame_only) {
      painter.setPen(record->control->rect_color);
      // A one-pixel outline reaches one pixel beyond the rectangle's width and height. For a
      // widget of 100 by 20 the rectangle becomes 99 by 19, and the right and bottom edges stay
      // visible.
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return;
  }
  int flags = Qt::TextWordWrap | Qt::AlignTop | Qt::TextShowMnemonic;
  DWORD align = record->style & SS_TYPEMASK;
  // Alignments other than centre and right are drawn at the left.
  flags |= align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), flags, QString::fromUtf8(record->text.c_str()));
}

void tstatic_widget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  twindow_handle* record = live_record(window_);
  if (record != nullptr) fit_surface(*record);
}

// --- tsub_window_close_filter -------------------------------------------------------

tsub_window_close_filter::tsub_window_close_filter(HWND child, QObject* parent)
    : QObject(parent), child_(child) {}

bool tsub_window_close_filter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    event->ignore();
    HWND child = child_;
    post_task([child] { SendMessage(child, WM_CLOSE, 0, 0); });
    // Returning true stops the event here; otherwise the sub-window would handle the close itself.
    return true;
  }
  return QObject::eventFilter(watched, event);
}
