// The clipboard: CF_BITMAP onto Qt's clipboard as an image. The clipboard owns
// the bitmap handed to it until it is emptied or replaced.

#include <QApplication>
#include <QClipboard>

#include "platform/qt/injected_failures.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"
#include "platform/win_gdi.h"

namespace {

bool open = false;
HBITMAP owned = nullptr;

// Resetting the handle makes a second release do nothing, so the bitmap is deleted once.
void release_owned() {
  if (owned != nullptr) DeleteObject(owned);
  owned = nullptr;
}

}  // namespace

BOOL OpenClipboard(HWND) {
  if (open || injected_failure("OpenClipboard")) return FALSE;
  platform_ensure_application();
  open = true;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!open) return FALSE;
  release_owned();
  QApplication::clipboard()->clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!open || format != CF_BITMAP || data == nullptr || injected_failure("SetClipboardData")) return nullptr;
  auto bitmap = static_cast<HBITMAP>(data);
  QImage image = bitmap_image(bitmap);
  if (image.isNull()) return nullptr;
  // The old bitmap goes only after the new one has converted to an image, so a failed call leaves
  // the clipboard as it was. Setting the owned bitmap again must not delete it, because it stays
  // in use.
  if (bitmap != owned) release_owned();
  owned = bitmap;
  QApplication::clipboard()->setImage(image);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!open || format != CF_BITMAP) return nullptr;
  if (owned != nullptr) return owned;
  QImage image = QApplication::clipboard()->image();
  if (image.isNull()) return nullptr;
  // The converted bitmap becomes the owned one: a second call returns the same handle, and
  // EmptyClipboard or a later SetClipboardData frees it.
  owned = bitmap_from_image(image);
  return owned;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_BITMAP) return FALSE;
  platform_ensure_application();
  return owned != nullptr || !QApplication::clipboard()->image().isNull() ? TRUE : FALSE;
}

BOOL CloseClipboard() {
  if (!open) return FALSE;
  open = false;
  return TRUE;
}
