// Captions, rectangles, the update region, visibility, placement, the screen
// size and the keyboard focus.

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

namespace {

QSize headless_size{0, 0};
bool headless_size_chosen = false;
HWND focus_window = nullptr;

QRect client_rect_of(const twindow_handle& record) {
  if (!record.client) return QRect();
  return QRect(QPoint(0, 0), record.client->size());
}

// After a change of placement: the client widget's size follows the layout
// at once (also for hidden windows), then the picture and WM_SIZE follow it.
void settle_size(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return;
  if (record->outer && record->outer->layout() != nullptr) {
    record->outer->layout()->invalidate();
    record->outer->layout()->activate();
  }
  fit_surface(*record);
  report_size(window);
}

}  // namespace

void fit_frame(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer || !record->outer->isWindow() || !record->outer_wanted.isValid())
    return;
  QWidget* outer = record->outer;
  QSize frame = outer->frameGeometry().size() - outer->geometry().size();
  QSize client(std::max(1, record->outer_wanted.width() - frame.width()),
               std::max(1, record->outer_wanted.height() - frame.height()));
  if (outer->size() != client) outer->resize(client);
}

// --- captions ------------------------------------------------------------------------------

BOOL SetWindowText(HWND window, LPCSTR text) {
  if (live_record(window) == nullptr) return FALSE;
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
  return TRUE;
}

int GetWindowText(HWND window, LPSTR buffer, int max_count) {
  if (buffer == nullptr || max_count <= 0) return 0;
  buffer[0] = '\0';
  if (live_record(window) == nullptr) return 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  if (live_record(window) == nullptr) return 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

// --- rectangles ----------------------------------------------------------------------------

BOOL GetClientRect(HWND window, RECT* rect) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  QRect r = client_rect_of(*record);
  *rect = RECT{0, 0, r.width(), r.height()};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || rect == nullptr || !record->outer) return FALSE;
  QWidget* outer = record->outer;
  QRect r = outer->isWindow() ? outer->frameGeometry()
                              : QRect(outer->mapToGlobal(QPoint(0, 0)), outer->size());
  *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || point == nullptr || !record->client) return FALSE;
  QPoint p = record->client->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || point == nullptr || !record->client) return FALSE;
  QPoint p = record->client->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

// --- the update region --------------------------------------------------------------------------

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return FALSE;
  QRect whole = client_rect_of(*record);
  QRect part = rect == nullptr ? whole
                               : QRect(QPoint(rect->left, rect->top),
                                       QPoint(rect->right - 1, rect->bottom - 1)) & whole;
  if (part.isEmpty()) return TRUE;
  record->invalid += part;
  if (erase) record->erase += part;
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return FALSE;
  if (rect == nullptr) {
    record->invalid = QRegion();
    record->erase = QRegion();
  } else {
    QRect part(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    record->invalid -= part;
    record->erase -= part;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return FALSE;
  QRect box = record->invalid.boundingRect();
  if (rect != nullptr)
    *rect = box.isEmpty() ? RECT{0, 0, 0, 0}
                          : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  if (erase && !record->erase.isEmpty()) {
    bool erases = false;
    QColor color = erase_color(*record, &erases);
    if (erases) {
      QPainter painter(window_surface(window));
      for (const QRect& r : record->erase) painter.fillRect(r, color);
      window_surface_changed(window);
    }
    record->erase = QRegion();
  }
  return box.isEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return FALSE;
  if (record->created && !record->invalid.isEmpty()) deliver_paint(window);
  return TRUE;
}

// --- visibility and placement ------------------------------------------------------------------------

BOOL IsWindowVisible(HWND window) {
  for (HWND w = window; w != nullptr;) {
    twindow_handle* record = live_record(w);
    if (record == nullptr || !record->visible) return FALSE;
    w = record->parent;
  }
  return window != nullptr ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
  twindow_handle* record = live_record(window);
  return record != nullptr && record->outer && record->outer->isMinimized() ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer) return FALSE;
  BOOL was_visible = record->visible ? TRUE : FALSE;
  if (record->kind == twindow_kind::mdi_child && !record->created) return was_visible;
  QWidget* outer = record->outer;
  switch (command) {
    case SW_HIDE:
      record->visible = false;
      outer->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      record->visible = true;
      outer->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      record->visible = true;
      outer->showMaximized();
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      record->visible = true;
      outer->showNormal();
      break;
    default:
      record->visible = true;
      outer->show();
      break;
  }
  if (record->visible && outer->isWindow() && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
      command != SW_SHOWMINNOACTIVE) {
    if (!is_headless()) outer->raise();
    outer->activateWindow();
  }
  if (command != SW_SHOWMAXIMIZED && command != SW_HIDE) fit_frame(window);
  settle_size(window);
  return was_visible;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer) return FALSE;
  QWidget* outer = record->outer;
  if ((flags & SWP_NOMOVE) == 0) outer->move(x, y);
  if ((flags & SWP_NOSIZE) == 0) {
    if (outer->isWindow()) {
      // Sizes count the frame; Qt's resize does not.
      record->outer_wanted = QSize(std::max(1, cx), std::max(1, cy));
      fit_frame(window);
    } else {
      outer->resize(std::max(0, cx), std::max(0, cy));
    }
  }
  if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(window, SW_SHOWNA);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(window, SW_HIDE);
  settle_size(window);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL EnableWindow(HWND window, BOOL enable) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer) return FALSE;
  BOOL was_disabled = record->outer->isEnabled() ? FALSE : TRUE;
  record->outer->setEnabled(enable != FALSE);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND window) {
  twindow_handle* record = live_record(window);
  return record != nullptr && record->outer && record->outer->isEnabled() ? TRUE : FALSE;
}

HWND GetActiveWindow() {
  HWND window = window_of_widget(QApplication::activeWindow());
  while (window != nullptr && live_record(window) && window->parent != nullptr) window = window->parent;
  return window;
}

// --- the screen ----------------------------------------------------------------------------------------

bool is_headless() {
  platform_ensure_application();
  QString name = QGuiApplication::platformName();
  return name == "offscreen" || name == "minimal";
}

void set_headless_screen_size(int width, int height) {
  headless_size_chosen = true;
  headless_size = width > 0 && height > 0 ? QSize(width, height) : QSize(0, 0);
}

int GetSystemMetrics(int index) {
  QSize size = headless_size;
  if (!headless_size_chosen) {
    // KOR_SCREEN_SIZE=<width>x<height> fixes the size for a whole run.
    int width = 0;
    int height = 0;
    const char* fixed = std::getenv("KOR_SCREEN_SIZE");
    if (fixed != nullptr && std::sscanf(fixed, "%dx%d", &width, &height) == 2 && width > 0 && height > 0 &&
        width <= 16384 && height <= 16384)
      size = QSize(width, height);
    else if (is_headless())
      size = QSize(1280, 1024);
  }
  if (size.isEmpty()) {
    platform_ensure_application();
    QScreen* screen = QGuiApplication::primaryScreen();
    size = screen != nullptr ? screen->geometry().size() : QSize(1280, 1024);
  }
  if (index == SM_CXSCREEN) return size.width();
  if (index == SM_CYSCREEN) return size.height();
  return 0;
}

// --- focus -------------------------------------------------------------------------------------------------

namespace {

HWND layer_get_focus() {
  if (focus_window != nullptr && IsWindow(focus_window)) return focus_window;
  focus_window = nullptr;
  return window_of_widget(QApplication::focusWidget());
}

HWND layer_set_focus(HWND window) {
  HWND previous = layer_get_focus();
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->client) return previous;
  focus_window = window;
  QWidget* widget = record->client;
  if (widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
  widget->setFocus(Qt::OtherFocusReason);
  return previous;
}

}  // namespace

void install_focus_tracking() {
  tfocus_hooks hooks;
  hooks.get_focus = layer_get_focus;
  hooks.set_focus = layer_set_focus;
  set_focus_hooks(hooks);
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    if (HWND window = window_of_widget(now)) focus_window = window;
  });
}
