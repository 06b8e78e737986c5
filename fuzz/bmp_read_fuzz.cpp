// Feeds arbitrary bytes to the BMP reader, both from memory and through a
// file, and checks what an accepted file yields: a gray image of its size, and
// a gray-ramp rewrite of that image that reads back to the same levels.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "image/bmp_gray_image.h"
#include "image/bmp_reader.h"
#include "image/bmp_writer.h"
#include "image/gray_ramp.h"
#include "platform/silent_answerer.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void check_accepted(const tbmp_file& bmp) {
  const auto& h = bmp.header;
  check(h.width > 0 && h.height > 0 && h.header_size == 40 && h.compression == 0);
  check(h.bit_count == 1 || h.bit_count == 4 || h.bit_count == 8);
  check(bmp.colour_table.size() == h.colours_used && h.colours_used >= 1 &&
        h.colours_used <= (1u << h.bit_count));
  check(bmp.pixel_data.size() == h.image_size &&
        h.image_size >= bmp_row_bytes(h.bit_count, h.width) * std::uint64_t(h.height));

  timage gray;
  check(bmp_to_gray_image(bmp, gray) == 1 && gray.rows == h.height && gray.cols == h.width);
  timage levels;
  check(bmp_to_level_image(bmp, levels) == 1);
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
  }
  close(fd);
  return 0;
}
