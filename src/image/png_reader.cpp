// PNG reader, through libpng. Accepts every colour type and bit depth the
// format defines, interlaced or not: palette, gray and gray + alpha images
// become 8-bit palette pictures (gray ones with the gray-ramp table, indices
// of 1, 2 and 4 bits widened to a byte, 16-bit gray scaled to 8 bits), RGB
// and RGB + alpha images 32-bit pictures (blue, green, red, 0), 16-bit
// channels scaled to 8 bits with rounding. Transparency and gamma are
// ignored: the colours are taken as stored.
// Rejects, with libpng's own reason, anything libpng refuses (bad
// signature, CRC errors in critical chunks, damaged or cut-short image data),
// and before allocating for it a picture wider or taller than kmax_png_side,
// with more than kmax_png_pixels pixels, or whose raw rows are more than
// deflate can have packed into the file (kmax_deflate_ratio times its size).

#include "image/png_reader.h"

#include <png.h>

#include <algorithm>
#include <cinttypes>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "messages/file_openers.h"
#include "messages/message_box.h"
#include "image/file_bytes.h"
#include "image/gray_ramp.h"

namespace {

constexpr const char* kcaption = "Read PNG";
constexpr std::uint32_t kmax_png_side = 1000000;
constexpr std::uint64_t kmax_png_pixels = std::uint64_t{1} << 26;  // 8192 x 8192
// Deflate packs at most 258 bytes into a two-bit code: about 1032 to 1.
constexpr std::uint64_t kmax_deflate_ratio = 1032;
// Ancillary chunks (text, ICC profiles) are read into buffers of at most
// this size, and at most this many of them are kept.
constexpr png_alloc_size_t kmax_png_chunk_bytes = png_alloc_size_t{1} << 22;
constexpr png_uint_32 kmax_png_chunks_cached = 128;

int fail(const char* text) {
  message_puts(4, kcaption, text);
  return 0;
}

// Everything the libpng callbacks and the two protected steps touch: plain
// data only, so that a longjmp out of libpng leaves nothing half-destroyed.
struct tpng_read {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
  char error[200] = {};
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  int interlace = 0;
  int channels = 0;
  png_colorp palette = nullptr;
  int palette_entries = 0;
  std::size_t row_bytes = 0;  // of a row after the transforms
};

void on_error(png_structp png, png_const_charp text) {
  auto* read = static_cast<tpng_read*>(png_get_error_ptr(png));
  std::snprintf(read->error, sizeof read->error, "%s", text ? text : "unknown error");
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, png_size_t count) {
  auto* read = static_cast<tpng_read*>(png_get_io_ptr(png));
  if (read->size - read->position < count) png_error(png, "the file ends inside the image data");
  std::memcpy(out, read->data + read->position, count);
  read->position += count;
}

// Reads the chunks up to the image data and sets the transforms. 1, or 0
// with read->error set.
int read_header(tpng_read* read) {
  if (setjmp(png_jmpbuf(read->png))) return 0;
  png_set_user_limits(read->png, kmax_png_side, kmax_png_side);
  png_set_chunk_malloc_max(read->png, kmax_png_chunk_bytes);
  png_set_chunk_cache_max(read->png, kmax_png_chunks_cached);
  png_set_read_fn(read->png, read, on_read);
  png_read_info(read->png, read->info);
  png_get_IHDR(read->png, read->info, &read->width, &read->height, &read->bit_depth, &read->colour_type,
               &read->interlace, nullptr, nullptr);
  read->channels = png_get_channels(read->png, read->info);
  if (read->colour_type == PNG_COLOR_TYPE_PALETTE &&
      !png_get_PLTE(read->png, read->info, &read->palette, &read->palette_entries))
    png_error(read->png, "a palette image without its palette");
  if (read->bit_depth == 16) png_set_scale_16(read->png);
  if (read->colour_type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(read->png);
  if (read->colour_type == PNG_COLOR_TYPE_GRAY || read->colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    if (read->bit_depth < 8) png_set_expand_gray_1_2_4_to_8(read->png);
  } else if (read->colour_type == PNG_COLOR_TYPE_PALETTE) {
    if (read->bit_depth < 8) png_set_packing(read->png);
  } else {
    png_set_bgr(read->png);
    png_set_filler(read->png, 0, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(read->png);
  png_read_update_info(read->png, read->info);
  read->row_bytes = png_get_rowbytes(read->png, read->info);
  return 1;
}

// Decodes every row (all passes of an interlaced image) into `rows`.
int read_rows(tpng_read* read, png_bytepp rows) {
  if (setjmp(png_jmpbuf(read->png))) return 0;
  png_read_image(read->png, rows);
  png_read_end(read->png, nullptr);
  return 1;
}

class tpng_structs {
 public:
  explicit tpng_structs(tpng_read& read) : read_(read) {
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, on_error, on_warning);
    if (read.png != nullptr) read.info = png_create_info_struct(read.png);
  }
  ~tpng_structs() {
    if (read_.png != nullptr) png_destroy_read_struct(&read_.png, read_.info ? &read_.info : nullptr, nullptr);
  }
  tpng_structs(const tpng_structs&) = delete;
  tpng_structs& operator=(const tpng_structs&) = delete;

 private:
  tpng_read& read_;
};

int damaged(const tpng_read& read) {
  message_printf(4, kcaption, "PNG image damaged: %s", read.error);
  return 0;
}

}  // namespace

bool is_png_signature(const std::uint8_t* data, std::size_t size) {
  return size >= kpng_signature_bytes && png_sig_cmp(data, 0, kpng_signature_bytes) == 0;
}

int parse_png(const std::uint8_t* data, std::size_t size, tbmp_file& bmp) {
  bmp = tbmp_file{};
  if (!is_png_signature(data, size)) return fail("Not a PNG image");
  tpng_read read;
  read.data = data;
  read.size = size;
  tpng_structs structs(read);
  if (read.png == nullptr || read.info == nullptr) return fail("PNG reader allocation failed.");
  if (!read_header(&read)) return damaged(read);

  bmp.stored.format = tpicture_format::png;
  bmp.stored.bit_count = static_cast<unsigned>(read.channels * read.bit_depth);
  bmp.stored.pixel_offset = read.position;
  const std::uint64_t pixels = std::uint64_t{read.width} * read.height;
  if (pixels > kmax_png_pixels) {
    message_printf(4, kcaption, "PNG image %" PRIu32 " x %" PRIu32 " too large (at most %" PRIu64 " pixels)",
                   read.width, read.height, kmax_png_pixels);
    return 0;
  }
  const std::uint64_t raw_row = (std::uint64_t{read.width} * read.channels * read.bit_depth + 7) / 8 + 1;
  if (raw_row * read.height > kmax_deflate_ratio * size) {
    message_printf(4, kcaption, "PNG image %" PRIu32 " x %" PRIu32 " cannot be packed into a file of %zu bytes",
                   read.width, read.height, size);
    return 0;
  }

  const bool true_colour = (read.colour_type & PNG_COLOR_MASK_COLOR) &&
                           read.colour_type != PNG_COLOR_TYPE_PALETTE;
  const unsigned bits = true_colour ? kbmp_true_colour_bits : 8;
  const std::uint64_t stride = bmp_row_bytes(bits, read.width);
  if (read.row_bytes > stride) {
    std::snprintf(read.error, sizeof read.error, "rows of %zu bytes after decoding", read.row_bytes);
    return damaged(read);
  }
  bmp.header.header_size = kbmp_info_header_bytes;
  bmp.header.width = static_cast<std::int32_t>(read.width);
  bmp.header.height = static_cast<std::int32_t>(read.height);
  bmp.header.planes = 1;
  bmp.header.bit_count = static_cast<std::uint16_t>(bits);
  bmp.header.image_size = static_cast<std::uint32_t>(stride * read.height);
  std::vector<png_bytep> rows;
  try {
    if (true_colour) {
      bmp.colour_table.clear();
    } else if (read.colour_type == PNG_COLOR_TYPE_PALETTE) {
      bmp.colour_table.resize(static_cast<std::size_t>(read.palette_entries));
      for (int i = 0; i < read.palette_entries; ++i)
        bmp.colour_table[i] = {read.palette[i].blue, read.palette[i].green, read.palette[i].red, 0};
    } else {
      bmp.colour_table = gray_ramp_table();
    }
    bmp.pixel_data.assign(bmp.header.image_size, 0);
    rows.resize(read.height);
  } catch (const std::bad_alloc&) {
    bmp.colour_table.clear();
    bmp.pixel_data.clear();
    return fail("PNG image allocation failed.");
  }
  bmp.header.colours_used = static_cast<std::uint32_t>(bmp.colour_table.size());
  // Bottom-up, as the record holds its rows.
  for (png_uint_32 r = 0; r < read.height; ++r)
    rows[r] = bmp.pixel_data.data() + (read.height - 1 - r) * stride;
  if (!read_rows(&read, rows.data())) {
    bmp.colour_table.clear();
    bmp.pixel_data.clear();
    return damaged(read);
  }
  return 1;
}

int read_png_handle(int handle, std::vector<std::uint8_t>& bytes, tbmp_file& bmp) {
  bmp = tbmp_file{};
  // The whole file: its own size bounds the buffer, and the limits above
  // are measured against it.
  if (!read_more(handle, UINT64_MAX, bytes)) return fail("PNG image allocation failed.");
  return parse_png(bytes.data(), bytes.size(), bmp);
}

int read_png_file(const char* path, tbmp_file& bmp) {
  bmp = tbmp_file{};
  int raw_handle = -1;
  if (!open_input_binary_file(path, &raw_handle)) return 0;
  tfile_handle handle(raw_handle);
  std::vector<std::uint8_t> bytes;
  return read_png_handle(handle.get(), bytes, bmp);
}
