// Cursors (the arrow and Qt's busy cursor for IDC_WAIT), icons and mouse
// capture.

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <cstring>
#include <map>

#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"
#include "platform/win_resources.h"

struct tcursor_handle {
  Qt::CursorShape shape;
};

struct ticon_handle {
  QIcon icon;
};

namespace {

// Cursor handles are the addresses of these two objects, so they stay valid without being freed
// and loading the same cursor twice gives equal handles.
tcursor_handle arrow_cursor{Qt::ArrowCursor};
tcursor_handle wait_cursor{Qt::WaitCursor};
HCURSOR current_cursor = &arrow_cursor;
// Qt keeps override cursors on a stack. This flag tells SetCursor whether its one entry is there,
// so a second busy cursor changes that entry instead of adding another, and a single restore
// brings the arrow back.
bool override_active = false;
HWND capture_window = nullptr;

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance != nullptr || name == nullptr) return nullptr;
  if (std::strcmp(name, IDC_ARROW) == 0) return &arrow_cursor;
  if (std::strcmp(name, IDC_WAIT) == 0) return &wait_cursor;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  platform_ensure_application();
  HCURSOR previous = current_cursor;
  current_cursor = cursor;
  // A null cursor counts as not busy and also ends the override.
  bool busy = cursor != nullptr && cursor->shape != Qt::ArrowCursor;
  if (busy && !override_active) {
    QApplication::setOverrideCursor(QCursor(cursor->shape));
    override_active = true;
  } else if (busy) {
    QApplication::changeOverrideCursor(QCursor(cursor->shape));
  } else if (override_active) {
    QApplication::restoreOverrideCursor();
    override_active = false;
  }
  return previous;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  static std::map<std::string, std::unique_ptr<ticon_handle>> loaded;
  if (name == nullptr) return nullptr;
  // The prefix keeps a system icon and a program icon of the same name apart.
  std::string key = (instance == nullptr ? "system:" : "program:") + std::string(name);
  auto found = loaded.find(key);
  if (found != loaded.end()) return found->second.get();
  platform_ensure_application();
  auto icon = std::make_unique<ticon_handle>();
  if (instance == nullptr) {
    if (std::strcmp(name, IDI_APPLICATION) != 0) return nullptr;
    icon->icon = QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
  } else {
    const std::vector<unsigned char>* bytes = find_icon_resource(name);
    if (bytes == nullptr) return nullptr;
    QImage image;
    if (!image.loadFromData(bytes->data(), static_cast<int>(bytes->size()))) return nullptr;
    icon->icon = QIcon(QPixmap::fromImage(image));
  }
  HICON handle = icon.get();
  // The map owns the icon, so its handle lasts until the process ends. Only successful loads are
  // stored; a failed name is looked up again next time.
  loaded[key] = std::move(icon);
  return handle;
}

HWND SetCapture(HWND window) {
  HWND previous = GetCapture();
  // A window that is no longer live clears the capture instead of taking it.
  capture_window = live_record(window) != nullptr ? window : nullptr;
  return previous;
}

BOOL ReleaseCapture() {
  capture_window = nullptr;
  return TRUE;
}

// A window destroyed while it held the capture is reported as null.
HWND GetCapture() { return IsWindow(capture_window) ? capture_window : nullptr; }

QIcon icon_of(HICON icon) { return icon != nullptr ? icon->icon : QIcon(); }
