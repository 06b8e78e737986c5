#pragma once
// Inside the drawing side: what GDI object and device-context handles stand
// for, and the tables that keep them. A handle is a number, never an address,
// so a dead handle is simply not found (and never reused).

#include <QImage>
#include <QRgb>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win_gdi.h"

enum class tgdi_kind { pen, brush, font, palette, bitmap };

// One pen, brush, font, palette or bitmap. Shared between the object table and
// the contexts it is selected into, so that deleting a selected object only
// kills its handle.
struct tgdi_data {
  tgdi_kind kind = tgdi_kind::pen;
  bool stock = false;
  // pen and brush
  int style = PS_SOLID;  // PS_* for pens, BS_* for brushes
  int width = 1;
  COLORREF color = 0;
  // font
  LOGFONT font{};
  // palette
  std::vector<PALETTEENTRY> entries;
  // bitmap; Format_RGB32
  QImage image;
  std::uintptr_t selected_in = 0;  // id of the memory context holding the bitmap, 0 if none
};

using tgdi_ptr = std::shared_ptr<tgdi_data>;

// The live object behind `handle`, or null.
tgdi_ptr gdi_lookup(HGDIOBJ handle);
tgdi_ptr gdi_lookup(HGDIOBJ handle, tgdi_kind kind);
// Enters a new object into the table and returns its handle.
HGDIOBJ gdi_register(tgdi_ptr object);
// Handles alive now, stock objects left out.
int gdi_live_object_count();

// The 1 x 1 bitmap a fresh memory context holds.
HBITMAP gdi_default_bitmap();

// Largest bitmap the layer makes: a side, and a pixel count (128 MB at four
// bytes a pixel) that still holds a maximised window on an 8K screen. Rows of
// 1 to 8 bits a pixel grow 4 to 32 times here, which this bounds as well.
constexpr int gdi_max_bitmap_side = 32767;
constexpr std::int64_t gdi_max_bitmap_pixels = std::int64_t{1} << 25;

// The colours a context starts with before a palette is selected.
const std::vector<PALETTEENTRY>& gdi_default_palette_entries();

// A colour as drawing sees it: PALETTEINDEX through `palette`, else RGB.
QRgb gdi_resolve(COLORREF color, const std::vector<PALETTEENTRY>& palette);
COLORREF gdi_colorref(QRgb rgb);

// Pixel access for the 32-bit surfaces the layer draws on, with a slow path for
// any other format.
QRgb gdi_read_pixel(const QImage& image, int x, int y);
void gdi_write_pixel(QImage& image, int x, int y, QRgb rgb);
