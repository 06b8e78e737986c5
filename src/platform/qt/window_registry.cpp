// The registry of window records, the widget-to-window map, the window-class
// table and the retained client-area pictures.

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPalette>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"
#include "platform/win_gdi.h"

namespace {

// The records sit behind unique_ptr because the address of a record is the window handle itself.
// When the vector grows it moves only the smart pointers, so handles given out earlier still point
// at their records.
std::vector<std::unique_ptr<twindow_handle>>& records() {
  static std::vector<std::unique_ptr<twindow_handle>> all;
  return all;
}

// Addresses of all the records made so far. A handle is looked up here by value before it is
// dereferenced, so a stray pointer is turned away without reading the memory behind it.
std::unordered_set<const twindow_handle*>& known() {
  static std::unordered_set<const twindow_handle*> set;
  return set;
}

// An entry lasts until unbind_widget removes it, so a widget must be unbound by the time it is
// deleted. Otherwise a new widget that lands on the same address would resolve to the old window.
std::unordered_map<const QWidget*, HWND>& widget_map() {
  static std::unordered_map<const QWidget*, HWND> map;
  return map;
}

// std::map keeps the class records in place, so pointers to them stay valid.
std::map<std::string, twindow_class>& classes() {
  static std::map<std::string, twindow_class> table;
  return table;
}

}  // namespace

HWND new_window_record() {
  records().push_back(std::make_unique<twindow_handle>());
  HWND window = records().back().get();
  known().insert(window);
  return window;
}

// The set lookup has to come before the state is read. A window in its destroying state still
// passes, so its record stays usable during teardown.
twindow_handle* live_record(HWND window) {
  if (window == nullptr || known().count(window) == 0) return nullptr;
  return window->alive() || window->state == twindow_handle::tstate::destroying ? window : nullptr;
}

twindow_handle* reachable_record(HWND window) {
  if (window == nullptr || known().count(window) == 0) return nullptr;
  return window->reachable() ? window : nullptr;
}

const std::vector<std::unique_ptr<twindow_handle>>& all_window_records() { return records(); }

HWND window_of_widget(const QWidget* widget) {
  // The nearest bound ancestor wins, so an unbound helper widget inside a control resolves to that
  // control. A null widget skips the loop and gives null.
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    auto found = widget_map().find(w);
    if (found != widget_map().end()) return found->second;
  }
  return nullptr;
}

void bind_widget(HWND window, QWidget* widget) {
  if (widget != nullptr) widget_map()[widget] = window;
}

void unbind_widget(const QWidget* widget) { widget_map().erase(widget); }

// --- classes ----------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wndclass) {
  platform_ensure_application();
  if (wndclass == nullptr || wndclass->lpszClassName == nullptr ||
      wndclass->lpszClassName[0] == '\0' || wndclass->lpfnWndProc == nullptr)
    return 0;
  std::string name = wndclass->lpszClassName;
  // A name that is taken is refused and its entry left untouched, because windows hold pointers to
  // class entries and would otherwise change behaviour midway.
  if (classes().count(name) != 0) return 0;
  twindow_class& entry = classes()[name];
  entry.name = name;
  entry.style = wndclass->style;
  entry.proc = wndclass->lpfnWndProc;
  entry.instance = wndclass->hInstance;
  entry.background = wndclass->hbrBackground;
  entry.cursor = wndclass->hCursor;
  entry.icon = wndclass->hIcon;
  // The new entry is already counted here: with six classes in the table beforehand, the next one
  // gets 0xC000 + 7 = 0xC007. Zero stays free to mean failure.
  return static_cast<ATOM>(0xC000 + classes().size());
}

const twindow_class* find_window_class(const std::string& name) {
  auto found = classes().find(name);
  return found == classes().end() ? nullptr : &found->second;
}

void register_built_in_classes() {
  static bool done = false;
  if (done) return;
  done = true;
  auto add = [](const char* name, WNDPROC proc) {
    twindow_class& entry = classes()[name];
    entry.name = name;
    entry.proc = proc;
    entry.built_in = true;
  };
  add(MDICLIENT_CLASS, mdi_client_proc);
  add(BUTTON_CLASS, button_proc);
  add(EDIT_CLASS, edit_proc);
  add(STATIC_CLASS, static_proc);
  add(LISTBOX_CLASS, list_box_proc);
  add("#32770", dialog_window_proc);
}

// --- surfaces ---------------------------------------------------------------------------

void fit_surface(twindow_handle& record) {
  if (!record.client) return;
  QSize size = record.client->size();
  // A QImage with a zero side is a null image that cannot be painted on, so a collapsed client
  // area still keeps a picture of at least 1x1.
  if (size.width() < 1) size.setWidth(1);
  if (size.height() < 1) size.setHeight(1);
  if (record.surface.size() == size) return;
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(Qt::white);
  // The old picture goes in at the top left corner, unscaled. Growing from 100x50 to 120x50 leaves
  // 20 white columns on the right; shrinking crops.
  if (!record.surface.isNull()) {
    QPainter painter(&grown);
    painter.drawImage(0, 0, record.surface);
  }
  record.surface = grown;
}

QColor erase_color(const twindow_handle& record, bool* erases) {
  *erases = true;
  switch (record.kind) {
    case twindow_kind::dialog:
      return QApplication::palette().color(QPalette::Window);
    case twindow_kind::mdi_client:
      return QColor(128, 128, 128);
    case twindow_kind::control:
      if (record.control && record.control->kind == tcontrol_kind::static_rect &&
          !record.control->frame_only)
        return record.control->rect_color;
      return QApplication::palette().color(QPalette::Window);
    default:
      break;
  }
  // Without a class brush the caller is told not to erase, and the white returned then carries no
  // meaning.
  if (record.window_class == nullptr || record.window_class->background == nullptr) {
    *erases = false;
    return Qt::white;
  }
  return brush_color(record.window_class->background);
}

void report_size(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->created || !record->client) return;
  QSize size = record->client->size();
  if (size == record->reported_size) return;
  QSize before = record->reported_size;
  // Stored before WM_SIZE goes out, so a handler that leads back here with the same size stops at
  // the comparison above instead of recursing.
  record->reported_size = size;
  bool redraw_all = record->window_class != nullptr &&
                    (record->window_class->style & (CS_HREDRAW | CS_VREDRAW)) != 0;
  if (redraw_all || !before.isValid()) {
    InvalidateRect(window, nullptr, TRUE);
  } else {
    // Only newly uncovered strips need painting: going from 100x80 to 120x80 invalidates x 100 to
    // 119, and shrinking invalidates nothing. QRect's right and bottom are the last pixels inside,
    // while RECT's lie one past them, hence the + 1.
    QRegion uncovered = QRegion(0, 0, size.width(), size.height()) -
                        QRegion(0, 0, before.width(), before.height());
    for (const QRect& part : uncovered) {
      RECT r{part.left(), part.top(), part.right() + 1, part.bottom() + 1};
      InvalidateRect(window, &r, TRUE);
    }
  }
  WPARAM how = SIZE_RESTORED;
  if (record->outer && record->outer->isMinimized()) how = SIZE_MINIMIZED;
  if (record->outer && record->outer->isMaximized()) how = SIZE_MAXIMIZED;
  SendMessage(window, WM_SIZE, how,
              MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
}

// --- the contract with the drawing side ---------------------------------------------------

QImage* window_surface(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return nullptr;
  if (record->surface.isNull()) fit_surface(*record);
  // Still null when the window has no client widget; the single white pixel gives drawing code a
  // valid target anyway.
  if (record->surface.isNull()) {
    record->surface = QImage(1, 1, QImage::Format_RGB32);
    record->surface.fill(Qt::white);
  }
  return &record->surface;
}

void window_surface_changed(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->client) return;
  // Long computations draw without returning to a message loop (bit plane by
  // bit plane, say); a direct repaint now and then lets what they drew show
  // while they run, as drawing on a screen would.
  static QElapsedTimer since_shown;
  // One timer serves all windows. Calls that come within 50 ms of its last start only schedule an
  // update, which Qt merges with others still pending.
  if (!since_shown.isValid() || since_shown.elapsed() >= 50) {
    since_shown.start();
    if (record->client->isVisible()) {
      record->client->repaint();
      return;
    }
  }
  record->client->update();
}

QWidget* window_widget(HWND window) {
  twindow_handle* record = live_record(window);
  return record == nullptr ? nullptr : record->client.data();
}
