// Driving windows as a user would: close boxes, keys and the mouse, through
// the same paths the Qt widgets use, and pictures of windows as PNG files.

#include <QPainter>
#include <QPixmap>

#include "platform/headless.h"
#include "platform/qt/surface_widgets.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

void click_close_box(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return;
  post_task([window] { SendMessage(window, WM_CLOSE, 0, 0); });
}

void press_key(HWND window, WPARAM virtual_key, bool ctrl) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return;
  if (record->kind == twindow_kind::dialog && !ctrl &&
      (virtual_key == VK_ESCAPE || virtual_key == VK_RETURN)) {
    post_task([window, virtual_key] {
      send_dialog_command(window, virtual_key == VK_ESCAPE ? IDCANCEL : default_button_id(window),
                          BN_CLICKED);
    });
    return;
  }
  PostMessage(window, WM_KEYDOWN, virtual_key, 1 | (ctrl ? key_ctrl_flag : 0));
}

void mouse_click(HWND window, int x, int y, bool right) {
  LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  PostMessage(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
  PostMessage(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

void mouse_double_click(HWND window, int x, int y) {
  LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  twindow_handle* record = live_record(window);
  bool double_clicks = record != nullptr && record->window_class && (record->window_class->style & CS_DBLCLKS);
  PostMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessage(window, WM_LBUTTONUP, 0, at);
  PostMessage(window, double_clicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessage(window, WM_LBUTTONUP, 0, at);
}

void mouse_move(HWND window, int x, int y, bool left_held) {
  PostMessage(window, WM_MOUSEMOVE, left_held ? MK_LBUTTON : 0,
              MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

namespace {

QImage grab(QWidget* widget) {
  if (widget == nullptr) return QImage();
  if (!widget->testAttribute(Qt::WA_WState_Polished)) widget->ensurePolished();
  return widget->grab().toImage();
}

}  // namespace

BOOL save_client_png(HWND window, const std::string& path) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->client) return FALSE;
  QImage image = grab(record->client);
  return !image.isNull() && image.save(QString::fromLocal8Bit(path.c_str()), "PNG") ? TRUE : FALSE;
}

BOOL save_window_png(HWND window, const std::string& path) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer) return FALSE;
  QImage image = grab(record->outer->window());
  return !image.isNull() && image.save(QString::fromLocal8Bit(path.c_str()), "PNG") ? TRUE : FALSE;
}

COLORREF screen_pixel(HWND window, int x, int y) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->client) return CLR_INVALID;
  QImage image = grab(record->client);
  if (!image.valid(x, y)) return CLR_INVALID;
  QColor c = image.pixelColor(x, y);
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}
