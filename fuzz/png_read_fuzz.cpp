// Feeds arbitrary bytes to the PNG reader, from memory and through a file
// by the picture reader, and checks what an accepted file yields: a record
// of 8 bits with a table or 32 bits without, no larger than the limits let
// a file of this size claim, and a gray image of its size. Seeds worth
// starting from: files from `convert` in every colour type and depth,
// interlaced ones included (tests/image/picture_files_test.cpp).

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "image/bmp_gray_image.h"
#include "image/picture_reader.h"
#include "image/png_reader.h"
#include "platform/silent_answerer.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void check_accepted(const tbmp_file& bmp, std::size_t size) {
  const auto& h = bmp.header;
  check(bmp.stored.format == tpicture_format::png);
  check(h.width > 0 && h.height > 0 && h.compression == 0);
  check(h.bit_count == 8 || h.bit_count == 32);
  check(h.bit_count == 32 ? bmp.colour_table.empty()
                          : !bmp.colour_table.empty() && bmp.colour_table.size() <= 256);
  check(bmp.pixel_data.size() == h.image_size &&
        h.image_size == bmp_row_bytes(h.bit_count, h.width) * std::uint64_t(h.height));
  // Deflate packs about 1032 bytes into one; a row costs at least a filter
  // byte and one of pixels.
  check(std::uint64_t(h.height) * 2 <= 1032 * std::uint64_t(size));
  timage gray;
  check(bmp_to_gray_image(bmp, gray) == 1 && gray.rows == h.height && gray.cols == h.width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tsilent_answerer silent;
  set_message_answerer(&silent);

  tbmp_file from_memory;
  const int parsed = parse_png(data, size, from_memory);
  if (parsed) check_accepted(from_memory, size);
  if (!is_png_signature(data, size)) check(!parsed);

  const int fd = memfd_create("png", 0);
  if (fd < 0) return 0;
  if (size == 0 || write(fd, data, size) == static_cast<ssize_t>(size)) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (is_png_signature(data, size)) {
      tbmp_file from_file;
      check(read_picture_file(path.c_str(), from_file) == parsed);
      if (parsed) check(from_file.pixel_data == from_memory.pixel_data);
    }
  }
  close(fd);
  return 0;
}
