// BMP reader. Accepts: "BM"; an info header of 40, 52, 56, 108 or 124 bytes
// or the 12-byte OS/2 core header (3-byte colour entries, 16-bit sides);
// 1, 4 or 8 bits per pixel with a colour table of at most 2^bits entries,
// uncompressed, RLE8 (8 bits) or RLE4 (4 bits); 16 and 32 bits uncompressed
// (5-5-5 and 8-8-8) or with bit fields (contiguous, disjoint masks inside the
// pixel, from the header or, after a 40-byte header, from the 12 bytes that
// follow it); 24 bits uncompressed; positive width; bottom-up rows, or
// top-down ones (negative height) when uncompressed; sides up to
// kmax_bmp_side. The pixel data starts at the file header's offset when that
// lies at or after the end of the colour table, right after the table when
// the offset is 0.
// Rejects everything else with a message naming what is wrong: JPEG or PNG
// inside a BMP, masks it cannot use, an offset inside the headers or the
// table or beyond the file, any table or pixel data the file does not hold,
// an RLE stream that is cut short, moves outside the picture or claims far
// more pixels than its bytes can describe — all before allocating for them.
// An RLE run that passes the right edge is clipped there; pixels the stream
// skips (delta, end of line, end of bitmap) are colour-table index 0.
//
// The record holds uncompressed bottom-up rows: palette pictures as 1, 4 or
// 8 bits with their table, every true-colour one as 32 bits (blue, green,
// red, 0), each channel scaled from its mask's width to 8 bits with rounding.

#include "image/bmp_reader.h"

#include <fcntl.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <limits>
#include <new>

#include "messages/file_openers.h"
#include "messages/message_box.h"
#include "image/file_bytes.h"

namespace {

constexpr const char* kcaption = "Read BMP";
// The gray image's 1-based loops (i <= rows) and row blocks (cols + 1) must
// stay inside int. Nothing smaller is needed: uncompressed rows have to be
// in the file, so its own size bounds what a picture costs.
constexpr std::int32_t kmax_bmp_side = std::numeric_limits<std::int32_t>::max() - 1;
constexpr std::uint32_t kcore_header_bytes = 12;
constexpr std::uint32_t kv2_header_bytes = 52;   // 40 + red, green, blue masks
constexpr std::uint32_t kv3_header_bytes = 56;   // + alpha mask
constexpr std::uint32_t kv4_header_bytes = 108;  // + colour space, end points, gamma
constexpr std::uint32_t kv5_header_bytes = 124;  // + intent, profile
constexpr std::uint32_t kbit_field_mask_bytes = 12;
constexpr std::uint32_t kcore_colour_bytes = 3;
// The headers read before anything else: file header, the largest info
// header and the masks that may follow a 40-byte one.
constexpr std::size_t kbmp_headers_bytes_max =
    kbmp_file_header_bytes + kv5_header_bytes + kbit_field_mask_bytes;

enum : std::uint32_t { kbi_rgb = 0, kbi_rle8 = 1, kbi_rle4 = 2, kbi_bitfields = 3, kbi_jpeg = 4, kbi_png = 5 };

// An RLE stream can end every row, or the whole picture, in two bytes, so its
// size alone does not bound the picture. A picture up to this many decoded
// bytes is taken whatever its stream; a larger one needs at least one stream
// byte per this many decoded bytes (a run describes at most 255 pixels in
// two bytes).
constexpr std::uint64_t kmax_rle_free_bytes = std::uint64_t{1} << 24;
constexpr std::uint64_t kmax_rle_bytes_per_stream_byte = 256;

bool checked_multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& product) {
  return !__builtin_mul_overflow(a, b, &product);
}
bool checked_add(std::uint64_t a, std::uint64_t b, std::uint64_t& sum) {
  return !__builtin_add_overflow(a, b, &sum);
}

// Little-endian reads that never pass the end of the bytes present.
class tbyte_cursor {
 public:
  tbyte_cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t remaining() const { return size_ - position_; }
  std::size_t position() const { return position_; }
  void skip(std::size_t count) { position_ += std::min(count, remaining()); }

  std::uint8_t u8() { return remaining() >= 1 ? data_[position_++] : 0; }
  std::uint16_t u16() {
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

int fail(const char* text) {
  message_puts(4, kcaption, text);
  return 0;
}

// One colour channel of a true-colour pixel: where its bits are and how wide.
struct tchannel {
  std::uint32_t mask = 0;
  unsigned shift = 0;
  unsigned width = 0;

  std::uint8_t value_of(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & mask) >> shift;
    if (width == 8) return static_cast<std::uint8_t>(v);
    const std::uint64_t top = (std::uint64_t{1} << width) - 1;
    return static_cast<std::uint8_t>((v * std::uint64_t{255} + top / 2) / top);
  }
};

// A mask is usable when it is one run of set bits inside the pixel.
bool make_channel(std::uint32_t mask, unsigned bit_count, tchannel& channel) {
  if (mask == 0) return false;
  if (bit_count < 32 && (mask >> bit_count) != 0) return false;
  const unsigned shift = static_cast<unsigned>(__builtin_ctz(mask));
  const std::uint32_t run = mask >> shift;
  if ((run & (run + 1)) != 0) return false;
  channel.mask = mask;
  channel.shift = shift;
  channel.width = static_cast<unsigned>(__builtin_popcount(mask));
  return true;
}

// What the headers say the rest of the file holds.
struct tbmp_layout {
  std::uint32_t pixel_offset = 0;  // the file header's field
  std::uint32_t colours = 0;       // colour-table entries read (palette pictures)
  std::uint32_t entry_bytes = kbmp_colour_bytes;
  std::uint64_t table_start = 0;
  std::uint64_t table_end = 0;
  std::uint64_t pixel_start = 0;
  std::uint64_t stored_bytes = 0;   // bytes of pixel data in the file
  bool stored_to_end = false;       // RLE without a size: the stream runs to the end of the file
  std::uint64_t stored_row_bytes = 0;
  std::uint64_t decoded_bytes = 0;  // the record's pixel data
  bool top_down = false;
  std::uint32_t compression = 0;
  unsigned bit_count = 0;
  tchannel red, green, blue;
};

// The info header fields of either header kind, in the 40-byte layout.
struct tread_header {
  tbmp_info_header h;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue when the header holds them
  bool has_masks = false;
};

int read_info_header(tbyte_cursor& cursor, tread_header& read) {
  tbmp_info_header& h = read.h;
  if (cursor.remaining() < 4) return fail("Bitmap info header cut short: the file ends inside it");
  h.header_size = cursor.u32();
  switch (h.header_size) {
    case kcore_header_bytes:
    case kbmp_info_header_bytes:
    case kv2_header_bytes:
    case kv3_header_bytes:
    case kv4_header_bytes:
    case kv5_header_bytes:
      break;
    default:
      message_printf(4, kcaption,
                     "Info header of %" PRIu32 " bytes not accepted (only 12, 40, 52, 56, 108 or 124 bytes)",
                     h.header_size);
      return 0;
  }
  if (cursor.remaining() < h.header_size - 4)
    return fail("Bitmap info header cut short: the file ends inside it");
  if (h.header_size == kcore_header_bytes) {
    h.width = cursor.u16();
    h.height = cursor.u16();
    h.planes = cursor.u16();
    h.bit_count = cursor.u16();
    return 1;
  }
  h.width = cursor.i32();
  h.height = cursor.i32();
  h.planes = cursor.u16();
  h.bit_count = cursor.u16();
  h.compression = cursor.u32();
  h.image_size = cursor.u32();
  h.x_pixels_per_metre = cursor.i32();
  h.y_pixels_per_metre = cursor.i32();
  h.colours_used = cursor.u32();
  h.important_colours = cursor.u32();
  if (h.header_size >= kv2_header_bytes) {
    for (std::uint32_t& mask : read.masks) mask = cursor.u32();
    read.has_masks = true;
  }
  cursor.skip(h.header_size - (read.has_masks ? kv2_header_bytes : kbmp_info_header_bytes));
  return 1;
}

int check_compression(const tbmp_info_header& h, bool top_down) {
  const unsigned bits = h.bit_count;
  switch (h.compression) {
    case kbi_rgb:
      return 1;
    case kbi_rle8:
    case kbi_rle4: {
      const unsigned needed = h.compression == kbi_rle8 ? 8 : 4;
      if (bits != needed) {
        message_printf(4, kcaption, "RLE%u compression needs %u bits per pixel, not %u", needed, needed, bits);
        return 0;
      }
      if (top_down) return fail("Top-down bitmaps (negative height) cannot be RLE-compressed");
      return 1;
    }
    case kbi_bitfields:
      if (bits != 16 && bits != 32) {
        message_printf(4, kcaption, "Bit fields need 16 or 32 bits per pixel, not %u", bits);
        return 0;
      }
      return 1;
    case kbi_jpeg:
      return fail("JPEG-compressed bitmaps not accepted");
    case kbi_png:
      return fail("PNG-compressed bitmaps not accepted");
    default:
      message_printf(4, kcaption,
                     "Compression %" PRIu32 " not accepted (only none, RLE8, RLE4 or bit fields)",
                     h.compression);
      return 0;
  }
}

// The three channel masks of a true-colour picture: from the header or the
// bytes after it for bit fields, the standard ones otherwise.
int read_masks(tbyte_cursor& cursor, const tread_header& read, tbmp_layout& layout) {
  const tbmp_info_header& h = read.h;
  std::uint32_t masks[3];
  if (h.compression == kbi_bitfields) {
    if (read.has_masks) {
      std::copy(read.masks, read.masks + 3, masks);
    } else {
      if (cursor.remaining() < kbit_field_mask_bytes)
        return fail("Bit field masks cut short: the file ends inside them");
      for (std::uint32_t& mask : masks) mask = cursor.u32();
      layout.table_start += kbit_field_mask_bytes;
    }
  } else if (h.bit_count == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  if (h.bit_count == 24) return 1;  // stored as blue, green, red bytes
  const bool usable = make_channel(masks[0], h.bit_count, layout.red) &&
                      make_channel(masks[1], h.bit_count, layout.green) &&
                      make_channel(masks[2], h.bit_count, layout.blue) &&
                      (masks[0] & masks[1]) == 0 && (masks[0] & masks[2]) == 0 &&
                      (masks[1] & masks[2]) == 0;
  if (!usable) {
    message_printf(4, kcaption,
                   "%u-bit images with these masks are not supported (red 0x%08" PRIX32
                   ", green 0x%08" PRIX32 ", blue 0x%08" PRIX32 ")",
                   static_cast<unsigned>(h.bit_count), masks[0], masks[1], masks[2]);
    return 0;
  }
  return 1;
}

// File header and info header (and masks): every check that needs no byte
// beyond them. Fills bmp.header and bmp.stored as far as the checks get.
int parse_headers(tbyte_cursor& cursor, tbmp_file& bmp, tbmp_layout& layout) {
  if (cursor.remaining() < kbmp_file_header_bytes || cursor.u16() != kbmp_file_type)
    return fail("Not a bitmap image");
  cursor.skip(8);  // file size, reserved words
  layout.pixel_offset = cursor.u32();
  tread_header read;
  if (!read_info_header(cursor, read)) return 0;
  tbmp_info_header& h = read.h;
  bmp.header = h;
  bmp.stored.header_size = h.header_size;
  bmp.stored.compression = h.compression;
  bmp.stored.bit_count = h.bit_count;
  bmp.stored.pixel_offset = layout.pixel_offset;

  const bool core = h.header_size == kcore_header_bytes;
  if (h.width <= 0 || h.height == 0) {
    message_printf(4, kcaption, "Bitmap width and height must be positive (width %" PRId32
                   ", height %" PRId32 ")", h.width, h.height);
    return 0;
  }
  const std::int64_t height = h.height < 0 ? -std::int64_t{h.height} : h.height;
  if (h.width > kmax_bmp_side || height > kmax_bmp_side) {
    message_printf(4, kcaption, "Bitmap %" PRId32 " x %" PRId64 " too large (at most %" PRId32
                   " per side)", h.width, height, kmax_bmp_side);
    return 0;
  }
  layout.top_down = h.height < 0;
  bmp.stored.top_down = layout.top_down;
  const unsigned bits = h.bit_count;
  const bool palette = bits == 1 || bits == 4 || bits == 8;
  if (core ? !(palette || bits == 24) : !(palette || bits == 16 || bits == 24 || bits == 32)) {
    message_printf(4, kcaption, core ? "%u bits per pixel not accepted with a 12-byte header (only 1, 4, 8 or 24)"
                                     : "%u bits per pixel not accepted (only 1, 4, 8, 16, 24 or 32)",
                   bits);
    return 0;
  }
  if (!check_compression(h, layout.top_down)) return 0;
  layout.compression = h.compression;
  layout.bit_count = bits;
  layout.table_start = kbmp_file_header_bytes + h.header_size;
  if (!palette && !read_masks(cursor, read, layout)) return 0;

  if (palette) {
    const std::uint32_t full_table = static_cast<std::uint32_t>(power_n(2, bits));
    if (h.colours_used > full_table) {
      message_printf(4, kcaption, "Colours used (%" PRIu32 ") above the %" PRIu32
                     " that %u-bit pixels can index", h.colours_used, full_table, bits);
      return 0;
    }
    layout.colours = h.colours_used != 0 ? h.colours_used : full_table;
    layout.entry_bytes = core ? kcore_colour_bytes : kbmp_colour_bytes;
    layout.table_end = layout.table_start + std::uint64_t{layout.colours} * layout.entry_bytes;
  } else {
    // A true-colour file may carry a table (a hint for palette displays);
    // it is skipped.
    layout.table_end = layout.table_start + std::uint64_t{h.colours_used} * kbmp_colour_bytes;
  }
  if (layout.pixel_offset == 0) {
    layout.pixel_start = layout.table_end;
  } else if (layout.pixel_offset < layout.table_end) {
    message_printf(4, kcaption, "Pixel data offset %" PRIu32 " lies inside the headers and colour table, "
                   "which end at byte %" PRIu64, layout.pixel_offset, layout.table_end);
    return 0;
  } else {
    layout.pixel_start = layout.pixel_offset;
  }
  bmp.stored.pixel_offset = layout.pixel_start;

  const std::uint64_t width = static_cast<std::uint64_t>(h.width);
  const std::uint64_t rows = static_cast<std::uint64_t>(height);
  layout.stored_row_bytes = bmp_row_bytes(bits, width);
  const unsigned decoded_bits = palette ? bits : kbmp_true_colour_bits;
  std::uint64_t rows_bytes = 0;
  if (!checked_multiply(layout.stored_row_bytes, rows, rows_bytes) ||
      !checked_multiply(bmp_row_bytes(decoded_bits, width), rows, layout.decoded_bytes) ||
      rows_bytes > UINT32_MAX || layout.decoded_bytes > UINT32_MAX)
    return fail("Bitmap too large for its image size field");

  const bool rle = h.compression == kbi_rle8 || h.compression == kbi_rle4;
  if (rle) {
    layout.stored_bytes = h.image_size;
    layout.stored_to_end = h.image_size == 0;
  } else if (h.image_size == 0) {
    layout.stored_bytes = rows_bytes;
  } else if (h.image_size < rows_bytes) {
    message_printf(4, kcaption, "Image size %" PRIu32 " too small for %" PRId64 " rows of %" PRIu64
                   " bytes", h.image_size, height, layout.stored_row_bytes);
    return 0;
  } else {
    // A larger size than the rows need is kept whole for an uncompressed
    // bottom-up palette picture, as stored.
    layout.stored_bytes = h.image_size;
    if (palette && !layout.top_down) layout.decoded_bytes = h.image_size;
  }
  std::uint64_t total = 0;
  if (!checked_add(layout.pixel_start, layout.stored_bytes, total))
    return fail("Bitmap too large for its image size field");

  bmp.header.header_size = kbmp_info_header_bytes;
  bmp.header.height = static_cast<std::int32_t>(height);
  bmp.header.bit_count = static_cast<std::uint16_t>(decoded_bits);
  bmp.header.compression = kbi_rgb;
  bmp.header.colours_used = palette ? layout.colours : 0;
  bmp.header.image_size = static_cast<std::uint32_t>(layout.decoded_bytes);
  return 1;
}

// Bytes of the file the whole picture needs: headers, table and pixel data
// (to the end of the file for an RLE stream without a size).
std::uint64_t total_bytes(const tbmp_layout& layout) {
  return layout.stored_to_end ? UINT64_MAX : layout.pixel_start + layout.stored_bytes;
}

// Decodes an RLE8 or RLE4 stream into zeroed bottom-up rows. Stored row 0 is
// the bottom one; the stream starts there. 1, or 0 after a message.
//
// The runs of a photograph are mostly one to three pixels long, so an RLE8
// run is stored eight bytes at a time, possibly past its end. The stream
// writes in increasing memory order, so what lies past the cursor (row y,
// column x) has not been written yet: the bytes a run stores past its end
// are either overwritten by the next run or, before the cursor jumps (end of
// line, delta, end of bitmap), set back to index 0 — the only bytes that can
// hold them are the eight from the cursor.
int decode_rle(const std::uint8_t* data, std::size_t size, const tbmp_layout& layout, int width, int height,
               std::uint8_t* out) {
  const bool rle8 = layout.compression == kbi_rle8;
  std::uint8_t* const limit = out + layout.decoded_bytes;
  const auto cursor = [&](int x, int y) { return out + static_cast<std::uint64_t>(y) * layout.stored_row_bytes + x; };
  const auto clear_past = [&](int x, int y) {
    if (!rle8 || y >= height) return;
    std::uint8_t* from = cursor(x, y);
    std::memset(from, 0, static_cast<std::size_t>(std::min<std::ptrdiff_t>(8, limit - from)));
  };
  const unsigned kind = rle8 ? 8 : 4;
  const std::uint64_t row_bytes = layout.stored_row_bytes;
  const auto put = [&](int x, int y, unsigned index) {
    std::uint8_t* row = out + static_cast<std::uint64_t>(y) * row_bytes;
    if (rle8) {
      row[x] = static_cast<std::uint8_t>(index);
    } else {
      std::uint8_t& byte = row[x >> 1];
      byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (index & 0x0F))
                     : static_cast<std::uint8_t>((byte & 0x0F) | ((index & 0x0F) << 4));
    }
  };
  const auto past_top = [kind] {
    message_printf(4, kcaption, "RLE%u data runs past the top row of the bitmap", kind);
    return 0;
  };
  const auto cut_short = [kind] {
    message_printf(4, kcaption, "RLE%u data cut short: it ends before its end-of-bitmap mark", kind);
    return 0;
  };
  std::size_t at = 0;
  int x = 0;
  int y = 0;
  for (;;) {
    if (size - at < 2) {
      if (y < height) return cut_short();
      return 1;
    }
    const unsigned count = data[at];
    const unsigned value = data[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index (RLE4: two alternating ones)
      if (y >= height) return past_top();
      const int end = std::min<int>(width, x + static_cast<int>(count));
      if (rle8) {
        std::uint8_t* to = cursor(x, y);
        const int n = end - x;
        if (limit - to >= n + 8) {
          const std::uint64_t eight = 0x0101010101010101ULL * value;
          for (int k = 0; k < n; k += 8) std::memcpy(to + k, &eight, 8);
        } else {
          std::memset(to, static_cast<int>(value), static_cast<std::size_t>(n));
        }
      } else {
        for (int k = 0; x + k < end; ++k) put(x + k, y, (k & 1) ? value & 0x0F : value >> 4);
      }
      x = end;  // what passes the right edge is clipped
      continue;
    }
    switch (value) {
      case 0:  // end of line
        clear_past(x, y);
        x = 0;
        if (y < height) ++y;
        break;
      case 1:  // end of bitmap
        clear_past(x, y);
        return 1;
      case 2: {  // delta: move right and up
        if (size - at < 2) return cut_short();
        const int dx = data[at];
        const int dy = data[at + 1];
        at += 2;
        if (x + dx > width || y + dy >= height) {
          message_printf(4, kcaption, "RLE%u delta leaves the bitmap (to column %d, row %d of %d x %d)", kind,
                         x + dx, y + dy, width, height);
          return 0;
        }
        clear_past(x, y);
        x += dx;
        y += dy;
        break;
      }
      default: {  // absolute: `value` indices follow, padded to a 16-bit boundary
        const std::size_t bytes = rle8 ? value : (value + 1) / 2;
        const std::size_t padded = bytes + (bytes & 1);
        if (size - at < padded) return cut_short();
        if (y >= height) return past_top();
        const int end = std::min<int>(width, x + static_cast<int>(value));
        if (rle8) {
          if (end > x) std::memcpy(cursor(x, y), data + at, static_cast<std::size_t>(end - x));
        } else {
          for (int k = 0; x + k < end; ++k) {
            const unsigned byte = data[at + k / 2];
            put(x + k, y, (k & 1) ? byte & 0x0F : byte >> 4);
          }
        }
        x = end;
        at += padded;
        break;
      }
    }
  }
}

// Uncompressed true-colour rows into 32-bit bottom-up rows (blue, green, red, 0).
void decode_true_colour(const std::uint8_t* data, const tbmp_layout& layout, int width, int height,
                        std::uint8_t* out) {
  const std::uint64_t out_row_bytes = bmp_row_bytes(kbmp_true_colour_bits, static_cast<std::uint64_t>(width));
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* in = data + static_cast<std::uint64_t>(r) * layout.stored_row_bytes;
    const int out_row = layout.top_down ? height - 1 - r : r;
    std::uint8_t* o = out + static_cast<std::uint64_t>(out_row) * out_row_bytes;
    for (int x = 0; x < width; ++x, o += 4) {
      if (layout.bit_count == 24) {
        o[0] = in[3 * x], o[1] = in[3 * x + 1], o[2] = in[3 * x + 2];
      } else {
        const std::uint8_t* p = in + (layout.bit_count == 16 ? 2 : 4) * static_cast<std::size_t>(x);
        std::uint32_t pixel = p[0] | (std::uint32_t{p[1]} << 8);
        if (layout.bit_count == 32) pixel |= (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
        o[0] = layout.blue.value_of(pixel), o[1] = layout.green.value_of(pixel),
        o[2] = layout.red.value_of(pixel);
      }
      o[3] = 0;
    }
  }
}

}  // namespace

int parse_bmp(const std::uint8_t* data, std::size_t size, tbmp_file& bmp) {
  bmp = tbmp_file{};
  tbyte_cursor cursor(data, size);
  tbmp_layout layout;
  if (!parse_headers(cursor, bmp, layout)) return 0;

  if (size < layout.table_end && layout.colours > 0) return fail("Palette read error");
  if (layout.pixel_start > size) {
    message_printf(4, kcaption, "Pixel data offset %" PRIu64 " lies beyond the end of the file (%" PRIu64
                   " bytes)", layout.pixel_start, static_cast<std::uint64_t>(size));
    return 0;
  }
  const std::uint64_t present = size - layout.pixel_start;
  const std::uint64_t stored = layout.stored_to_end ? present : layout.stored_bytes;
  if (present < stored) {
    message_printf(4, kcaption, "Pixel data cut short: %" PRIu64 " bytes declared, %" PRIu64
                   " in the file", stored, present);
    return 0;
  }
  const bool rle = layout.compression == kbi_rle8 || layout.compression == kbi_rle4;
  if (rle && layout.decoded_bytes > kmax_rle_free_bytes &&
      layout.decoded_bytes / kmax_rle_bytes_per_stream_byte > stored) {
    message_printf(4, kcaption, "RLE%u data of %" PRIu64 " bytes cannot describe %" PRId32 " x %" PRId32
                   " pixels: not accepted", layout.compression == kbi_rle8 ? 8u : 4u, stored,
                   bmp.header.width, bmp.header.height);
    return 0;
  }
  try {
    bmp.colour_table.resize(layout.colours);
  } catch (const std::bad_alloc&) {
    return fail("Bit Map Info allocation failed.");
  }
  tbyte_cursor table(data + layout.table_start, size - layout.table_start);
  for (tbmp_colour& colour : bmp.colour_table) {
    colour.blue = table.u8();
    colour.green = table.u8();
    colour.red = table.u8();
    colour.reserved = layout.entry_bytes == kbmp_colour_bytes ? table.u8() : 0;
  }

  const std::uint8_t* pixels = data + layout.pixel_start;
  const int width = bmp.header.width;
  const int height = bmp.header.height;
  try {
    if (layout.compression == kbi_rgb && bmp.header.bit_count != kbmp_true_colour_bits &&
        !layout.top_down) {
      bmp.pixel_data.assign(pixels, pixels + layout.decoded_bytes);
    } else {
      bmp.pixel_data.assign(layout.decoded_bytes, 0);
    }
  } catch (const std::bad_alloc&) {
    bmp.colour_table.clear();
    return fail("Bit Map Image Bytes allocation failed.");
  }
  int decoded = 1;
  if (rle) {
    decoded = decode_rle(pixels, static_cast<std::size_t>(stored), layout, width, height, bmp.pixel_data.data());
  } else if (bmp.header.bit_count == kbmp_true_colour_bits) {
    decode_true_colour(pixels, layout, width, height, bmp.pixel_data.data());
  } else if (layout.top_down) {
    for (int r = 0; r < height; ++r)
      std::memcpy(bmp.pixel_data.data() + static_cast<std::uint64_t>(height - 1 - r) * layout.stored_row_bytes,
                  pixels + static_cast<std::uint64_t>(r) * layout.stored_row_bytes, layout.stored_row_bytes);
  }
  if (!decoded) {
    bmp.colour_table.clear();
    bmp.pixel_data.clear();
    return 0;
  }
  return 1;
}

int read_bmp_file(const char* path, tbmp_file& bmp) {
  bmp = tbmp_file{};
  int raw_handle = -1;
  if (!open_input_binary_file(path, &raw_handle)) return 0;
  tfile_handle handle(raw_handle);
  std::vector<std::uint8_t> bytes;
  return read_bmp_handle(handle.get(), bytes, bmp);
}

int read_bmp_handle(int handle, std::vector<std::uint8_t>& bytes, tbmp_file& bmp) {
  bmp = tbmp_file{};
  // The headers come first so that nothing beyond what they declare is read.
  if (bytes.size() < kbmp_headers_bytes_max &&
      !read_more(handle, kbmp_headers_bytes_max - bytes.size(), bytes))
    return fail("Bit Map Info Header allocation failed.");
  tbyte_cursor cursor(bytes.data(), bytes.size());
  tbmp_layout layout;
  if (!parse_headers(cursor, bmp, layout)) return 0;
  const std::uint64_t total = total_bytes(layout);
  if (total > bytes.size() && !read_more(handle, total - bytes.size(), bytes))
    return fail("Bit Map Image Bytes allocation failed.");
  // Headers that passed once pass again without a message; this reports a
  // short table or short pixel data.
  return parse_bmp(bytes.data(), static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), total)), bmp);
}
