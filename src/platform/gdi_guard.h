#pragma once
// Scoped helpers for "select, draw, reselect, delete":
//
//   tgdi_object pen(CreatePen(PS_SOLID, 1, color));
//   tselect_guard select(dc, pen.get());
//   MoveToEx(dc, x1, y1, nullptr);
//   LineTo(dc, x2, y2);
//
// At the end of the scope the previous pen is selected again, then the new one
// is deleted (guards die in reverse order of declaration).

#include "platform/win_gdi.h"

// Owns one GDI object and deletes it.
class tgdi_object {
 public:
  explicit tgdi_object(HGDIOBJ object = nullptr) : object_(object) {}
  ~tgdi_object() { reset(); }
  tgdi_object(const tgdi_object&) = delete;
  tgdi_object& operator=(const tgdi_object&) = delete;
  tgdi_object(tgdi_object&& other) noexcept : object_(other.release()) {}
  tgdi_object& operator=(tgdi_object&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  HGDIOBJ get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  HGDIOBJ release() {
    HGDIOBJ object = object_;
    object_ = nullptr;
    return object;
  }
  void reset(HGDIOBJ object = nullptr) {
    if (object_ != nullptr) DeleteObject(object_);
    object_ = object;
  }

 private:
  HGDIOBJ object_;
};

// Selects a pen, brush, font, bitmap or palette and puts the previous one back.
class tselect_guard {
 public:
  tselect_guard(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~tselect_guard() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  tselect_guard(const tselect_guard&) = delete;
  tselect_guard& operator=(const tselect_guard&) = delete;

  // False when the selection failed; nothing is put back then.
  bool selected() const { return previous_ != nullptr; }
  HGDIOBJ previous() const { return previous_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Selects a logical palette (as foreground palette unless asked otherwise) and
// puts the previous one back.
class tpalette_guard {
 public:
  tpalette_guard(HDC dc, HPALETTE palette, BOOL force_background = FALSE)
      : dc_(dc),
        previous_(dc != nullptr && palette != nullptr ? SelectPalette(dc, palette, force_background)
                                                      : nullptr) {}
  ~tpalette_guard() {
    if (previous_ != nullptr) SelectPalette(dc_, previous_, FALSE);
  }
  tpalette_guard(const tpalette_guard&) = delete;
  tpalette_guard& operator=(const tpalette_guard&) = delete;

  bool selected() const { return previous_ != nullptr; }
  HPALETTE previous() const { return previous_; }

 private:
  HDC dc_;
  HPALETTE previous_;
};
