#pragma once
// A logical palette record (version 0x300, a count, then the entries) owned
// by a window: the BMP's colour table or the 256-entry gray ramp. The
// platform palette made from it with CreatePalette is a separate, short-lived
// object.

#include <vector>

#include "image/bmp_file.h"
#include "platform/win_gdi.h"

class tlogical_palette {
 public:
  tlogical_palette() = default;

  // Entry i = (red, green, blue of table entry i, flags 0); an empty table
  // gives an empty palette.
  static tlogical_palette from_colour_table(const std::vector<tbmp_colour>& table);
  // Entry i = (i, i, i, 0) for i = 0 .. 255.
  static tlogical_palette gray_ramp();

  // The record, or null when empty.
  const LOGPALETTE* get() const;
  int entry_count() const;
  explicit operator bool() const { return !storage_.empty(); }
  void reset() { storage_.clear(); }

 private:
  explicit tlogical_palette(int entries);
  PALETTEENTRY* entries();

  std::vector<unsigned char> storage_;  // the record: header and entries
};
