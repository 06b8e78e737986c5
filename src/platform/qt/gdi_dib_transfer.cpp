// Device-independent pixels straight onto a context: SetDIBitsToDevice (one to
// one, possibly a band of scan lines) and StretchDIBits (nearest neighbour, as
// StretchBlt samples). A whole picture goes onto a surface in one call.
//
// Accepts BI_RGB rows of 1, 4, 8, 24 or 32 bits a pixel, bottom-up or
// top-down, with an RGBQUAD colour table (DIB_RGB_COLORS) or a table of WORD
// indices into the context's palette (DIB_PAL_COLORS). Rejects compressed rows,
// other depths and usages, empty or oversized DIBs, and a biSizeImage too small
// for the rows it is to hold. The header and the tables are read byte-wise, so
// `info` and `bits` need no alignment.

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/qt/gdi_context.h"
#include "platform/qt/gdi_objects.h"
#include "platform/qt/injected_failures.h"

namespace {

// No surface is anywhere near this wide; larger extents are mistakes.
constexpr std::int64_t max_extent = 1 << 20;

// A DIB as the transfer reads it: rows addressed from the top of the picture.
struct tdib {
  int width = 0;
  int height = 0;  // |biHeight|
  bool bottom_up = true;
  unsigned bits_per_pixel = 8;
  std::int64_t stride = 0;
  QRgb colours[256] = {};
  const unsigned char* data = nullptr;
  std::int64_t first_line = 0;  // scan line (from the origin) of data's first row
  std::int64_t line_count = 0;

  // The row `top` (0 = the picture's top row), or null when `bits` lacks it.
  const unsigned char* row_from_top(std::int64_t top) const {
    if (top < 0 || top >= height) return nullptr;
    const std::int64_t line = (bottom_up ? height - 1 - top : top) - first_line;
    return line >= 0 && line < line_count ? data + line * stride : nullptr;
  }
};

BITMAPINFOHEADER read_header(const BITMAPINFO* info) {
  BITMAPINFOHEADER header;
  std::memcpy(&header, info, sizeof header);
  return header;
}

// Reads the header and colour table and checks the rows against biSizeImage.
// `lines` rows from scan line `first_line` are in `bits`.
bool open_dib(const tdc_state& dc, const BITMAPINFO* info, UINT usage, const void* bits, std::int64_t first_line,
              std::int64_t lines, tdib& dib) {
  if (info == nullptr || bits == nullptr || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
  const BITMAPINFOHEADER header = read_header(info);
  const std::int64_t width = header.biWidth;
  const std::int64_t height = std::llabs(static_cast<std::int64_t>(header.biHeight));
  const unsigned bit_count = header.biBitCount;
  if (header.biCompression != BI_RGB) return false;
  if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24 && bit_count != 32) return false;
  if (width <= 0 || height <= 0 || width > gdi_max_bitmap_side || height > gdi_max_bitmap_side ||
      width * height > gdi_max_bitmap_pixels)
    return false;

  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(height);
  dib.bottom_up = header.biHeight > 0;
  dib.bits_per_pixel = bit_count;
  dib.stride = (bit_count * width + 31) / 32 * 4;
  dib.first_line = first_line;
  dib.line_count = std::max<std::int64_t>(0, std::min(lines, height - first_line));
  dib.data = static_cast<const unsigned char*>(bits);
  if (header.biSizeImage != 0 && header.biSizeImage < dib.stride * dib.line_count) return false;

  if (bit_count <= 8) {
    const std::uint32_t full_table = 1u << bit_count;
    const std::uint32_t table_size =
        header.biClrUsed == 0 || header.biClrUsed > full_table ? full_table : header.biClrUsed;
    const auto* table = reinterpret_cast<const unsigned char*>(info) + sizeof(BITMAPINFOHEADER);
    const std::vector<PALETTEENTRY>& palette =
        dc.palette.object != nullptr ? dc.palette.object->entries : gdi_default_palette_entries();
    for (std::uint32_t i = 0; i < 256; ++i) {
      // Indices past the table draw black.
      if (i >= table_size) {
        dib.colours[i] = qRgb(0, 0, 0);
      } else if (usage == DIB_PAL_COLORS) {
        WORD index;
        std::memcpy(&index, table + i * sizeof(WORD), sizeof index);
        dib.colours[i] = gdi_resolve(PALETTEINDEX(index), palette);
      } else {
        RGBQUAD quad;
        std::memcpy(&quad, table + i * sizeof(RGBQUAD), sizeof quad);
        dib.colours[i] = qRgb(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
      }
    }
  }
  return true;
}

template <unsigned Bits>
QRgb read_pixel(const tdib& dib, const unsigned char* row, int x) {
  if constexpr (Bits == 8) {
    return dib.colours[row[x]];
  } else if constexpr (Bits == 24) {
    const unsigned char* p = row + 3 * x;
    return qRgb(p[2], p[1], p[0]);
  } else if constexpr (Bits == 32) {
    const unsigned char* p = row + 4 * x;
    return qRgb(p[2], p[1], p[0]);
  } else {
    constexpr unsigned per_byte = 8 / Bits;
    const unsigned shift = 8 - Bits * (1 + static_cast<unsigned>(x) % per_byte);
    return dib.colours[(row[x / per_byte] >> shift) & ((1u << Bits) - 1)];
  }
}

// Which destination pixels take which source pixels: per destination row the
// source row from the top (-1: none), per destination column the source column.
struct tplan {
  std::vector<int> target_rows, source_rows;
  std::vector<int> target_columns, source_columns;
};

// Keeps the pairs whose destination lies on the surface and whose source exists.
void keep_pairs(int target_start, int target_step, const std::vector<int>& sources, int target_limit,
                std::vector<int>& targets_out, std::vector<int>& sources_out) {
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::int64_t target = target_start + static_cast<std::int64_t>(target_step) * static_cast<std::int64_t>(i);
    if (sources[i] < 0 || target < 0 || target >= target_limit) continue;
    targets_out.push_back(static_cast<int>(target));
    sources_out.push_back(sources[i]);
  }
}

template <unsigned Bits>
void transfer(const tdib& dib, const tplan& plan, QImage& surface) {
  const std::size_t columns = plan.target_columns.size();
  for (std::size_t r = 0; r < plan.target_rows.size(); ++r) {
    const unsigned char* source = dib.row_from_top(plan.source_rows[r]);
    if (source == nullptr) continue;
    auto* target = reinterpret_cast<QRgb*>(surface.scanLine(plan.target_rows[r]));
    for (std::size_t c = 0; c < columns; ++c)
      target[plan.target_columns[c]] = read_pixel<Bits>(dib, source, plan.source_columns[c]);
  }
}

// Writes the planned pixels; the layer's surfaces are 32-bit, anything else
// takes the slow path.
void run(const tdib& dib, const tplan& plan, QImage& surface) {
  if (surface.depth() != 32) {
    QImage copy = surface.convertToFormat(QImage::Format_RGB32);
    run(dib, plan, copy);
    surface = copy.convertToFormat(surface.format());
    return;
  }
  switch (dib.bits_per_pixel) {
    case 1:
      return transfer<1>(dib, plan, surface);
    case 4:
      return transfer<4>(dib, plan, surface);
    case 8:
      return transfer<8>(dib, plan, surface);
    case 24:
      return transfer<24>(dib, plan, surface);
    default:
      return transfer<32>(dib, plan, surface);
  }
}

std::vector<int> consecutive(std::int64_t count, std::int64_t first, int limit) {
  std::vector<int> values(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t v = first + i;
    values[static_cast<std::size_t>(i)] = v >= 0 && v < limit ? static_cast<int>(v) : -1;
  }
  return values;
}

}  // namespace

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int source_x, int source_y,
                      UINT start_scan, UINT line_count, const void* bits, const BITMAPINFO* info, UINT usage) {
  if (injected_failure("SetDIBitsToDevice")) return 0;
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return 0;
  QImage* surface = dc_surface(*state);
  tdib dib;
  if (surface == nullptr || !open_dib(*state, info, usage, bits, start_scan, line_count, dib)) return 0;
  if (width > max_extent || height > max_extent) return 0;

  // The block's top row, counted from the picture's top.
  const std::int64_t top = dib.bottom_up ? std::int64_t{dib.height} - source_y - std::int64_t{height}
                                         : std::int64_t{source_y};
  const QPoint at = dc_to_device(*state, x, y);
  tplan plan;
  keep_pairs(at.y(), 1, consecutive(height, top, dib.height), surface->height(), plan.target_rows,
             plan.source_rows);
  keep_pairs(at.x(), 1, consecutive(width, source_x, dib.width), surface->width(), plan.target_columns,
             plan.source_columns);
  run(dib, plan, *surface);
  dc_changed(*state);
  return static_cast<int>(dib.line_count);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int source_x, int source_y, int source_width,
                  int source_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (injected_failure("StretchDIBits")) return 0;
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr || rop != SRCCOPY) return 0;
  QImage* surface = dc_surface(*state);
  tdib dib;
  if (surface == nullptr || !open_dib(*state, info, usage, bits, 0, max_extent, dib)) return 0;

  const QPoint d0 = dc_to_device(*state, x, y);
  const QPoint d1 = dc_to_device(*state, x + width, y + height);
  const int dw = d1.x() - d0.x(), dh = d1.y() - d0.y();
  if (std::abs(dw) > max_extent || std::abs(dh) > max_extent) return 0;
  if (dw == 0 || dh == 0 || source_width == 0 || source_height == 0) return 0;
  // The source rectangle from the picture's top; a negative extent runs from
  // its start pixel backwards, as in StretchBlt.
  const int top = dib.bottom_up ? dib.height - source_y - source_height : source_y;
  const int src_x0 = source_width > 0 ? source_x : source_x - 1;
  const int src_y0 = source_height > 0 ? top : top - 1;
  const int dest_x0 = dw > 0 ? d0.x() : d0.x() - 1;
  const int dest_y0 = dh > 0 ? d0.y() : d0.y() - 1;
  tplan plan;
  keep_pairs(dest_y0, dh > 0 ? 1 : -1, dc_sample_axis(std::abs(dh), src_y0, source_height, dib.height),
             surface->height(), plan.target_rows, plan.source_rows);
  keep_pairs(dest_x0, dw > 0 ? 1 : -1, dc_sample_axis(std::abs(dw), src_x0, source_width, dib.width),
             surface->width(), plan.target_columns, plan.source_columns);
  run(dib, plan, *surface);
  dc_changed(*state);
  return std::abs(source_height);
}
