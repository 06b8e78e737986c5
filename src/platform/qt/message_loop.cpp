// Messages: sending, posting, the queue, WM_PAINT for invalid windows, the
// tasks by which Qt input becomes messages, and the default procedure.

#include <QApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <cstring>
#include <deque>

#include "platform/headless.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

namespace {

// Moves messages from a queue to window procedures, with Qt's events and posted tasks worked off
// before each look at the queue. WM_PAINT and WM_QUIT are not stored there: peek makes them up
// from invalid regions and from a flag once no posted message matches. GetMessage may block,
// PeekMessage does not, and the pump functions dispatch by themselves. SendMessage skips the queue
// and calls the procedure directly. The queues are shared by the whole process and have no locks,
// so they belong to one thread.
std::deque<MSG>& queue() {
  static std::deque<MSG> q;
  return q;
}

std::deque<std::function<void()>>& tasks() {
  static std::deque<std::function<void()>> t;
  return t;
}

// A flag rather than a queued message, so that messages already posted are still delivered before
// the quit.
bool quit_pending = false;
int quit_code = 0;

bool in_range(UINT msg, UINT first, UINT last) {
  // Two zeros mean no filter.
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

// A filter window also accepts messages for its descendants, found by walking up the parents.
bool window_matches(HWND target, HWND filter) {
  if (filter == nullptr) return true;
  for (HWND w = target; w != nullptr; w = GetParent(w))
    if (w == filter) return true;
  return false;
}

// Takes the first match in record order. Hidden windows are passed over and keep their invalid
// region until they are shown.
HWND window_needing_paint(HWND filter) {
  for (const auto& record : all_window_records()) {
    HWND window = record.get();
    if (!record->created || !record->alive() || record->invalid.isEmpty()) continue;
    if (!IsWindowVisible(window) || !window_matches(window, filter)) continue;
    return window;
  }
  return nullptr;
}

// Finds the next message without waiting; `remove` takes it off the queue.
bool peek(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool include_quit) {
  auto& q = queue();
  for (auto it = q.begin(); it != q.end();) {
    // `erase` returns the next position, which is why the loop header does not advance the
    // iterator.
    if (it->hwnd != nullptr && reachable_record(it->hwnd) == nullptr) {
      it = q.erase(it);  // its window is gone: the message dies with it
      continue;
    }
    if (window_matches(it->hwnd, filter) && in_range(it->message, first, last)) {
      *msg = *it;
      if (remove) q.erase(it);
      return true;
    }
    ++it;
  }
  // The pump functions pass include_quit as false, so a pending quit stays for an outer GetMessage
  // to find.
  if (include_quit && quit_pending && in_range(WM_QUIT, first, last)) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quit_code), 0, 0, {0, 0}};
    if (remove) quit_pending = false;
    return true;
  }
  // `remove` has no effect here: the message comes back until the window's invalid region is
  // emptied, which deliver_paint does.
  if (in_range(WM_PAINT, first, last)) {
    if (HWND window = window_needing_paint(filter)) {
      *msg = MSG{window, WM_PAINT, 0, 0, 0, {0, 0}};
      return true;
    }
  }
  return false;
}

void process_qt_events(bool wait) {
  // processEvents does not by itself carry out deleteLater requests in a hand-written loop like
  // this one, so they are sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

}  // namespace

void post_task(std::function<void()> task) { tasks().push_back(std::move(task)); }

bool run_tasks() {
  bool any = false;
  while (!tasks().empty()) {
    // Taken off the queue before it runs, because a task may post others or enter a nested loop
    // that calls run_tasks again. Tasks added meanwhile run in this same call.
    std::function<void()> task = std::move(tasks().front());
    tasks().pop_front();
    task();
    any = true;
  }
  return any;
}

LRESULT SendMessage(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* record = reachable_record(window);
  if (record == nullptr || record->proc == nullptr) return 0;
  return record->proc(window, msg, wparam, lparam);
}

BOOL PostMessage(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A null window is allowed; DispatchMessage later drops such a message, so only the loop that
  // fetched it can act on it.
  if (window != nullptr && live_record(window) == nullptr) return FALSE;
  queue().push_back(MSG{window, msg, wparam, lparam, 0, {0, 0}});
  return TRUE;
}

void PostQuitMessage(int code) {
  quit_pending = true;
  quit_code = code;
}

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
  platform_ensure_application();
  // Counts fruitless headless rounds: three go around again and the fourth gives up.
  int idle_rounds = 0;
  for (;;) {
    process_qt_events(false);
    run_tasks();
    if (peek(msg, window, first, last, true, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // A task added since run_tasks must run before the blocking wait below, or it would sit until
    // Qt has another event.
    if (!tasks().empty()) continue;
    if (is_headless()) {
      // Without a display no input can ever come: waiting now would wait
      // for ever. Qt gets a few rounds to deliver what it still holds, then
      // the wait is reported and answered with WM_QUIT (wParam -1).
      if (++idle_rounds < 4) continue;
      report_unscripted("GetMessage would wait for input that cannot come (headless, nothing queued)");
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(-1), 0, 0, {0, 0}};
      return FALSE;
    }
    process_qt_events(true);
  }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  platform_ensure_application();
  process_qt_events(false);
  run_tasks();
  return peek(msg, window, first, last, (remove & PM_REMOVE) != 0, true) ? TRUE : FALSE;
}

// Only reports whether the message is a key press; no WM_CHAR is queued here.
BOOL TranslateMessage(const MSG* msg) {
  return msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  if (msg->message == WM_PAINT) {
    twindow_handle* record = live_record(msg->hwnd);
    // The region may have been emptied since the message was fetched, in which case there is
    // nothing left to paint.
    if (record != nullptr && !record->invalid.isEmpty()) deliver_paint(msg->hwnd);
    return 0;
  }
  // Dialog keyboard handling gets the key first, and the window sees it only if that declines.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR) &&
      dialog_takes_queued_key(*msg))
    return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void deliver_paint(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return;
  if (!record->erase.isEmpty()) {
    bool erases = false;
    QColor color = erase_color(*record, &erases);
    if (erases) {
      QImage* surface = window_surface(window);
      QPainter painter(surface);
      for (const QRect& part : record->erase) painter.fillRect(part, color);
    }
    window_surface_changed(window);
  }
  // Both regions are cleared before the procedure runs. Areas it invalidates while painting are
  // kept for the next round, and a procedure that ignores WM_PAINT does not get it for ever.
  record->erase = QRegion();
  record->invalid = QRegion();
  SendMessage(window, WM_PAINT, 0, 0);
  window_surface_changed(window);
}

// Waits only if this pass found nothing to do. Returns false once a quit is pending, without
// consuming it.
bool pump_once(bool wait) {
  process_qt_events(false);
  bool worked = run_tasks();
  MSG msg;
  while (peek(&msg, nullptr, 0, 0, true, false)) {
    worked = true;
    DispatchMessage(&msg);
    run_tasks();
  }
  if (!worked && wait) process_qt_events(true);
  return !quit_pending;
}

BOOL pump_messages() {
  platform_ensure_application();
  for (int round = 0; round < 2; ++round) {
    // Two rounds: Qt may post events of its own (layouts, activation) while
    // the first round dispatches.
    for (;;) {
      process_qt_events(false);
      bool worked = run_tasks();
      MSG msg;
      while (peek(&msg, nullptr, 0, 0, true, false)) {
        worked = true;
        DispatchMessage(&msg);
        run_tasks();
      }
      // A round ends only when a whole pass ran no task and found no message.
      if (!worked) break;
    }
  }
  return quit_pending ? FALSE : TRUE;
}

// --- accelerators --------------------------------------------------------------------

BOOL TranslateMDISysAccel(HWND mdi_client, MSG* msg) {
  // Only key presses with the Ctrl flag set in lParam are considered: Ctrl+F4 closes the active
  // child and Ctrl+F6 moves to the next.
  if (msg == nullptr || msg->message != WM_KEYDOWN || (msg->lParam & key_ctrl_flag) == 0)
    return FALSE;
  twindow_handle* client = live_record(mdi_client);
  if (client == nullptr || client->kind != twindow_kind::mdi_client) return FALSE;
  HWND active = reinterpret_cast<HWND>(SendMessage(mdi_client, WM_MDIGETACTIVE, 0, 0));
  if (active == nullptr) return FALSE;
  if (msg->wParam == VK_F4) {
    // Sent as WM_CLOSE rather than destroying the child, so its own procedure can still refuse.
    SendMessage(active, WM_CLOSE, 0, 0);
    return TRUE;
  }
  if (msg->wParam == VK_F6) {
    SendMessage(mdi_client, WM_MDINEXT, reinterpret_cast<WPARAM>(active), 0);
    return TRUE;
  }
  return FALSE;
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR) { return nullptr; }

int TranslateAccelerator(HWND, HACCEL, MSG*) { return 0; }

// --- the default procedure ----------------------------------------------------------------

LRESULT DefWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return 0;
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      // Marks the window as painted; otherwise window_needing_paint would keep finding it.
      record->invalid = QRegion();
      record->erase = QRegion();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_SETTEXT: {
      // The text is copied, so the caller's buffer need not outlive the call.
      record->text = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
      QString title = QString::fromUtf8(record->text.c_str());
      if (record->kind == twindow_kind::mdi_child) {
        if (record->sub_window) record->sub_window->setWindowTitle(title);
        // The window list shows child titles, so it must be rebuilt with the new one.
        mdi_refresh_window_list(record->parent);
      } else if (record->kind == twindow_kind::top_level || record->kind == twindow_kind::dialog) {
        if (record->outer) record->outer->setWindowTitle(title);
      } else if (record->client) {
        record->client->update();
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      if (wparam == 0 || lparam == 0) return 0;
      char* buffer = reinterpret_cast<char*>(lparam);
      // wParam is the buffer size including the terminator: "Notes" with size 4 gives "Not" and
      // returns 3. Size 0 was turned away above, so the subtraction cannot wrap.
      std::size_t count = std::min<std::size_t>(record->text.size(), wparam - 1);
      std::memcpy(buffer, record->text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(record->text.size());
    default:
      return 0;
  }
}
