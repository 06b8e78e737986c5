// Block copies between contexts: BitBlt one to one, StretchBlt by nearest
// neighbour, sampling each destination pixel's centre. Source pixels that lie
// outside the source surface leave the destination pixel as it was.

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/qt/gdi_context.h"
#include "platform/qt/injected_failures.h"

namespace {

// No surface is anywhere near this wide; larger extents are mistakes.
constexpr int max_extent = 1 << 20;

int sign(int v) { return v < 0 ? -1 : 1; }

BOOL copy_blocks(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                 int source_y, int source_width, int source_height, DWORD rop) {
  tdc_state* to = dc_lookup(destination);
  tdc_state* from = dc_lookup(source);
  if (to == nullptr || from == nullptr || rop != SRCCOPY) return FALSE;
  QImage* target = dc_surface(*to);
  QImage* origin = dc_surface(*from);
  if (target == nullptr || origin == nullptr) return FALSE;

  QPoint d0 = dc_to_device(*to, x, y);
  QPoint d1 = dc_to_device(*to, x + width, y + height);
  QPoint s0 = dc_to_device(*from, source_x, source_y);
  QPoint s1 = dc_to_device(*from, source_x + source_width, source_y + source_height);
  const int dw = d1.x() - d0.x(), dh = d1.y() - d0.y();
  const int sw = s1.x() - s0.x(), sh = s1.y() - s0.y();
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return TRUE;
  if (std::abs(dw) > max_extent || std::abs(dh) > max_extent) return FALSE;

  // A negative extent runs from its start pixel backwards.
  const int dest_x0 = dw > 0 ? d0.x() : d0.x() - 1;
  const int dest_y0 = dh > 0 ? d0.y() : d0.y() - 1;
  const int src_x0 = sw > 0 ? s0.x() : s0.x() - 1;
  const int src_y0 = sh > 0 ? s0.y() : s0.y() - 1;
  const std::vector<int> columns = dc_sample_axis(std::abs(dw), src_x0, sw, origin->width());
  const std::vector<int> rows = dc_sample_axis(std::abs(dh), src_y0, sh, origin->height());

  // Copying within one picture reads from a snapshot, so overlapping areas come out right.
  const QImage snapshot = origin == target ? origin->copy() : QImage();
  const QImage& read = origin == target ? snapshot : *origin;
  const bool direct = read.depth() == 32 && target->depth() == 32;
  for (int i = 0; i < std::abs(dh); ++i) {
    const int ty = dest_y0 + sign(dh) * i;
    const int sy = rows[static_cast<std::size_t>(i)];
    if (sy < 0 || ty < 0 || ty >= target->height()) continue;
    const auto* source_row = direct ? reinterpret_cast<const QRgb*>(read.constScanLine(sy)) : nullptr;
    auto* target_row = direct ? reinterpret_cast<QRgb*>(target->scanLine(ty)) : nullptr;
    for (int j = 0; j < std::abs(dw); ++j) {
      const int tx = dest_x0 + sign(dw) * j;
      const int sx = columns[static_cast<std::size_t>(j)];
      if (sx < 0 || tx < 0 || tx >= target->width()) continue;
      if (direct) {
        target_row[tx] = source_row[sx] | 0xFF000000u;
      } else {
        gdi_write_pixel(*target, tx, ty, gdi_read_pixel(read, sx, sy));
      }
    }
  }
  dc_changed(*to);
  return TRUE;
}

}  // namespace

std::vector<int> dc_sample_axis(int dest_count, int source_start, int source_extent, int source_limit) {
  std::vector<int> map(static_cast<std::size_t>(dest_count));
  const std::int64_t n = std::abs(source_extent);
  for (int i = 0; i < dest_count; ++i) {
    std::int64_t j = (2LL * i + 1) * n / (2LL * dest_count);
    std::int64_t s = source_start + sign(source_extent) * j;
    map[static_cast<std::size_t>(i)] = s >= 0 && s < source_limit ? static_cast<int>(s) : -1;
  }
  return map;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
            int source_y, DWORD rop) {
  if (injected_failure("BitBlt")) return FALSE;
  return copy_blocks(destination, x, y, width, height, source, source_x, source_y, width, height, rop);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, DWORD rop) {
  if (injected_failure("StretchBlt")) return FALSE;
  return copy_blocks(destination, x, y, width, height, source, source_x, source_y, source_width, source_height,
                     rop);
}
