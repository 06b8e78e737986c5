// The GDI object table: stock objects, pens, brushes, fonts, palettes, and the
// object calls that do not need a device context.

#include "platform/qt/gdi_objects.h"

#include <QColor>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "platform/qt/injected_failures.h"
#include "platform/qt/window_surface.h"

namespace {

// A stock handle is stock_base plus 16 times its slot, so slot 31 is 0x81F0. That stays far below
// first_dynamic, which keeps stock and created handles from ever meeting.
constexpr std::uintptr_t stock_base = 0x8000;
constexpr std::uintptr_t first_dynamic = 0x100000;
constexpr std::uintptr_t handle_step = 16;
constexpr int default_bitmap_slot = 31;

std::uintptr_t id_of(HGDIOBJ handle) { return reinterpret_cast<std::uintptr_t>(handle); }
HGDIOBJ handle_of(std::uintptr_t id) { return reinterpret_cast<HGDIOBJ>(id); }

// The stock flag makes DeleteObject leave the object in place and keeps it out of the live count.
tgdi_ptr make_stock(tgdi_kind kind) {
  auto object = std::make_shared<tgdi_data>();
  object->kind = kind;
  object->stock = true;
  return object;
}

tgdi_ptr stock_pen(int style, COLORREF color) {
  auto pen = make_stock(tgdi_kind::pen);
  pen->style = style;
  pen->color = color;
  return pen;
}

tgdi_ptr stock_brush(int style, COLORREF color) {
  auto brush = make_stock(tgdi_kind::brush);
  brush->style = style;
  brush->color = color;
  return brush;
}

struct tobject_table {
  std::unordered_map<std::uintptr_t, tgdi_ptr> objects;
  // This only ever grows, which is why a deleted handle is not given out again.
  std::uintptr_t next = first_dynamic;

  tobject_table() {
    auto add = [this](int slot, tgdi_ptr object) { objects[stock_base + handle_step * slot] = std::move(object); };
    add(WHITE_BRUSH, stock_brush(BS_SOLID, RGB(255, 255, 255)));
    add(LTGRAY_BRUSH, stock_brush(BS_SOLID, RGB(192, 192, 192)));
    add(GRAY_BRUSH, stock_brush(BS_SOLID, RGB(128, 128, 128)));
    add(DKGRAY_BRUSH, stock_brush(BS_SOLID, RGB(64, 64, 64)));
    add(BLACK_BRUSH, stock_brush(BS_SOLID, RGB(0, 0, 0)));
    add(NULL_BRUSH, stock_brush(BS_NULL, 0));
    add(WHITE_PEN, stock_pen(PS_SOLID, RGB(255, 255, 255)));
    add(BLACK_PEN, stock_pen(PS_SOLID, RGB(0, 0, 0)));
    add(NULL_PEN, stock_pen(PS_NULL, 0));
    // Every stock font is the system font: the program asks for nothing else.
    for (int slot : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                     SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT}) {
      // The LOGFONT stays zeroed. The text code looks at the stock flag first and uses the system
      // font without reading it.
      add(slot, make_stock(tgdi_kind::font));
    }
    auto palette = make_stock(tgdi_kind::palette);
    palette->entries = gdi_default_palette_entries();
    add(DEFAULT_PALETTE, palette);
    auto bitmap = make_stock(tgdi_kind::bitmap);
    bitmap->image = QImage(1, 1, QImage::Format_RGB32);
    bitmap->image.fill(Qt::white);
    add(default_bitmap_slot, bitmap);
  }
};

// The table is built on first use, so it does not depend on the order in which static objects of
// other files are set up.
tobject_table& table() {
  static tobject_table the_table;
  return the_table;
}

}  // namespace

// --- internal ---

tgdi_ptr gdi_lookup(HGDIOBJ handle) {
  // The caller gets its own shared pointer, so the object outlives a DeleteObject that happens
  // while it is in use.
  auto& objects = table().objects;
  auto found = objects.find(id_of(handle));
  return found == objects.end() ? nullptr : found->second;
}

tgdi_ptr gdi_lookup(HGDIOBJ handle, tgdi_kind kind) {
  tgdi_ptr object = gdi_lookup(handle);
  // A live handle of the wrong kind looks the same as a dead one, so a pen passed as a brush is
  // refused instead of being read as one.
  return object != nullptr && object->kind == kind ? object : nullptr;
}

HGDIOBJ gdi_register(tgdi_ptr object) {
  auto& the_table = table();
  // The first object gets 0x100000, the next 0x100010.
  std::uintptr_t id = the_table.next;
  the_table.next += handle_step;
  the_table.objects[id] = std::move(object);
  return handle_of(id);
}

int gdi_live_object_count() {
  int count = 0;
  for (const auto& entry : table().objects)
    if (!entry.second->stock) ++count;
  return count;
}

HBITMAP gdi_default_bitmap() { return handle_of(stock_base + handle_step * default_bitmap_slot); }

const std::vector<PALETTEENTRY>& gdi_default_palette_entries() {
  // The twenty static colours of a palette-managed display.
  static const std::vector<PALETTEENTRY> entries = {
      {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
      {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
      {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
      {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};
  return entries;
}

// A top byte of 1 marks a palette index in the low 16 bits; any other top byte is ignored and the
// low three bytes are taken as RGB. With twenty entries, 0x01000005 gives entry 5 and 0x01000014,
// index 20, falls back to entry 0. An empty palette gives black.
QRgb gdi_resolve(COLORREF color, const std::vector<PALETTEENTRY>& palette) {
  if ((color >> 24) == 0x01) {
    // An index past the end names entry 0, as with any logical palette.
    std::size_t index = color & 0xFFFF;
    if (palette.empty()) return qRgb(0, 0, 0);
    const PALETTEENTRY& entry = palette[index < palette.size() ? index : 0];
    return qRgb(entry.peRed, entry.peGreen, entry.peBlue);
  }
  return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF gdi_colorref(QRgb rgb) {
  return RGB(static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)), static_cast<BYTE>(qBlue(rgb)));
}

QRgb gdi_read_pixel(const QImage& image, int x, int y) {
  // The fourth byte of an RGB32 pixel carries no meaning, so it is forced to opaque and equal
  // colours compare equal. Coordinates are not checked on this path; the caller must have tested
  // them against the image.
  if (image.depth() == 32) return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xFF000000u;
  return image.pixel(x, y);
}

void gdi_write_pixel(QImage& image, int x, int y, QRgb rgb) {
  if (image.depth() == 32) {
    // As with reading, x and y must already lie inside the image. scanLine also detaches the image
    // from any copy that shares its pixels, so such a copy does not change.
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = rgb | 0xFF000000u;
  } else {
    image.setPixel(x, y, rgb);
  }
}

// --- objects ---

HGDIOBJ GetStockObject(int which) {
  // The slot of the default bitmap is shut out here, so that bitmap is reached through
  // gdi_default_bitmap alone. Numbers in range that have no object are caught by the lookup below.
  if (which < 0 || which >= default_bitmap_slot) return nullptr;
  HGDIOBJ handle = handle_of(stock_base + handle_step * static_cast<std::uintptr_t>(which));
  return gdi_lookup(handle) != nullptr ? handle : nullptr;
}

BOOL DeleteObject(HGDIOBJ handle) {
  auto& objects = table().objects;
  auto found = objects.find(id_of(handle));
  if (found == objects.end()) return FALSE;
  // Deleting a stock object counts as success but leaves it in the table, so its handle goes on
  // working.
  if (found->second->stock) return TRUE;
  // Contexts that still hold the object keep it alive until they let go.
  objects.erase(found);
  return TRUE;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // This test comes before the style check, so a call with an unsupported style still uses up one
  // step of a pending failure.
  if (injected_failure("CreatePen")) return nullptr;
  if (style != PS_SOLID && style != PS_NULL) return nullptr;
  auto pen = std::make_shared<tgdi_data>();
  pen->kind = tgdi_kind::pen;
  pen->style = style;
  // Zero and negative widths become one pixel.
  pen->width = std::max(1, width);
  pen->color = color;
  return gdi_register(std::move(pen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  if (injected_failure("CreateSolidBrush")) return nullptr;
  auto brush = std::make_shared<tgdi_data>();
  brush->kind = tgdi_kind::brush;
  brush->style = BS_SOLID;
  brush->color = color;
  return gdi_register(std::move(brush));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  // A null font returns before the failure test and is therefore not counted. The name counted is
  // "CreateFont", and a test has to ask for the failure under that name.
  if (font == nullptr || injected_failure("CreateFont")) return nullptr;
  auto object = std::make_shared<tgdi_data>();
  object->kind = tgdi_kind::font;
  object->font = *font;
  // The face name is copied from the caller as it stands, so the last character is forced to zero
  // to keep the string terminated.
  object->font.lfFaceName[LF_FACESIZE - 1] = '\0';
  return gdi_register(std::move(object));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palNumEntries == 0 || injected_failure("CreatePalette")) return nullptr;
  auto object = std::make_shared<tgdi_data>();
  object->kind = tgdi_kind::palette;
  object->entries.resize(palette->palNumEntries);
  // The entries run on past the one the struct declares.
  const auto* first = reinterpret_cast<const unsigned char*>(palette) + offsetof(LOGPALETTE, palPalEntry);
  std::memcpy(object->entries.data(), first, sizeof(PALETTEENTRY) * object->entries.size());
  return gdi_register(std::move(object));
}

int GetObject(HGDIOBJ handle, int size, void* out) {
  tgdi_ptr object = gdi_lookup(handle);
  if (object == nullptr || size < 0) return 0;
  // With no buffer this answers the size needed. A buffer that is too small gets 0 and is left
  // untouched; in a larger one only the first bytes are written.
  auto give = [&](const auto& value) -> int {
    constexpr int needed = static_cast<int>(sizeof(value));
    if (out == nullptr) return needed;
    if (size < needed) return 0;
    std::memcpy(out, &value, sizeof(value));
    return needed;
  };
  switch (object->kind) {
    case tgdi_kind::bitmap: {
      BITMAP info{};
      info.bmWidth = object->image.width();
      info.bmHeight = object->image.height();
      // Bitmaps are kept at 32 bits a pixel, so a row is four bytes times the width with no
      // padding: 3 pixels take 12 bytes.
      info.bmWidthBytes = object->image.width() * 4;
      info.bmPlanes = 1;
      info.bmBitsPixel = 32;
      return give(info);
    }
    case tgdi_kind::palette:
      // For a palette the answer is the number of entries as a WORD, not the entries themselves.
      return give(static_cast<WORD>(object->entries.size()));
    case tgdi_kind::pen: {
      // LOGPEN holds its width as a point, of which only x is used.
      LOGPEN pen{static_cast<UINT>(object->style), {object->width, 0}, object->color};
      return give(pen);
    }
    case tgdi_kind::brush: {
      LOGBRUSH brush{static_cast<UINT>(object->style), object->color, 0};
      return give(brush);
    }
    case tgdi_kind::font:
      return give(object->font);
  }
  return 0;
}

// --- for the window side ---

QImage bitmap_image(HBITMAP bitmap) {
  // QImage copies share pixels until one is written to, so the picture returned keeps its contents
  // when the bitmap is drawn on later.
  tgdi_ptr object = gdi_lookup(bitmap, tgdi_kind::bitmap);
  return object != nullptr ? object->image : QImage();
}

HBITMAP bitmap_from_image(const QImage& image) {
  if (image.isNull()) return nullptr;
  auto object = std::make_shared<tgdi_data>();
  object->kind = tgdi_kind::bitmap;
  // Converting here keeps the rule that a bitmap's image is RGB32, on which the direct pixel
  // access and the 32 bits reported by GetObject rest.
  object->image = image.convertToFormat(QImage::Format_RGB32);
  return gdi_register(std::move(object));
}

QColor brush_color(HBRUSH brush) {
  tgdi_ptr object = gdi_lookup(brush, tgdi_kind::brush);
  if (object == nullptr || object->style != BS_SOLID) return QColor(Qt::white);
  // No device context is at hand, so a palette index is looked up in the default entries. Dead
  // handles and brushes that are not solid have already come out as white.
  return QColor::fromRgb(gdi_resolve(object->color, gdi_default_palette_entries()));
}
