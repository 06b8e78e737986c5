// _NET_FRAME_EXTENTS of a top-level window through Qt's own X connection.

#include "platform/qt/frame_extents.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Reads the frame sizes a window manager publishes as a window property, and reports when that
// property changes. Both paths share Qt's X connection and a cached atom, and do nothing when the
// platform is not xcb. A change is only signalled with the window's id; the listener can then call
// window_manager_frame for the sizes.
xcb_connection_t* x_connection() {
  if (QGuiApplication::platformName() != "xcb") return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t extents_atom(xcb_connection_t* connection) {
  static xcb_atom_t extents = XCB_ATOM_NONE;
  // Only a successful reply is cached, so a failed request is tried again on the next call.
  if (extents == XCB_ATOM_NONE) {
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (atom == nullptr) return XCB_ATOM_NONE;
    extents = atom->atom;
    std::free(atom);
  }
  return extents;
}

// Watches the X events Qt receives for changes of the announced frame.
class tannouncement_filter : public QAbstractNativeEventFilter {
 public:
  std::function<void(WId)> changed;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !changed) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    xcb_connection_t* connection = x_connection();
    if (connection == nullptr || property->atom != extents_atom(connection)) return false;
    const WId id = property->window;
    std::function<void(WId)> tell = changed;
    // The listener is copied and queued, so it runs outside event filtering, and replacing it does
    // not affect calls already queued. Returning false leaves the event for Qt to process.
    QMetaObject::invokeMethod(qApp, [tell, id] { tell(id); }, Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

void on_frame_announced(std::function<void(WId)> changed) {
  static tannouncement_filter filter;
  static bool installed = false;
  if (!installed) {
    // Without an X connection nothing is stored, so the listener must be registered again later to
    // take effect.
    if (x_connection() == nullptr) return;
    qApp->installNativeEventFilter(&filter);
    installed = true;
  }
  filter.changed = std::move(changed);
}

bool window_manager_frame(const QWidget* outer, QMargins& frame) {
  xcb_connection_t* connection = x_connection();
  // winId() would create a native window for a widget that has none yet, so such a widget is
  // turned away first.
  if (connection == nullptr || !outer->testAttribute(Qt::WA_WState_Created)) return false;
  const xcb_atom_t extents = extents_atom(connection);
  if (extents == XCB_ATOM_NONE) return false;
  const auto window = static_cast<xcb_window_t>(outer->winId());
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  if (reply == nullptr) return false;
  bool found = false;
  // Four 32-bit values make 16 bytes; a missing or differently shaped property leaves the caller's
  // margins untouched.
  if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    std::uint32_t value[4];  // left, right, top, bottom
    std::memcpy(value, xcb_get_property_value(reply), sizeof value);
    // QMargins takes left, top, right, bottom, so the middle values swap: 1, 2, 30, 4 becomes
    // QMargins(1, 30, 2, 4).
    frame = QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                     static_cast<int>(value[3]));
    found = true;
  }
  std::free(reply);
  return found;
}
