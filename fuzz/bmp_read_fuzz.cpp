// Feeds arbitrary bytes to the BMP reader, both from memory and through a
// file (by itself and through the picture reader), and checks what an
// accepted file yields — whatever its header kind, compression or depth: an
// uncompressed bottom-up record of 1, 4, 8 or 32 bits, a gray image of its
// size, and a gray-ramp rewrite of that image that reads back to the same
// levels. Seeds worth starting from: the hand-made variants of
// tests/image/bmp_variants_test.cpp and files from `convert` (RLE8, 124-byte
// headers, OS/2, 16-bit bit fields).

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "image/bmp_gray_image.h"
#include "image/bmp_reader.h"
#include "image/bmp_writer.h"
#include "image/gray_conversion.h"
#include "image/gray_ramp.h"
#include "image/picture_reader.h"
#include "image/png_reader.h"
#include "platform/silent_answerer.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void check_accepted(const tbmp_file& bmp) {
  const auto& h = bmp.header;
  check(h.width > 0 && h.height > 0 && h.header_size == 40 && h.compression == 0);
  const bool true_colour = h.bit_count == 32;
  check(h.bit_count == 1 || h.bit_count == 4 || h.bit_count == 8 || true_colour);
  check(bmp.colour_table.size() == h.colours_used &&
        (true_colour ? h.colours_used == 0 : h.colours_used >= 1 && h.colours_used <= (1u << h.bit_count)));
  check(bmp.pixel_data.size() == h.image_size &&
        h.image_size >= bmp_row_bytes(h.bit_count, h.width) * std::uint64_t(h.height));
  check(bmp.stored.header_size == 12 || bmp.stored.header_size >= 40);

  timage gray;
  check(bmp_to_gray_image(bmp, gray) == 1 && gray.rows == h.height && gray.cols == h.width);
  // Every pixel's colour is addressable; a true-colour one's gray is its own.
  const tbmp_colour corner = bmp_colour_at(bmp, h.height - 1, h.width - 1);
  if (true_colour) {
    const tgray_factors k = gray_factors(gray.gray_levels);
    check(gray.pixels[h.height][h.width] == gray_value(k, corner.red, corner.green, corner.blue));
  }
  timage levels;
  check(bmp_to_level_image(bmp, levels) == (true_colour ? 0 : 1));
  (void)has_gray_ramp(bmp);

  const std::vector<std::uint8_t> written = encode_gray_bmp(gray);
  tbmp_file again;
  check(parse_bmp(written.data(), written.size(), again) == 1 && has_gray_ramp(again));
  timage back;
  check(bmp_to_level_image(again, back) == 1 && back.rows == gray.rows && back.cols == gray.cols);
  for (int i = 1; i <= gray.rows; ++i)
    check(std::memcmp(gray.pixels[i] + 1, back.pixels[i] + 1, gray.cols) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tsilent_answerer silent;
  set_message_answerer(&silent);

  tbmp_file from_memory;
  const int parsed = parse_bmp(data, size, from_memory);
  if (parsed) check_accepted(from_memory);

  // The file road reads only what the headers declare; it must agree.
  const int fd = memfd_create("bmp", 0);
  if (fd < 0) return 0;
  if (size == 0 || write(fd, data, size) == static_cast<ssize_t>(size)) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    tbmp_file from_file;
    const int read = read_bmp_file(path.c_str(), from_file);
    check(read == parsed);
    if (read) check(from_file.pixel_data == from_memory.pixel_data);
    // A PNG signature aside, the picture reader takes the same road.
    tbmp_file from_picture;
    if (!is_png_signature(data, size)) {
      check(read_picture_file(path.c_str(), from_picture) == parsed);
      if (parsed) check(from_picture.pixel_data == from_memory.pixel_data);
    }
  }
  close(fd);
  return 0;
}
