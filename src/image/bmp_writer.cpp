/*
 * Builds a BMP byte by byte in memory, header fields first, then any colour table, then the pixel
 * rows, so nothing depends on struct layout or host byte order. The gray and the colour encoder
 * share the little-endian put helpers and signal an image they cannot encode with an empty vector.
 * Writing a gray file checks the image and encodes it before opening the output, so a rejected
 * image leaves an existing file untouched.
 */
#include "image/bmp_writer.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "messages/file_openers.h"
#include "messages/message_box.h"
#include "image/bmp_file.h"
#include "image/gray_ramp.h"

namespace {

constexpr const char* kcaption = "Write BMP";
constexpr std::uint32_t kpixel_offset =
    kbmp_file_header_bytes + kbmp_info_header_bytes + kgray_ramp_entries * kbmp_colour_bytes;

// Low byte first, as BMP requires: 0x1234 goes out as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Image size and file size, or false when they do not fit the 32-bit fields.
bool gray_bmp_sizes(const timage& image, std::uint32_t& image_size, std::uint32_t& file_size) {
  const std::uint64_t row = bmp_row_bytes(8, static_cast<std::uint64_t>(image.cols));
  const std::uint64_t pixels = row * static_cast<std::uint64_t>(image.rows);
  // Both factors fit in 32 bits, so the 64-bit product cannot wrap. Taking the offset from the
  // limit, rather than adding it to pixels, keeps the file_size sum below within 32 bits.
  if (pixels > UINT32_MAX - kpixel_offset) return false;
  image_size = static_cast<std::uint32_t>(pixels);
  file_size = image_size + kpixel_offset;
  return true;
}

}  // namespace

std::vector<std::uint8_t> encode_gray_bmp(const timage& image) {
  std::vector<std::uint8_t> out;
  std::uint32_t image_size = 0;
  std::uint32_t file_size = 0;
  // The sign tests come first because gray_bmp_sizes casts to unsigned, where a negative dimension
  // would turn into a huge one.
  if (image.rows <= 0 || image.cols <= 0 || !gray_bmp_sizes(image, image_size, file_size))
    return out;
  out.reserve(file_size);
  put16(out, kbmp_file_type);
  put32(out, file_size);
  put32(out, 0);  // reserved words
  put32(out, kpixel_offset);
  put32(out, kbmp_info_header_bytes);
  put32(out, static_cast<std::uint32_t>(image.cols));
  put32(out, static_cast<std::uint32_t>(image.rows));
  put16(out, 1);  // planes
  put16(out, 8);
  put32(out, 0);  // uncompressed
  put32(out, image_size);
  put32(out, 0);  // resolution unknown
  put32(out, 0);
  put32(out, kgray_ramp_entries);
  put32(out, 0);  // all colours important
  for (const tbmp_colour& c : gray_ramp_table()) {
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(c.reserved);
  }
  // Five columns take an 8-byte row, hence 3 padding bytes; four columns need none.
  const std::size_t padding = bmp_row_bytes(8, image.cols) - image.cols;
  for (int i = image.rows; i >= 1; --i) {  // bottom row first
    // Rows and columns of the pixels count from 1, so the copy starts at + 1 and the loop ends at
    // row 1.
    out.insert(out.end(), image.pixels[i] + 1, image.pixels[i] + 1 + image.cols);
    out.insert(out.end(), padding, 0);
  }
  return out;
}

std::vector<std::uint8_t> encode_rgb_bmp(const trgb_picture& picture) {
  std::vector<std::uint8_t> out;
  if (picture.empty()) return out;
  constexpr std::uint32_t offset = kbmp_file_header_bytes + kbmp_info_header_bytes;
  const std::uint64_t row = bmp_row_bytes(24, static_cast<std::uint64_t>(picture.width));
  const std::uint64_t pixels = row * static_cast<std::uint64_t>(picture.height);
  if (pixels > UINT32_MAX - offset) return out;
  const auto image_size = static_cast<std::uint32_t>(pixels);
  out.reserve(image_size + offset);
  put16(out, kbmp_file_type);
  put32(out, image_size + offset);
  put32(out, 0);  // reserved words
  put32(out, offset);
  put32(out, kbmp_info_header_bytes);
  put32(out, static_cast<std::uint32_t>(picture.width));
  put32(out, static_cast<std::uint32_t>(picture.height));
  put16(out, 1);  // planes
  put16(out, 24);
  put32(out, 0);  // uncompressed
  put32(out, image_size);
  put32(out, 0);  // resolution unknown
  put32(out, 0);
  put32(out, 0);  // no colour table
  put32(out, 0);
  // Three pixels are 9 bytes in a 12-byte row, leaving 3 of padding.
  const std::size_t padding = row - 3 * static_cast<std::uint64_t>(picture.width);
  for (int y = picture.height - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.at(x, y);
      // The picture holds red first, the file wants blue first.
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
    out.insert(out.end(), padding, 0);
  }
  return out;
}

int write_gray_bmp(const char* path, const timage& image) {
  if (image.rows <= 0 || image.cols <= 0) {
    message_puts(4, kcaption, "The image is empty: nothing to write.");
    return 0;
  }
  std::uint32_t image_size = 0;
  std::uint32_t file_size = 0;
  // Tested here as well as in the encoder, whose empty result would not tell what to report.
  if (!gray_bmp_sizes(image, image_size, file_size)) {
    message_printf(4, kcaption, "Image %d x %d too large for a BMP file", image.cols, image.rows);
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encode_gray_bmp(image);
  } catch (const std::bad_alloc&) {
    message_puts(4, kcaption, "Not enough memory for the BMP file.");
    return 0;
  }
  FILE* raw = nullptr;
  if (!open_output_binary_stream(&raw, path)) return 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
  // fclose flushes what stdio still buffers, so a full disk may show only here. It runs even after
  // a short write, so the stream is released before the file is removed.
  const bool closed = std::fclose(raw) == 0;
  if (!written || !closed) {
    // A cut-short BMP would read as a damaged picture later; leave none. Only
    // a plain file is ours to remove (never a device such as /dev/full).
    struct stat info {};
    if (::stat(path, &info) == 0 && S_ISREG(info.st_mode)) std::remove(path);
    message_printf(4, kcaption, "Problem writing file %s.", path);
    return 0;
  }
  return 1;
}
