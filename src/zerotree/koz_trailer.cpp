/*
 * Stores the picture's size behind the symbols of a zerotree file and recognises it again. The two
 * readers collect the bytes differently, one by seeking to the end and back, the other by reading
 * on from the current position, but both leave the decision to parse_koz_trailer, which fills the
 * caller's trailer only when every check has passed.
 */
#include "zerotree/koz_trailer.h"

#include <cstring>

#include "image/mirror_extension.h"

namespace {

// Shifts fix the little-endian order whatever the host's own is; 300 is stored as 44, 1, 0, 0.
void put_le32(unsigned char* out, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<unsigned char>(value >> (8 * k));
}

std::int32_t get_le32(const unsigned char* in) {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value |= std::uint32_t(in[k]) << (8 * k);
  return static_cast<std::int32_t>(value);
}

}  // namespace

int write_koz_trailer(FILE* file, const tkoz_trailer& trailer) {
  unsigned char bytes[koz_trailer_size];
  std::memcpy(bytes, koz_trailer_tag, sizeof koz_trailer_tag);
  put_le32(bytes + 4, static_cast<std::uint32_t>(trailer.rows));
  put_le32(bytes + 8, static_cast<std::uint32_t>(trailer.cols));
  return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes ? 1 : 0;
}

bool parse_koz_trailer(const unsigned char* bytes, std::size_t size, int side, tkoz_trailer& trailer) {
  if (size != koz_trailer_size || std::memcmp(bytes, koz_trailer_tag, sizeof koz_trailer_tag) != 0)
    return false;
  const std::int32_t rows = get_le32(bytes + 4);
  const std::int32_t cols = get_le32(bytes + 8);
  if (rows < 1 || cols < 1 || rows > side || cols > side || (rows == side && cols == side)) return false;
  // A 100 × 60 picture fits side 128 alone: for side 256 the square enclosing 100 is still 128, so
  // the bytes are refused.
  if (enclosing_power_of_two(rows > cols ? rows : cols) != side) return false;
  trailer.rows = rows;
  trailer.cols = cols;
  return true;
}

bool peek_koz_trailer(FILE* file, int side, tkoz_trailer& trailer) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(file);
  bool found = false;
  // With fewer than 12 bytes left, the last 12 would reach back over bytes before the current
  // position.
  if (end - here >= koz_trailer_size && std::fseek(file, end - koz_trailer_size, SEEK_SET) == 0) {
    unsigned char bytes[koz_trailer_size];
    found = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes &&
            parse_koz_trailer(bytes, sizeof bytes, side, trailer);
  }
  std::fseek(file, here, SEEK_SET);
  return found;
}

bool read_koz_trailer(FILE* file, int side, tkoz_trailer& trailer) {
  // One byte more than a trailer: anything longer is not one.
  unsigned char bytes[koz_trailer_size + 1];
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  return parse_koz_trailer(bytes, got, side, trailer);
}
