// Bitmaps: blank ones of a given size, and ones decoded from device-independent
// pixel rows (uncompressed: 1, 4 or 8 bits per pixel with a colour table, or
// 24 and 32 bits per pixel holding blue, green, red (and an unused byte)).
// The pixel rows usually come straight from a BMP file: a non-zero image size
// in the header bounds what is read (a header wanting more rows than that is
// refused), and sizes are capped. With image size 0 the caller vouches for
// height x whole-word rows.

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/qt/gdi_objects.h"
#include "platform/qt/gdi_context.h"
#include "platform/qt/injected_failures.h"

namespace {

bool acceptable_size(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= gdi_max_bitmap_side && height <= gdi_max_bitmap_side &&
         width * height <= gdi_max_bitmap_pixels;
}

HBITMAP register_bitmap(QImage image) {
  if (image.isNull()) return nullptr;  // out of memory
  auto object = std::make_shared<tgdi_data>();
  object->kind = tgdi_kind::bitmap;
  object->image = std::move(image);
  return gdi_register(std::move(object));
}

QImage blank_image(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  if (!image.isNull()) image.fill(Qt::white);
  return image;
}

// Callers hand over headers that sit inside byte buffers (a BMP file read into
// memory puts its info header at offset 14): they are copied out, never read
// in place through a pointer that may be misaligned.
BITMAPINFOHEADER copy_header(const void* at) {
  BITMAPINFOHEADER header;
  std::memcpy(&header, at, sizeof header);
  return header;
}

// The colour table sits right after the 40-byte header, whatever the header's
// own size field claims.
const unsigned char* colour_table(const BITMAPINFO* info) {
  return reinterpret_cast<const unsigned char*>(info) + sizeof(BITMAPINFOHEADER);
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC model, int width, int height) {
  if (model != nullptr && dc_lookup(model) == nullptr) return nullptr;
  if (width < 0 || height < 0 || injected_failure("CreateCompatibleBitmap")) return nullptr;
  if (width == 0 || height == 0) return register_bitmap(blank_image(1, 1));
  if (!acceptable_size(width, height)) return nullptr;
  return register_bitmap(blank_image(width, height));
}

HBITMAP CreateDIBitmap(HDC model, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (model != nullptr && dc_lookup(model) == nullptr) return nullptr;
  if (header == nullptr || injected_failure("CreateDIBitmap")) return nullptr;
  const BITMAPINFOHEADER shape = copy_header(header);
  const std::int64_t width = shape.biWidth;
  const std::int64_t height = std::llabs(static_cast<std::int64_t>(shape.biHeight));
  if (!acceptable_size(width, height)) return nullptr;
  if ((init & CBM_INIT) == 0) return register_bitmap(blank_image(static_cast<int>(width), static_cast<int>(height)));

  if (bits == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER format = copy_header(info);
  const unsigned bit_count = format.biBitCount;
  const bool true_colour = bit_count == 24 || bit_count == 32;
  if (format.biCompression != BI_RGB || (bit_count != 1 && bit_count != 4 && bit_count != 8 && !true_colour))
    return nullptr;

  const std::int64_t stride = (bit_count * width + 31) / 32 * 4;
  const std::int64_t needed = stride * height;
  if (format.biSizeImage != 0 && format.biSizeImage < needed) return nullptr;

  QRgb colours[256];
  if (!true_colour) {
    const std::uint32_t full_table = 1u << bit_count;
    const std::uint32_t table_size =
        format.biClrUsed == 0 || format.biClrUsed > full_table ? full_table : format.biClrUsed;
    const unsigned char* table = colour_table(info);
    for (std::uint32_t i = 0; i < 256; ++i) {
      // Indices past the table draw black.
      RGBQUAD entry{};
      if (i < table_size) std::memcpy(&entry, table + i * sizeof entry, sizeof entry);
      colours[i] = qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    }
  }

  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  const bool bottom_up = shape.biHeight > 0;
  const auto* data = static_cast<const unsigned char*>(bits);
  const unsigned bytes_per_pixel = bit_count / 8;
  const unsigned mask = true_colour ? 0 : (1u << bit_count) - 1;
  const unsigned per_byte = true_colour ? 1 : 8 / bit_count;
  for (std::int64_t row = 0; row < height; ++row) {
    const unsigned char* source = data + row * stride;
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(bottom_up ? height - 1 - row : row)));
    if (true_colour) {
      // Blue, green, red; the fourth byte of a 32-bit pixel is not a colour.
      for (std::int64_t x = 0; x < width; ++x) {
        const unsigned char* p = source + x * bytes_per_pixel;
        target[x] = qRgb(p[2], p[1], p[0]);
      }
      continue;
    }
    for (std::int64_t x = 0; x < width; ++x) {
      unsigned byte = source[x / per_byte];
      unsigned shift = 8 - bit_count * (1 + static_cast<unsigned>(x % per_byte));
      target[x] = colours[(byte >> shift) & mask];
    }
  }
  return register_bitmap(std::move(image));
}
