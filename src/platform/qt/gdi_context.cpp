// Device contexts: the table of live contexts, window and memory contexts,
// selection of objects, and the mapping from logical to device coordinates.

#include "platform/qt/gdi_context.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/qt/injected_failures.h"
#include "platform/qt/window_surface.h"

namespace {

// Hands out drawing contexts as opaque handles and turns a handle back into its state through one
// shared table. Drawing code looks the handle up with dc_lookup, gets the picture from dc_surface,
// maps coordinates with dc_to_device, writes pixels and finishes with dc_changed. Selecting
// objects or setting attributes only edits the state, so it takes effect at the next drawing call.
// A bitmap also records the context holding it in selected_in, which SelectObject sets and free_dc
// clears. Extents can be changed only after SetMapMode has left MM_TEXT.
constexpr std::uintptr_t first_dc = 0x200000;
constexpr std::uintptr_t dc_step = 16;

struct tdc_table {
  // Keyed by the number behind the handle. The states live on the heap, so a tdc_state pointer
  // survives rehashing and stays valid until free_dc erases its entry.
  std::unordered_map<std::uintptr_t, std::unique_ptr<tdc_state>> contexts;
  // Only ever grows, so a stale handle finds no entry instead of reaching a newer context.
  std::uintptr_t next = first_dc;
};

tdc_table& table() {
  static tdc_table the_table;
  return the_table;
}

tselection stock(int which) {
  HGDIOBJ handle = GetStockObject(which);
  return {handle, gdi_lookup(handle)};
}

HDC make_dc(tdc_kind kind, HWND window) {
  auto dc = std::make_unique<tdc_state>();
  auto& the_table = table();
  dc->id = the_table.next;
  the_table.next += dc_step;
  dc->kind = kind;
  dc->window = window;
  dc->pen = stock(BLACK_PEN);
  dc->brush = stock(WHITE_BRUSH);
  dc->font = stock(SYSTEM_FONT);
  dc->palette = stock(DEFAULT_PALETTE);
  // Only memory contexts start with a bitmap. It is the stock one, for which dc_surface returns
  // null, so there is nothing to draw on until SelectObject puts in another.
  if (kind == tdc_kind::memory) dc->bitmap = {gdi_default_bitmap(), gdi_lookup(gdi_default_bitmap())};
  HDC handle = reinterpret_cast<HDC>(dc->id);
  the_table.contexts[dc->id] = std::move(dc);
  return handle;
}

// Destroys the state, so the caller's pointer is dead afterwards. The bitmap's mark has to be
// cleared first, or SelectObject would go on refusing that bitmap to other contexts.
void free_dc(tdc_state* dc) {
  if (dc->bitmap.object != nullptr && !dc->bitmap.object->stock) dc->bitmap.object->selected_in = 0;
  table().contexts.erase(dc->id);
}

// Computes a * b / c in 64 bits, rounding halves away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4,
// and -7 * 1 / 2 gives -4. A zero divisor returns `a` unscaled.
std::int64_t mul_div_round(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return a;
  std::int64_t n = a * b;
  bool negative = (n < 0) != (c < 0);
  std::int64_t q = (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c);
  return negative ? -q : q;
}

// The viewport extent actually used: in MM_ISOTROPIC the axis with the larger
// scale is narrowed to the other's.
SIZE effective_viewport(const tdc_state& dc) {
  SIZE v = dc.viewport_ext;
  if (dc.map_mode != MM_ISOTROPIC) return v;
  std::int64_t wx = std::llabs(dc.window_ext.cx), wy = std::llabs(dc.window_ext.cy);
  std::int64_t vx = std::llabs(v.cx), vy = std::llabs(v.cy);
  if (wx == 0 || wy == 0) return v;
  // Compares vx / wx with vy / wy by cross-multiplying, which avoids fractions. With a 100 x 100
  // window and a 200 x 100 viewport, 20000 > 10000, so cx shrinks to 100 * 100 / 100 = 100. The
  // sign of the narrowed extent is kept, so a flipped axis stays flipped.
  if (vx * wy > vy * wx) {
    v.cx = static_cast<LONG>((v.cx < 0 ? -1 : 1) * mul_div_round(wx, vy, wy));
  } else if (vy * wx > vx * wy) {
    v.cy = static_cast<LONG>((v.cy < 0 ? -1 : 1) * mul_div_round(wy, vx, wx));
  }
  return v;
}

}  // namespace

// --- internal ---

tdc_state* dc_lookup(HDC dc) {
  auto& contexts = table().contexts;
  auto found = contexts.find(reinterpret_cast<std::uintptr_t>(dc));
  return found == contexts.end() ? nullptr : found->second.get();
}

int dc_live_count() { return static_cast<int>(table().contexts.size()); }

QImage* dc_surface(tdc_state& dc) {
  switch (dc.kind) {
    case tdc_kind::window:
    case tdc_kind::paint:
      return window_surface(dc.window);
    case tdc_kind::memory:
      // A stock bitmap is never marked as selected and may sit in several contexts at once, so it
      // is not offered as a surface.
      if (dc.bitmap.object == nullptr || dc.bitmap.object->stock) return nullptr;
      return &dc.bitmap.object->image;
    case tdc_kind::screen:
      return nullptr;
  }
  return nullptr;
}

void dc_changed(tdc_state& dc) {
  // Memory and screen contexts have no window to notify.
  if (dc.kind == tdc_kind::window || dc.kind == tdc_kind::paint) window_surface_changed(dc.window);
}

// Subtracts the window origin, scales, then adds the viewport origin. In MM_ANISOTROPIC with
// window extent 100, viewport extent 200, window origin 10 and viewport origin 5, x = 30 becomes
// 20 * 200 / 100 + 5 = 45. Block copies map both corners and subtract, so blocks that share a
// logical edge also share the device edge.
QPoint dc_to_device(const tdc_state& dc, int x, int y) {
  if (dc.map_mode == MM_TEXT) {
    return QPoint(x - dc.window_org.x + dc.viewport_org.x, y - dc.window_org.y + dc.viewport_org.y);
  }
  SIZE v = effective_viewport(dc);
  std::int64_t dx = mul_div_round(x - dc.window_org.x, v.cx, dc.window_ext.cx) + dc.viewport_org.x;
  std::int64_t dy = mul_div_round(y - dc.window_org.y, v.cy, dc.window_ext.cy) + dc.viewport_org.y;
  return QPoint(static_cast<int>(dx), static_cast<int>(dy));
}

QRgb dc_color(const tdc_state& dc, COLORREF color) {
  return gdi_resolve(color, dc.palette.object != nullptr ? dc.palette.object->entries
                                                         : gdi_default_palette_entries());
}

// --- contexts ---

HDC GetDC(HWND window) {
  if (injected_failure("GetDC")) return nullptr;
  // A null window gives a screen context, which has attributes and a mapping but no surface.
  if (window == nullptr) return make_dc(tdc_kind::screen, nullptr);
  if (window_surface(window) == nullptr) return nullptr;
  return make_dc(tdc_kind::window, window);
}

int ReleaseDC(HWND, HDC dc) {
  tdc_state* state = dc_lookup(dc);
  // Memory contexts must go through DeleteDC and paint contexts through EndPaint; here both return
  // 0 and stay alive.
  if (state == nullptr || state->kind == tdc_kind::memory || state->kind == tdc_kind::paint) return 0;
  free_dc(state);
  return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  QImage* surface = window_surface(window);
  if (surface == nullptr || paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  // Checked after *paint is cleared, so a failed call leaves a null hdc, which EndPaint then
  // rejects.
  if (injected_failure("BeginPaint")) return nullptr;
  paint->hdc = make_dc(tdc_kind::paint, window);
  // The whole client picture is reported as needing paint; no smaller dirty area is tracked.
  paint->rcPaint = RECT{0, 0, surface->width(), surface->height()};
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  tdc_state* state = dc_lookup(paint->hdc);
  if (state == nullptr || state->kind != tdc_kind::paint) return FALSE;
  free_dc(state);
  return TRUE;
}

HDC CreateCompatibleDC(HDC model) {
  // The model is only checked for being live; none of its attributes are copied to the new
  // context.
  if (model != nullptr && dc_lookup(model) == nullptr) return nullptr;
  if (injected_failure("CreateCompatibleDC")) return nullptr;
  return make_dc(tdc_kind::memory, nullptr);
}

BOOL DeleteDC(HDC dc) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return FALSE;
  // A window context handed to DeleteDC is let go like ReleaseDC would.
  free_dc(state);
  return TRUE;
}

// --- selection ---

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  tdc_state* state = dc_lookup(dc);
  tgdi_ptr object = gdi_lookup(handle);
  if (state == nullptr || object == nullptr || injected_failure("SelectObject")) return nullptr;
  tselection* slot = nullptr;
  switch (object->kind) {
    case tgdi_kind::pen:
      slot = &state->pen;
      break;
    case tgdi_kind::brush:
      slot = &state->brush;
      break;
    case tgdi_kind::font:
      slot = &state->font;
      break;
    case tgdi_kind::palette:
      slot = &state->palette;
      break;
    case tgdi_kind::bitmap:
      if (state->kind != tdc_kind::memory) return nullptr;
      // A bitmap belongs to at most one context at a time. Selecting it again into the context
      // that already holds it is allowed.
      if (!object->stock && object->selected_in != 0 && object->selected_in != state->id) return nullptr;
      slot = &state->bitmap;
      break;
  }
  HGDIOBJ previous = slot->handle;
  if (object->kind == tgdi_kind::bitmap) {
    // The old bitmap is unmarked before the new one is marked. When both are the same bitmap, the
    // reverse order would leave it selected but unmarked.
    if (slot->object != nullptr && !slot->object->stock) slot->object->selected_in = 0;
    if (!object->stock) object->selected_in = state->id;
  }
  *slot = tselection{handle, std::move(object)};
  return previous;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  tdc_state* state = dc_lookup(dc);
  tgdi_ptr object = gdi_lookup(palette, tgdi_kind::palette);
  if (state == nullptr || object == nullptr || injected_failure("SelectPalette")) return nullptr;
  HPALETTE previous = state->palette.handle;
  state->palette = tselection{palette, std::move(object)};
  return previous;
}

UINT RealizePalette(HDC dc) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr || state->palette.object == nullptr) return GDI_ERROR;
  // Changes nothing; it reports the size of the selected palette.
  return static_cast<UINT>(state->palette.object->entries.size());
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return CLR_INVALID;
  return gdi_colorref(dc_color(*state, color));
}

// --- mapping ---

int SetMapMode(HDC dc, int mode) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)) return 0;
  int previous = state->map_mode;
  state->map_mode = mode;
  // Going back to MM_TEXT resets the extents, so a later scaling mode starts at one to one. The
  // origins are kept, since they apply in MM_TEXT too.
  if (mode == MM_TEXT) {
    state->window_ext = SIZE{1, 1};
    state->viewport_ext = SIZE{1, 1};
  }
  return previous;
}

int GetMapMode(HDC dc) {
  tdc_state* state = dc_lookup(dc);
  return state != nullptr ? state->map_mode : 0;
}

namespace {

// Shared by both extent setters, with `extent` choosing the field. *previous is filled in even
// when the new value is then ignored or rejected.
BOOL set_extent(HDC dc, int x, int y, SIZE* previous, SIZE tdc_state::*extent) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return FALSE;
  if (previous != nullptr) *previous = state->*extent;
  // Reports success without storing, so callers must set the map mode before the extents.
  if (state->map_mode == MM_TEXT) return TRUE;  // fixed one-to-one
  // Refusing zero keeps the window extent usable as the divisor in dc_to_device.
  if (x == 0 || y == 0) return FALSE;
  state->*extent = SIZE{x, y};
  return TRUE;
}

BOOL set_origin(HDC dc, int x, int y, POINT* previous, POINT tdc_state::*origin) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return FALSE;
  if (previous != nullptr) *previous = state->*origin;
  state->*origin = POINT{x, y};
  return TRUE;
}

}  // namespace

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
  return set_extent(dc, x, y, previous, &tdc_state::window_ext);
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
  return set_extent(dc, x, y, previous, &tdc_state::viewport_ext);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return set_origin(dc, x, y, previous, &tdc_state::window_org);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return set_origin(dc, x, y, previous, &tdc_state::viewport_org);
}

// --- state ---

namespace {

// Swaps one attribute and returns the old value. `failure` is returned for a dead handle, so each
// caller passes the error value of its own function.
template <typename T>
T exchange_field(HDC dc, T tdc_state::*field, T value, T failure) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return failure;
  T previous = state->*field;
  state->*field = value;
  return previous;
}

template <typename T>
T read_field(HDC dc, T tdc_state::*field, T failure) {
  tdc_state* state = dc_lookup(dc);
  return state != nullptr ? state->*field : failure;
}

}  // namespace

UINT SetTextAlign(HDC dc, UINT align) { return exchange_field(dc, &tdc_state::text_align, align, GDI_ERROR); }
UINT GetTextAlign(HDC dc) { return read_field(dc, &tdc_state::text_align, GDI_ERROR); }
COLORREF SetTextColor(HDC dc, COLORREF color) {
  return exchange_field(dc, &tdc_state::text_color, color, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return read_field(dc, &tdc_state::text_color, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return exchange_field(dc, &tdc_state::back_color, color, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return read_field(dc, &tdc_state::back_color, CLR_INVALID); }
int SetBkMode(HDC dc, int mode) {
  // Rejected before the lookup, so the stored mode is always one of the two and 0 can only mean
  // failure.
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  return exchange_field(dc, &tdc_state::back_mode, mode, 0);
}
int GetBkMode(HDC dc) { return read_field(dc, &tdc_state::back_mode, 0); }
