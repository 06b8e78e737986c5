// Captions, rectangles, the update region, visibility, placement, the screen
// size and the keyboard focus.

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless.h"
#include "platform/qt/frame_extents.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

namespace {

QSize headless_size{0, 0};
// Tells a chosen 0x0, which makes GetSystemMetrics ask the real screen, from no choice at all,
// which lets KOR_SCREEN_SIZE or the offscreen default decide.
bool headless_size_chosen = false;
// The window that last took the focus, through the layer or through Qt. It may since have died, so
// read it through layer_get_focus, which checks it first.
HWND focus_window = nullptr;

QRect client_rect_of(const twindow_handle& record) {
  // With no client widget the rectangle is empty, which makes InvalidateRect a successful no-op.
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
  // The picture is fitted before the size is reported, because a WM_SIZE handler may draw at the
  // new size straight away.
  fit_surface(*record);
  report_size(window);
}

}  // namespace

// --- frames ----------------------------------------------------------------------------

namespace {

// Offscreen nobody draws a frame; the layer counts this one, so that window
// rectangles, client rectangles and AdjustWindowRect agree as on a desktop.
constexpr int headless_border = 4;
constexpr int headless_caption = 22;
// Left 4, top 26, right 4, bottom 4: a 300x200 client area makes a 308x230 window.
const QMargins headless_frame(headless_border, headless_border + headless_caption, headless_border,
                              headless_border);

// The best guess for windows that are not on screen yet. It starts as the offscreen frame and is
// replaced by frame_margins whenever it can ask about an exposed window.
QMargins last_frame_seen = headless_frame;

// The frame Qt draws around an MDI child, measured once on a child of a
// throw-away MDI area.
QMargins mdi_child_frame() {
  static const QMargins frame = [] {
    QMdiArea area;
    area.resize(400, 400);
    auto* content = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(content);
    sub->setGeometry(0, 0, 200, 200);
    sub->ensurePolished();
    // The sub-window is never shown, so its layout has to be run by hand before the content's
    // geometry means anything.
    if (sub->layout() != nullptr) sub->layout()->activate();
    const QRect inner = content->geometry();
    // The - 1 is there because QRect::right() and bottom() name the last pixel inside. In a
    // sub-window 200 wide, content covering x 4 to 195 leaves a right margin of 200 - 195 - 1 = 4.
    return QMargins(inner.left(), inner.top(), sub->width() - inner.right() - 1, sub->height() - inner.bottom() - 1);
  }();
  return frame;
}

// A one-line menu bar, as a top-level window shows it above its client area.
int menu_bar_height() {
  static const int height = [] {
    QMenuBar bar;
    // A native bar would live outside the window, so its size hint would not tell how much height
    // the client area loses.
    bar.setNativeMenuBar(false);
    bar.addMenu("&File");
    return bar.sizeHint().height();
  }();
  return height;
}

void refit_if_changed(HWND window);

// Re-fits a top-level window when the window manager has framed it, moved it
// or changed its frame. Lives as a child of the window's QWindow.
class tframe_watcher : public QObject {
 public:
  // Found again by its name: the class has no meta-object of its own, so
  // findChild<tframe_watcher*> would take any child object for one.
  static constexpr const char* name = "kor_frame_watcher";
  tframe_watcher(HWND window, QObject* parent) : QObject(parent), window_(window) { setObjectName(name); }
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) {
      // The handle is copied so that the queued call does not depend on this watcher, which may be
      // deleted with its QWindow before the call runs. refit_if_changed looks the handle up again
      // and copes with a window that has died meanwhile.
      HWND window = window_;
      QMetaObject::invokeMethod(
          qApp,
          [window] { refit_if_changed(window); },
          Qt::QueuedConnection);
    }
    // The watcher only observes; returning false lets the event go on to the window.
    return false;
  }

 private:
  HWND window_;
};

void refit_if_changed(HWND window) {
  twindow_handle* record = live_record(window);
  // This comparison ends the cycle: fit_frame may set the geometry, which raises new move and
  // resize events, but it has also stored the frame in frame_fitted, so those events find nothing
  // changed.
  if (record != nullptr && record->outer && frame_margins(record->outer) != record->frame_fitted) fit_frame(window);
}

void watch_frame(HWND window, QWidget* outer) {
  // The announcement callback is installed once for the whole process and searches the records by
  // window id, whereas the event filter below is added per QWindow. The callback tests
  // WA_WState_Created before calling winId(), because winId() would otherwise create a native
  // window as a side effect.
  static bool announcements_watched = false;
  if (!announcements_watched) {
    announcements_watched = true;
    on_frame_announced([](WId id) {
      for (const auto& record : all_window_records())
        if (record->alive() && record->outer && record->outer->isWindow() &&
            record->outer->testAttribute(Qt::WA_WState_Created) && record->outer->winId() == id)
          refit_if_changed(record.get());
    });
  }
  QWindow* handle = outer->windowHandle();
  // There is no QWindow until Qt has made the native window, so an early call does nothing and a
  // later fit_frame tries again. The name search keeps repeated calls from stacking filters.
  if (handle == nullptr ||
      handle->findChild<QObject*>(QString::fromLatin1(tframe_watcher::name), Qt::FindDirectChildrenOnly) != nullptr)
    return;
  handle->installEventFilter(new tframe_watcher(window, handle));
}

}  // namespace

QMargins frame_margins(const QWidget* outer) {
  if (is_headless()) return headless_frame;
  const QWindow* handle = outer->windowHandle();
  // Asking about an exposed window also refreshes last_frame_seen, so one window's answer becomes
  // the estimate for those still unexposed and for AdjustWindowRect.
  if (handle != nullptr && handle->isExposed()) {
    // What the window manager announces is exact; Qt's own reckoning from the
    // window tree misses parts drawn outside the frame window (openbox's
    // bottom handle).
    if (!window_manager_frame(outer, last_frame_seen)) last_frame_seen = handle->frameMargins();
    return last_frame_seen;
  }
  return last_frame_seen;
}

void fit_frame(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer || !record->outer->isWindow()) return;
  QWidget* outer = record->outer;
  if (!is_headless()) watch_frame(window, outer);
  // A maximized, minimized or full-screen window does not have the size that was asked for, so the
  // wish is left for later. frame_fitted stays as it was too, so the next frame check can still
  // see a difference.
  if ((outer->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0) return;
  const QMargins frame = frame_margins(outer);
  record->frame_fitted = frame;
  QRect client = outer->geometry();
  // Qt's geometry leaves the frame out. With margins 4, 26, 4, 4, a wish for position (100, 100)
  // and size 308x230 becomes a client widget at (104, 126) of 300x200. A wish that was never made
  // leaves that part of the geometry alone.
  if (record->origin_chosen) client.moveTopLeft(record->origin_wanted + QPoint(frame.left(), frame.top()));
  if (record->outer_wanted.isValid()) {
    client.setSize(QSize(std::max(1, record->outer_wanted.width() - frame.left() - frame.right()),
                         std::max(1, record->outer_wanted.height() - frame.top() - frame.bottom())));
  }
  if (outer->geometry() != client) outer->setGeometry(client);
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  if (rect == nullptr) return FALSE;
  platform_ensure_application();
  // Starts as zero margins, so a style with neither caption nor thick frame grows only by the menu
  // bar. Offscreen, a captioned top-level {0, 0, 300, 200} without a menu becomes {-4, -26, 304,
  // 204}.
  QMargins frame;
  if ((style & (WS_CAPTION | WS_THICKFRAME)) != 0) {
    frame = (style & WS_CHILD) != 0 ? mdi_child_frame() : last_frame_seen;
    if (is_headless() && (style & WS_CHILD) == 0) frame = headless_frame;
  }
  if (menu && (style & WS_CHILD) == 0) frame.setTop(frame.top() + menu_bar_height());
  *rect = RECT{rect->left - frame.left(), rect->top - frame.top(), rect->right + frame.right(),
               rect->bottom + frame.bottom()};
  return TRUE;
}

// --- captions ------------------------------------------------------------------------------

BOOL SetWindowText(HWND window, LPCSTR text) {
  if (live_record(window) == nullptr) return FALSE;
  // The text travels as a message so that the window's own procedure can act on it or replace it.
  // Null is passed on as an empty string.
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
  return TRUE;
}

int GetWindowText(HWND window, LPSTR buffer, int max_count) {
  if (buffer == nullptr || max_count <= 0) return 0;
  // Terminated first, so the caller finds an empty string even when the handle is dead.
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
  // A Qt top-level window needs the frame added to its geometry. For embedded widgets, MDI
  // children included, the widget already is the whole window and only its origin has to be
  // converted to screen coordinates.
  QRect r = outer->isWindow() ? outer->geometry().marginsAdded(frame_margins(outer))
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
  // RECT excludes its right and bottom edges and QRect includes them: {0, 0, 10, 10} covers pixels
  // 0 to 9. Clipping to the client area keeps the update region from holding parts that can't be
  // painted.
  QRect part = rect == nullptr ? whole
                               : QRect(QPoint(rect->left, rect->top),
                                       QPoint(rect->right - 1, rect->bottom - 1)) & whole;
  if (part.isEmpty()) return TRUE;
  record->invalid += part;
  // Erasing only accumulates: a later call with FALSE for the same area does not cancel an erase
  // that is already pending.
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
  // Taken before any erasing, and erasing does not touch `invalid`, so the window still owes a
  // paint after this call.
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
    // Cleared even when the window has no erase colour, so that the same area is not considered
    // again on the next call.
    record->erase = QRegion();
  }
  return box.isEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return FALSE;
  // Paints at once instead of waiting for the message loop, but not before WM_CREATE has returned;
  // until then the region simply stays pending.
  if (record->created && !record->invalid.isEmpty()) deliver_paint(window);
  return TRUE;
}

// --- visibility and placement ------------------------------------------------------------------------

BOOL IsWindowVisible(HWND window) {
  // One hidden or dead ancestor is enough for FALSE, even if the window's own flag is set.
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
  // An MDI child still inside its creation ignores the request altogether, and its `visible` flag
  // stays unchanged.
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
  // The three commands named here show a window without taking the activation from the one the
  // user is working in.
  if (record->visible && outer->isWindow() && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
      command != SW_SHOWMINNOACTIVE) {
    if (!is_headless()) outer->raise();
    outer->activateWindow();
  }
  // Runs after the showing, when the native window exists and the frame watcher can be attached to
  // it.
  if (command != SW_SHOWMAXIMIZED && command != SW_HIDE) fit_frame(window);
  // The first showing of a top-level window reports its size even when it did
  // not change, so that children made after WM_CREATE (an MDI client) follow it.
  if (record->visible && record->kind == twindow_kind::top_level && !record->shown_once) {
    record->shown_once = true;
    // An invalid size never equals the real one, so settle_size below sends WM_SIZE and
    // invalidates the whole client area.
    record->reported_size = QSize(-1, -1);
  }
  settle_size(window);
  return was_visible;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer) return FALSE;
  QWidget* outer = record->outer;
  if (outer->isWindow()) {
    // Positions and sizes count the frame; Qt's geometry does not.
    if ((flags & SWP_NOMOVE) == 0) {
      // The wishes are stored rather than applied directly, because fit_frame has to work them out
      // again each time the frame turns out different.
      record->origin_wanted = QPoint(x, y);
      record->origin_chosen = true;
    }
    if ((flags & SWP_NOSIZE) == 0) record->outer_wanted = QSize(std::max(1, cx), std::max(1, cy));
    fit_frame(window);
  } else {
    if ((flags & SWP_NOMOVE) == 0) outer->move(x, y);
    if ((flags & SWP_NOSIZE) == 0) outer->resize(std::max(0, cx), std::max(0, cy));
  }
  // Shown only after the placement, so the window appears where it was asked to be. ShowWindow
  // settles the size itself; the call below then finds it already reported and sends nothing more.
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
  // Qt counts a widget as disabled when an ancestor is, so a child of a disabled window reports
  // TRUE here even if it was never disabled itself.
  BOOL was_disabled = record->outer->isEnabled() ? FALSE : TRUE;
  record->outer->setEnabled(enable != FALSE);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND window) {
  twindow_handle* record = live_record(window);
  return record != nullptr && record->outer && record->outer->isEnabled() ? TRUE : FALSE;
}

HWND GetActiveWindow() {
  // The active widget may belong to a nested window, so the loop climbs to the one without a
  // parent. Owners are not followed: an owned window counts as active itself.
  HWND window = window_of_widget(QApplication::activeWindow());
  while (window != nullptr && live_record(window) && window->parent != nullptr) window = window->parent;
  return window;
}

// --- the screen ----------------------------------------------------------------------------------------

bool is_headless() {
  // The platform name is known only once the application object exists.
  platform_ensure_application();
  QString name = QGuiApplication::platformName();
  return name == "offscreen" || name == "minimal";
}

void set_headless_screen_size(int width, int height) {
  headless_size_chosen = true;
  // If either side is zero or negative the choice becomes 0x0, which hands the question back to
  // the primary screen.
  headless_size = width > 0 && height > 0 ? QSize(width, height) : QSize(0, 0);
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CYCAPTION: {
      const QMargins frame = is_headless() ? headless_frame : last_frame_seen;
      if (index == SM_CXFRAME) return frame.left();
      if (index == SM_CYFRAME) return frame.bottom();
      // The top margin holds border and caption together, so the border is taken off again:
      // offscreen 26 - 4 = 22.
      return frame.top() - frame.bottom();
    }
    case SM_CYMENU:
      platform_ensure_application();
      return menu_bar_height();
    default:
      break;
  }
  QSize size = headless_size;
  if (!headless_size_chosen) {
    // KOR_SCREEN_SIZE=<width>x<height> fixes the size for a whole run.
    int width = 0;
    int height = 0;
    // Consulted only when no size was set in code. "800x600" is accepted; "800" yields one number
    // instead of two and is ignored, as is a side above 16384.
    const char* fixed = std::getenv("KOR_SCREEN_SIZE");
    if (fixed != nullptr && std::sscanf(fixed, "%dx%d", &width, &height) == 2 && width > 0 && height > 0 &&
        width <= 16384 && height <= 16384)
      size = QSize(width, height);
    else if (is_headless())
      size = QSize(1280, 1024);
  }
  // Reached with an empty size on a desktop without a fixed size, or after a chosen 0x0; 1280x1024
  // is the fallback when Qt knows no screen.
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
  // The layer's own record comes before Qt's, as Qt may have no focus widget at all, for instance
  // while another application is active. A stale handle is forgotten and Qt is asked instead.
  if (focus_window != nullptr && IsWindow(focus_window)) return focus_window;
  focus_window = nullptr;
  return window_of_widget(QApplication::focusWidget());
}

HWND layer_set_focus(HWND window) {
  HWND previous = layer_get_focus();
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->client) return previous;
  // Recorded before Qt is asked, since Qt may grant the focus later or not at all to a hidden
  // window, while callers of layer_get_focus expect the change at once. A dead or widgetless
  // window was turned away above and leaves the focus where it was.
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
    // When the focus leaves for nothing, or for a widget outside the layer's windows, the lookup
    // gives null and the last window is kept, so it still counts as focused when the application
    // returns.
    if (HWND window = window_of_widget(now)) focus_window = window;
  });
}
