// Block copies between contexts: BitBlt one to one, StretchBlt by nearest
// neighbour, sampling each destination pixel's centre. Source pixels that lie
// outside the source surface leave the destination pixel as it was. Only the
// part of a block that lands on the target is visited.

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/qt/gdi_context.h"
#include "platform/qt/injected_failures.h"

namespace {

// No surface is anywhere near this wide; larger extents are mistakes.
constexpr int max_extent = 1 << 20;

int sign(std::int64_t v) { return v < 0 ? -1 : 1; }

// One axis of a block copy, clipped to both pictures: the destination steps
// that land inside the target and sample a pixel inside the source. They are
// consecutive steps (both coordinates move monotonically with the step), so
// the kept steps are target_start, target_start + direction, ... reading
// source[0], source[1], ...
struct taxis_plan {
  int target_start = 0;
  int direction = 1;
  std::vector<int> source;
};

// `dest_start` is the first destination pixel, `dest_extent` the signed
// number of steps; source as in dc_sample_axis. Only the steps inside
// 0 .. target_limit - 1 are sampled, so a block far larger than the target
// costs what its visible part costs.
taxis_plan plan_axis(std::int64_t dest_start, int dest_extent, int target_limit, int source_start, int source_extent,
                     int source_limit) {
  taxis_plan plan;
  plan.direction = sign(dest_extent);
  const std::int64_t count = std::abs(dest_extent);
  std::int64_t first = 0, last = count;  // steps [first, last) fall inside the target
  if (plan.direction > 0) {
    first = std::max<std::int64_t>(first, -dest_start);
    last = std::min<std::int64_t>(last, target_limit - dest_start);
  } else {
    first = std::max<std::int64_t>(first, dest_start - target_limit + 1);
    last = std::min<std::int64_t>(last, dest_start + 1);
  }
  const std::int64_t n = std::abs(static_cast<std::int64_t>(source_extent));
  const int source_step = sign(source_extent);
  for (std::int64_t k = first; k < last; ++k) {
    const std::int64_t s = source_start + source_step * ((2 * k + 1) * n / (2 * count));
    if (s < 0 || s >= source_limit) {
      if (!plan.source.empty()) break;  // past the source's far edge: no later step comes back
      continue;
    }
    if (plan.source.empty()) plan.target_start = static_cast<int>(dest_start + plan.direction * k);
    plan.source.push_back(static_cast<int>(s));
  }
  return plan;
}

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
  const std::int64_t dest_x0 = dw > 0 ? d0.x() : std::int64_t{d0.x()} - 1;
  const std::int64_t dest_y0 = dh > 0 ? d0.y() : std::int64_t{d0.y()} - 1;
  const int src_x0 = sw > 0 ? s0.x() : s0.x() - 1;
  const int src_y0 = sh > 0 ? s0.y() : s0.y() - 1;
  taxis_plan columns = plan_axis(dest_x0, dw, target->width(), src_x0, sw, origin->width());
  taxis_plan rows = plan_axis(dest_y0, dh, target->height(), src_y0, sh, origin->height());
  if (columns.source.empty() || rows.source.empty()) {
    dc_changed(*to);
    return TRUE;
  }

  // Copying within one picture reads from a snapshot of the part read, so
  // overlapping areas come out right.
  QImage snapshot;
  if (origin == target) {
    const auto [left, right] = std::minmax_element(columns.source.begin(), columns.source.end());
    const auto [top, bottom] = std::minmax_element(rows.source.begin(), rows.source.end());
    const int x0 = *left, y0 = *top;
    snapshot = origin->copy(x0, y0, *right - x0 + 1, *bottom - y0 + 1);
    for (int& c : columns.source) c -= x0;
    for (int& r : rows.source) r -= y0;
  }
  const QImage& read = origin == target ? snapshot : *origin;

  const int count = static_cast<int>(columns.source.size());
  const int* sample = columns.source.data();
  if (read.depth() == 32 && target->depth() == 32) {
    // Equal forward extents: each row is one run of consecutive source pixels.
    const bool one_to_one = sw == dw && dw > 0;
    for (std::size_t i = 0; i < rows.source.size(); ++i) {
      const int ty = rows.target_start + rows.direction * static_cast<int>(i);
      const auto* from_row = reinterpret_cast<const QRgb*>(read.constScanLine(rows.source[i]));
      auto* to_row = reinterpret_cast<QRgb*>(target->scanLine(ty)) + columns.target_start;
      if (one_to_one) {
        const QRgb* run = from_row + sample[0];
        for (int j = 0; j < count; ++j) to_row[j] = run[j] | 0xFF000000u;
      } else if (columns.direction > 0) {
        for (int j = 0; j < count; ++j) to_row[j] = from_row[sample[j]] | 0xFF000000u;
      } else {
        for (int j = 0; j < count; ++j) to_row[-j] = from_row[sample[j]] | 0xFF000000u;
      }
    }
  } else {
    for (std::size_t i = 0; i < rows.source.size(); ++i) {
      const int ty = rows.target_start + rows.direction * static_cast<int>(i);
      for (int j = 0; j < count; ++j) {
        const int tx = columns.target_start + columns.direction * j;
        gdi_write_pixel(*target, tx, ty, gdi_read_pixel(read, sample[j], rows.source[i]));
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
