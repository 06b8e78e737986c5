// Lines, rectangle fills and single pixels, written straight into the surface
// so that every pixel lands exactly where GDI puts it.

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/gdi_context.h"

namespace {

// Clipping comes first, so callers may pass a rectangle that lies partly or wholly off the
// surface, and both loops below can index rows without a check of their own. The bounds are
// inclusive, as QRect keeps them.
void fill_device_rect(QImage& surface, QRect area, QRgb rgb) {
  area = area.intersected(surface.rect());
  if (area.isEmpty()) return;
  if (surface.depth() != 32) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) gdi_write_pixel(surface, x, y, rgb);
    }
    return;
  }
  // One row pointer a row and a plain fill: the same pixels as writing them
  // one by one, at the speed of memory.
  const QRgb value = rgb | 0xFF000000u;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(surface.scanLine(y));
    // std::fill stops before its end pointer, so the + 1 is what takes in the inclusive right
    // column.
    std::fill(row + area.left(), row + area.right() + 1, value);
  }
}

void plot(QImage& surface, int x, int y, int width, QRgb rgb) {
  if (width <= 1) {
    if (surface.rect().contains(x, y)) gdi_write_pixel(surface, x, y, rgb);
    return;
  }
  // An odd width is centred on the point; an even one reaches one pixel further right and down.
  // Width 3 at x = 10 covers 9 to 11, width 4 covers 9 to 12.
  int half = (width - 1) / 2;
  fill_device_rect(surface, QRect(x - half, y - half, width, width), rgb);
}

// The pixels from `from` towards `to`, `to` itself left out. Along the longer
// axis every step paints one pixel; the shorter coordinate is rounded, halves
// away from the start.
void draw_line(QImage& surface, QPoint from, QPoint to, int width, QRgb rgb) {
  int dx = to.x() - from.x();
  int dy = to.y() - from.y();
  // When both ends are the same point, steps is 0 and the loop never runs, so nothing is painted
  // and the division by steps is never reached.
  int steps = std::max(std::abs(dx), std::abs(dy));
  for (int i = 0; i < steps; ++i) {
    auto offset = [&](int delta) {
      // Adding steps before dividing by twice steps rounds to nearest. With steps 4, delta 2 and i
      // 1 this is (4 + 4) / 8 = 1, so the exact half moves on by one. The sign is put back
      // afterwards, which makes negative deltas mirror positive ones.
      long long numerator = 2LL * i * std::abs(delta) + steps;
      long long shift = numerator / (2LL * steps);
      return static_cast<int>(delta < 0 ? -shift : shift);
    };
    plot(surface, from.x() + offset(dx), from.y() + offset(dy), width, rgb);
  }
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return FALSE;
  if (previous != nullptr) *previous = state->position;
  state->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return FALSE;
  // The start has to be read before the position is overwritten below. The position is kept in
  // logical coordinates, and it moves even when there is no surface or the pen draws nothing.
  QPoint from = dc_to_device(*state, state->position.x, state->position.y);
  QPoint to = dc_to_device(*state, x, y);
  state->position = POINT{x, y};
  QImage* surface = dc_surface(*state);
  if (surface == nullptr) return FALSE;
  const tgdi_data* pen = state->pen.object.get();
  if (pen == nullptr || pen->style == PS_NULL) return TRUE;
  draw_line(*surface, from, to, pen->width, dc_color(*state, pen->color));
  dc_changed(*state);
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  tdc_state* state = dc_lookup(dc);
  tgdi_ptr object = gdi_lookup(brush, tgdi_kind::brush);
  if (state == nullptr || rect == nullptr || object == nullptr) return 0;
  QImage* surface = dc_surface(*state);
  if (surface == nullptr) return 0;
  // A brush that is not solid paints nothing, yet the call still reports success.
  if (object->style != BS_SOLID) return 1;
  QPoint top_left = dc_to_device(*state, rect->left, rect->top);
  QPoint bottom_right = dc_to_device(*state, rect->right, rect->bottom);
  if (bottom_right.x() <= top_left.x() || bottom_right.y() <= top_left.y()) return 1;
  // GDI leaves out the right and bottom edges while QRect built from two points includes them,
  // hence the step back by one: 0 to 10 fills pixels 0 to 9.
  fill_device_rect(*surface, QRect(top_left, bottom_right - QPoint(1, 1)), dc_color(*state, object->color));
  dc_changed(*state);
  return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return CLR_INVALID;
  QImage* surface = dc_surface(*state);
  QPoint at = dc_to_device(*state, x, y);
  if (surface == nullptr || !surface->rect().contains(at)) return CLR_INVALID;
  QRgb rgb = dc_color(*state, color);
  gdi_write_pixel(*surface, at.x(), at.y(), rgb);
  dc_changed(*state);
  // The colour returned is the resolved one, so a palette index comes back as plain RGB.
  return gdi_colorref(rgb);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return CLR_INVALID;
  QImage* surface = dc_surface(*state);
  QPoint at = dc_to_device(*state, x, y);
  if (surface == nullptr || !surface->rect().contains(at)) return CLR_INVALID;
  return gdi_colorref(gdi_read_pixel(*surface, at.x(), at.y()));
}
