// Driving windows as a user would: close boxes, keys and the mouse, through
// the same paths the Qt widgets use, and pictures of windows as PNG files.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "platform/headless.h"
#include "platform/qt/surface_widgets.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

void click_close_box(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return;
  // The task captures the handle and not the record, so it holds no pointer to a window that may
  // be gone by the time it runs.
  post_task([window] { SendMessage(window, WM_CLOSE, 0, 0); });
}

void press_key(HWND window, WPARAM virtual_key, bool ctrl) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return;
  // In a dialog, Escape and Return stand for buttons and become a command instead of a key
  // message. With ctrl held they go on as ordinary keys.
  if (record->kind == twindow_kind::dialog && !ctrl &&
      (virtual_key == VK_ESCAPE || virtual_key == VK_RETURN)) {
    post_task([window, virtual_key] {
      // The default button is looked up when the task runs, so a change made before then counts.
      send_dialog_command(window, virtual_key == VK_ESCAPE ? IDCANCEL : default_button_id(window),
                          BN_CLICKED);
    });
    return;
  }
  // The 1 in the low bits is the repeat count of a key message; the ctrl state travels in the same
  // parameter.
  PostMessage(window, WM_KEYDOWN, virtual_key, 1 | (ctrl ? key_ctrl_flag : 0));
}

namespace {

// Mouse input goes to the window's widget as Qt events, so it takes the road
// a person's mouse takes (capture included).
void send_mouse(HWND window, QEvent::Type type, int x, int y, Qt::MouseButton button,
                Qt::MouseButtons held) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->client) return;
  QWidget* widget = record->client;
  QPointF local(x, y);
  QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // the widget has handled it when this returns.
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

void mouse_click(HWND window, int x, int y, bool right) {
  Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
  // Following Qt's convention, the held buttons include the one just pressed, and no longer
  // include it on release.
  send_mouse(window, QEvent::MouseButtonPress, x, y, button, button);
  send_mouse(window, QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
}

// The widget sees press, release, double click, release: the double click takes the place of the
// second press, as it does when Qt reports a real mouse.
void mouse_double_click(HWND window, int x, int y) {
  mouse_click(window, x, y);
  send_mouse(window, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton);
  send_mouse(window, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void mouse_move(HWND window, int x, int y, bool left_held) {
  // A move has no button of its own; a drag shows only in the held buttons.
  send_mouse(window, QEvent::MouseMove, x, y, Qt::NoButton, left_held ? Qt::LeftButton : Qt::NoButton);
}

namespace {

QImage grab(QWidget* widget) {
  if (widget == nullptr) return QImage();
  // A widget that has not been shown yet may lack its final style, so it is polished before its
  // picture is taken.
  if (!widget->testAttribute(Qt::WA_WState_Polished)) widget->ensurePolished();
  return widget->grab().toImage();
}

}  // namespace

BOOL save_client_png(HWND window, const std::string& path) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->client) return FALSE;
  QImage image = grab(record->client);
  return !image.isNull() && image.save(QString::fromUtf8(path.c_str()), "PNG") ? TRUE : FALSE;
}

BOOL save_window_png(HWND window, const std::string& path) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer) return FALSE;
  // window() climbs to the top-level widget, so for a child window the picture is of the whole
  // window around it.
  QImage image = grab(record->outer->window());
  return !image.isNull() && image.save(QString::fromUtf8(path.c_str()), "PNG") ? TRUE : FALSE;
}

COLORREF screen_pixel(HWND window, int x, int y) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->client) return CLR_INVALID;
  QWidget* client = record->client;
  // Points outside the client area give CLR_INVALID, as GetPixel does outside its surface.
  if (!client->rect().contains(x, y)) return CLR_INVALID;
  if (!client->testAttribute(Qt::WA_WState_Polished)) client->ensurePolished();
  // Only the one pixel is rendered: tests read many, one by one.
  const QImage image = client->grab(QRect(x, y, 1, 1)).toImage();
  if (!image.valid(0, 0)) return CLR_INVALID;
  QColor c = image.pixelColor(0, 0);
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}
