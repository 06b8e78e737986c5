// BMP reader. Accepts: "BM", a 40-byte info header, compression 0, 1, 4 or 8
// bits per pixel with a colour table of at most 2^bits entries, positive width
// and height (bottom-up rows) up to kmax_bmp_side, pixel rows right after the
// table (the pixel-data offset of the file header is not consulted).
// Rejects everything else, and any table or pixel data the file does not hold,
// before allocating for it.

#include "image/bmp_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <limits>
#include <new>

#include "messages/file_openers.h"
#include "messages/message_box.h"

namespace {

constexpr const char* kcaption = "Read BMP";
// The gray image's 1-based loops (i <= rows) and row blocks (cols + 1) must
// stay inside int. Nothing smaller is needed: the pixel rows have to be in
// the file, so its own size bounds what a picture costs.
constexpr std::int32_t kmax_bmp_side = std::numeric_limits<std::int32_t>::max() - 1;
constexpr unsigned kmax_bmp_bits = 8;
constexpr std::size_t kbmp_headers_bytes = kbmp_file_header_bytes + kbmp_info_header_bytes;
constexpr std::size_t kread_piece_bytes = 32768;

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
  const std::uint8_t* here() const { return data_ + position_; }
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

tbmp_info_header read_info_header(tbyte_cursor& cursor) {
  tbmp_info_header h;
  h.header_size = cursor.u32();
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
  return h;
}

// What the headers say the rest of the file holds.
struct tbmp_layout {
  std::uint32_t colours = 0;
  std::uint64_t table_bytes = 0;
  std::uint64_t total_bytes = 0;  // headers + table + pixel data
};

// File header and info header: every check that needs no byte beyond them.
// Fills bmp.header as far as the checks get.
int parse_headers(tbyte_cursor& cursor, tbmp_file& bmp, tbmp_layout& layout) {
  if (cursor.remaining() < kbmp_file_header_bytes || cursor.u16() != kbmp_file_type)
    return fail("Not a bitmap image");
  cursor.skip(kbmp_file_header_bytes - 2);
  if (cursor.remaining() < kbmp_info_header_bytes)
    return fail("Bitmap info header cut short: the file ends inside it");
  const tbmp_info_header h = read_info_header(cursor);

  if (h.compression != 0) return fail("Compressed images not accepted");
  if (h.header_size != kbmp_info_header_bytes) {
    message_printf(4, kcaption, "Info header of %" PRIu32 " bytes not accepted (only 40-byte headers)",
                   h.header_size);
    return 0;
  }
  if (h.height < 0) return fail("Top-down bitmaps (negative height) not accepted");
  if (h.width <= 0 || h.height <= 0) {
    message_printf(4, kcaption, "Bitmap width and height must be positive (width %" PRId32
                   ", height %" PRId32 ")", h.width, h.height);
    return 0;
  }
  if (h.width > kmax_bmp_side || h.height > kmax_bmp_side) {
    message_printf(4, kcaption, "Bitmap %" PRId32 " x %" PRId32 " too large (at most %" PRId32
                   " per side)", h.width, h.height, kmax_bmp_side);
    return 0;
  }
  if (h.bit_count != 1 && h.bit_count != 4 && h.bit_count != kmax_bmp_bits) {
    message_printf(4, kcaption, "%u bits per pixel not accepted (only 1, 4 or 8)",
                   static_cast<unsigned>(h.bit_count));
    return 0;
  }
  const std::uint32_t full_table = static_cast<std::uint32_t>(power_n(2, h.bit_count));
  if (h.colours_used > full_table) {
    message_printf(4, kcaption, "Colours used (%" PRIu32 ") above the %" PRIu32
                   " that %u-bit pixels can index", h.colours_used, full_table,
                   static_cast<unsigned>(h.bit_count));
    return 0;
  }
  layout.colours = h.colours_used != 0 ? h.colours_used : full_table;
  layout.table_bytes = std::uint64_t{layout.colours} * kbmp_colour_bytes;

  bmp.header = h;
  bmp.header.colours_used = layout.colours;
  std::uint64_t rows_bytes = 0;  // cannot overflow at these sides, checked all the same
  if (!checked_multiply(bmp_row_bytes(h.bit_count, static_cast<std::uint64_t>(h.width)),
                        static_cast<std::uint64_t>(h.height), rows_bytes) ||
      rows_bytes > UINT32_MAX)
    return fail("Bitmap too large for its image size field");
  if (h.image_size == 0) {
    bmp.header.image_size = static_cast<std::uint32_t>(rows_bytes);
  } else if (h.image_size < rows_bytes) {
    message_printf(4, kcaption, "Image size %" PRIu32 " too small for %" PRId32 " rows of %" PRIu64
                   " bytes", h.image_size, h.height, rows_bytes / static_cast<std::uint64_t>(h.height));
    return 0;
  }
  if (!checked_add(kbmp_headers_bytes + layout.table_bytes, bmp.header.image_size,
                   layout.total_bytes))
    return fail("Bitmap too large for its image size field");
  return 1;
}

// Appends up to `count` more bytes of `handle` to `bytes`, read in pieces;
// fewer only at the end of the file. False when memory is short.
bool read_more(int handle, std::uint64_t count, std::vector<std::uint8_t>& bytes) {
  // The file's own size bounds the buffer; a pipe grows it only as bytes arrive.
  std::uint64_t expected = std::min<std::uint64_t>(count, kread_piece_bytes);
  struct stat info {};
  if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode))
    expected = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(info.st_size));
  const std::uint64_t wanted_size = bytes.size() + count;
  try {
    bytes.reserve(bytes.size() + static_cast<std::size_t>(expected));
    std::uint8_t piece[kread_piece_bytes];
    while (bytes.size() < wanted_size) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(wanted_size - bytes.size(), sizeof piece));
      const ssize_t got = ::read(handle, piece, want);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      bytes.insert(bytes.end(), piece, piece + got);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

class tfile_handle {
 public:
  explicit tfile_handle(int handle) : handle_(handle) {}
  ~tfile_handle() {
    if (handle_ >= 0) ::close(handle_);
  }
  tfile_handle(const tfile_handle&) = delete;
  tfile_handle& operator=(const tfile_handle&) = delete;
  int get() const { return handle_; }

 private:
  int handle_;
};

}  // namespace

int parse_bmp(const std::uint8_t* data, std::size_t size, tbmp_file& bmp) {
  bmp = tbmp_file{};
  tbyte_cursor cursor(data, size);
  tbmp_layout layout;
  if (!parse_headers(cursor, bmp, layout)) return 0;

  if (cursor.remaining() < layout.table_bytes) return fail("Palette read error");
  const std::uint64_t pixel_bytes = bmp.header.image_size;
  if (cursor.remaining() - layout.table_bytes < pixel_bytes) {
    message_printf(4, kcaption, "Pixel data cut short: %" PRIu64 " bytes declared, %" PRIu64
                   " in the file", pixel_bytes,
                   static_cast<std::uint64_t>(cursor.remaining() - layout.table_bytes));
    return 0;
  }
  try {
    bmp.colour_table.resize(layout.colours);
  } catch (const std::bad_alloc&) {
    return fail("Bit Map Info allocation failed.");
  }
  for (tbmp_colour& colour : bmp.colour_table) {
    colour.blue = cursor.u8();
    colour.green = cursor.u8();
    colour.red = cursor.u8();
    colour.reserved = cursor.u8();
  }
  try {
    bmp.pixel_data.assign(cursor.here(), cursor.here() + pixel_bytes);
  } catch (const std::bad_alloc&) {
    bmp.colour_table.clear();
    return fail("Bit Map Image Bytes allocation failed.");
  }
  return 1;
}

int read_bmp_file(const char* path, tbmp_file& bmp) {
  bmp = tbmp_file{};
  int raw_handle = -1;
  if (!open_input_binary_file(path, &raw_handle)) return 0;
  tfile_handle handle(raw_handle);

  // The headers come first so that nothing beyond what they declare is read.
  std::vector<std::uint8_t> bytes;
  if (!read_more(handle.get(), kbmp_headers_bytes, bytes))
    return fail("Bit Map Info Header allocation failed.");
  tbyte_cursor cursor(bytes.data(), bytes.size());
  tbmp_layout layout;
  if (!parse_headers(cursor, bmp, layout)) return 0;
  if (!read_more(handle.get(), layout.total_bytes - kbmp_headers_bytes, bytes))
    return fail("Bit Map Image Bytes allocation failed.");
  // Headers that passed once pass again without a message; this reports a
  // short table or short pixel data.
  return parse_bmp(bytes.data(), bytes.size(), bmp);
}
