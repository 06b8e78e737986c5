/*
 * Saves a context's surface or a bitmap's image as a PNG at a UTF-8 path, returning false when the
 * handle yields no picture, the path is null or writing fails.
 */
#include "platform/gdi_snapshot.h"

#include <QImage>
#include <QString>

#include "platform/qt/gdi_context.h"
#include "platform/qt/window_surface.h"

bool save_dc_png(HDC dc, const char* path) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr || path == nullptr) return false;
  QImage* surface = dc_surface(*state);
  return surface != nullptr && surface->save(QString::fromUtf8(path), "PNG");
}

bool save_bitmap_png(HBITMAP bitmap, const char* path) {
  QImage image = bitmap_image(bitmap);
  return path != nullptr && !image.isNull() && image.save(QString::fromUtf8(path), "PNG");
}
