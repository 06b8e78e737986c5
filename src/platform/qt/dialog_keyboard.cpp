#include "platform/qt/dialog_keyboard.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <vector>

// The X11 part: raw key events are caught before Qt sees them, which is the
// only place they can be, since Qt drops a key meant for a blocked window
// before any widget or event filter is told.
class tdialog_keyboard::tcatcher : public QAbstractNativeEventFilter {
 public:
  tcatcher(QWidget* dialog, xcb_connection_t* connection) : dialog_(dialog), connection_(connection) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~tcatcher() override { stop(); }
  tcatcher(const tcatcher&) = delete;
  tcatcher& operator=(const tcatcher&) = delete;

  bool has_focus() const {
    const QWindow* window = dialog_->windowHandle();
    return window != nullptr && QGuiApplication::focusWindow() == window;
  }

  // Sends the held keys to the dialog's window, where they arrive after the
  // focus change (Qt takes synthetic key events like real ones), and stops.
  void stop() {
    if (stopped_) return;
    stopped_ = true;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    const xcb_window_t target = static_cast<xcb_window_t>(dialog_->winId());
    for (xcb_key_press_event_t key : held_) {
      key.event = target;
      key.child = XCB_NONE;
      key.same_screen = 1;
      const std::uint32_t mask =
          (key.response_type & 0x7f) == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
      xcb_send_event(connection_, 0, target, mask, reinterpret_cast<const char*>(&key));
    }
    if (!held_.empty()) xcb_flush(connection_);
    held_.clear();
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (stopped_ || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    if (has_focus()) return false;
    // Key press and release events share one layout.
    held_.push_back(*reinterpret_cast<const xcb_key_press_event_t*>(event));
    return true;
  }

 private:
  QWidget* dialog_;
  xcb_connection_t* connection_;
  std::vector<xcb_key_press_event_t> held_;
  bool stopped_ = false;
};

tdialog_keyboard::tdialog_keyboard(QWidget* dialog) {
  auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (dialog == nullptr || x11 == nullptr || x11->connection() == nullptr) return;
  catcher_ = std::make_unique<tcatcher>(dialog, x11->connection());
}

tdialog_keyboard::~tdialog_keyboard() = default;

void tdialog_keyboard::wait_for_focus(int most_ms) {
  if (!catcher_) return;
  QElapsedTimer waited;
  waited.start();
  while (!catcher_->has_focus() && waited.elapsed() < most_ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  catcher_->stop();
}
