#pragma once
// Inside the drawing side: the state of one device context and what it draws on.

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cstdint>
#include <vector>

#include "platform/qt/gdi_objects.h"

enum class tdc_kind { window, paint, memory, screen };

// An object selected into a context: the handle to give back, and the object,
// which stays alive here even after its handle was deleted.
struct tselection {
  HGDIOBJ handle = nullptr;
  tgdi_ptr object;
};

struct tdc_state {
  std::uintptr_t id = 0;
  tdc_kind kind = tdc_kind::memory;
  HWND window = nullptr;
  tselection pen, brush, font, palette, bitmap;
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF back_color = RGB(255, 255, 255);
  int back_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  POINT position{0, 0};
  int map_mode = MM_TEXT;
  SIZE window_ext{1, 1};
  SIZE viewport_ext{1, 1};
  POINT window_org{0, 0};
  POINT viewport_org{0, 0};
};

// The live context behind `dc`, or null.
tdc_state* dc_lookup(HDC dc);
// Contexts alive now, of every kind.
int dc_live_count();

// The picture the context draws on (client area or selected bitmap), or null
// when there is none (screen context, dead window, the default 1 x 1 bitmap).
QImage* dc_surface(tdc_state& dc);
// Tells the window that its picture changed; call after drawing.
void dc_changed(tdc_state& dc);

// Logical to device coordinates; a colour as the context's palette makes it.
QPoint dc_to_device(const tdc_state& dc, int x, int y);
QRgb dc_color(const tdc_state& dc, COLORREF color);

// Nearest-neighbour sampling along one axis of a block copy: for each of the
// `dest_count` destination steps, the source column (or row) whose span holds
// the step's centre, walking from `source_start` by `source_extent` (negative:
// backwards); -1 where that lies outside 0 .. source_limit - 1.
std::vector<int> dc_sample_axis(int dest_count, int source_start, int source_extent, int source_limit);
