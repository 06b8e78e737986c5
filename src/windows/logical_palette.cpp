/*
 * Builds a LOGPALETTE of variable length inside one byte vector, header first and entries directly
 * behind. The private constructor writes the header, then the factory functions fill the entries.
 * An empty vector stands for no palette, which the accessors report as null and zero.
 */
#include "windows/logical_palette.h"

#include <cstddef>
#include <cstring>

namespace {

// LOGPALETTE itself declares one entry; counting bytes only up to it keeps that entry from being
// added twice.
constexpr std::size_t header_bytes = offsetof(LOGPALETTE, palPalEntry);
constexpr WORD palette_version = 0x300;

}  // namespace

tlogical_palette::tlogical_palette(int entries)
    : storage_(header_bytes + sizeof(PALETTEENTRY) * static_cast<std::size_t>(entries < 1 ? 1 : entries)) {
  LOGPALETTE header{};
  header.palVersion = palette_version;
  header.palNumEntries = static_cast<WORD>(entries);
  std::memcpy(storage_.data(), &header, header_bytes);
}

PALETTEENTRY* tlogical_palette::entries() {
  return reinterpret_cast<PALETTEENTRY*>(storage_.data() + header_bytes);
}

tlogical_palette tlogical_palette::from_colour_table(const std::vector<tbmp_colour>& table) {
  // The record's count is a 16-bit WORD, so a table beyond 65535 colours also gives an empty
  // palette.
  if (table.empty() || table.size() > 65535) return tlogical_palette();
  tlogical_palette palette(static_cast<int>(table.size()));
  PALETTEENTRY* entry = palette.entries();
  for (std::size_t i = 0; i < table.size(); ++i) {
    entry[i] = PALETTEENTRY{table[i].red, table[i].green, table[i].blue, 0};
  }
  return palette;
}

tlogical_palette tlogical_palette::gray_ramp() {
  tlogical_palette palette(256);
  PALETTEENTRY* entry = palette.entries();
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(i);
    entry[i] = PALETTEENTRY{level, level, level, 0};
  }
  return palette;
}

const LOGPALETTE* tlogical_palette::get() const {
  return storage_.empty() ? nullptr : reinterpret_cast<const LOGPALETTE*>(storage_.data());
}

int tlogical_palette::entry_count() const { return storage_.empty() ? 0 : get()->palNumEntries; }
