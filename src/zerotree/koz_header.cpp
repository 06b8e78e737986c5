/*
 * Writes, reads and checks the fixed-size header at the start of a .koz file. Fields go through a
 * byte buffer at fixed offsets, low byte first, so the layout depends neither on struct padding
 * nor on the machine's byte order. The reader and the writer must use the same offsets and widths.
 */
#include "zerotree/koz_header.h"

#include <cstring>
#include <memory>

#include "messages/file_openers.h"
#include "messages/message_box.h"

namespace {

const char* const caption = "Zerotree Decoding";

void put_le(unsigned char* out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out[k] = static_cast<unsigned char>(value >> (8 * k));
}

std::uint32_t get_le(const unsigned char* in, int bytes) {
  std::uint32_t value = 0;
  // Widened before the shift: a byte of 128 or more shifted by 24 would not fit a signed int.
  for (int k = 0; k < bytes; ++k) value |= std::uint32_t(in[k]) << (8 * k);
  return value;
}

struct tfile_closer {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

// Gives 7 plus the whole part of log2(side), capped at koz_max_top_plane: side 512 gives 7 + 9 =
// 16 before the cap. The bound of 30 keeps the shifted 1 within an int.
int koz_max_top_plane_for(int side) {
  int log2_side = 0;
  while (log2_side < 30 && (1 << (log2_side + 1)) <= side) ++log2_side;
  const int top = 7 + log2_side;
  return top < koz_max_top_plane ? top : koz_max_top_plane;
}

int write_koz_header(FILE* file, const tkoz_header& header) {
  unsigned char bytes[koz_header_size];
  std::uint32_t lowpass_bits;
  // The float travels as its bit pattern, so the value read back is exactly the one written.
  std::memcpy(&lowpass_bits, &header.lowpass, sizeof lowpass_bits);
  put_le(bytes + 0, static_cast<std::uint16_t>(header.wavelet_type), 2);
  put_le(bytes + 2, static_cast<std::uint32_t>(header.rows), 4);
  put_le(bytes + 6, lowpass_bits, 4);
  // A top plane of -1 is stored as four bytes of 255, and the signed cast in read_koz_header turns
  // it back into -1.
  put_le(bytes + 10, static_cast<std::uint32_t>(header.top_plane), 4);
  put_le(bytes + 14, static_cast<std::uint32_t>(header.bit_plane_total), 4);
  return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes ? 1 : 0;
}

// Fills a local header and assigns it to the caller's only after the checks have passed, so on a 0
// return `header` is unchanged and the user has been told why.
int read_koz_header(FILE* file, const char* file_name, tkoz_header& header) {
  unsigned char bytes[koz_header_size];
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  if (got != sizeof bytes) {
    message_printf(1, caption, "%s is not a zerotree file: it holds %zu bytes, the header needs %d.",
                   file_name, got, koz_header_size);
    return 0;
  }
  tkoz_header read;
  read.wavelet_type = static_cast<std::int16_t>(get_le(bytes + 0, 2));
  read.rows = static_cast<std::int32_t>(get_le(bytes + 2, 4));
  const std::uint32_t lowpass_bits = get_le(bytes + 6, 4);
  std::memcpy(&read.lowpass, &lowpass_bits, sizeof read.lowpass);
  read.top_plane = static_cast<std::int32_t>(get_le(bytes + 10, 4));
  read.bit_plane_total = static_cast<std::int32_t>(get_le(bytes + 14, 4));

  if (read.rows < 1 || read.rows > koz_max_side) {
    message_printf(1, caption, "%s is not a zerotree file: Rows %d is outside 1 to %d.", file_name,
                   read.rows, koz_max_side);
    return 0;
  }
  // A power of two shares no bit with the number below it: 512 & 511 is 0, while 384 & 383 is 256.
  // Zero would pass too, which is why the range test comes first.
  if ((read.rows & (read.rows - 1)) != 0) {
    // The quadtree of the scans tiles only a power-of-two side, and the
    // inverse transform undoes the forward one only there: such a file
    // (which our encoder never writes) could only give a wrong picture.
    message_printf(1, caption, "%s cannot be decoded: Rows %d is not a power of two.", file_name, read.rows);
    return 0;
  }
  const int most = koz_max_top_plane_for(read.rows);
  if (read.top_plane > most) {
    // The user sees planes counted from 1, and the sum is made in long long because a top plane
    // read from the file may be the largest 32-bit value.
    message_printf(1, caption, "%s is not a zerotree file: Max Bit Plane %lld is above %d.", file_name,
                   static_cast<long long>(read.top_plane) + 1, most + 1);
    return 0;
  }
  header = read;
  return 1;
}

int report_koz_header(const tkoz_header& header) {
  return message_printf(2, caption,
                        "Wavelet Type: %d\r\nRows: %d\r\nLowpass Value: %8.4f\r\nMax Bit Plane: %d\r\n"
                        "Bit Plane Total: %d\r\n",
                        header.wavelet_type, header.rows, header.lowpass, header.top_plane + 1,
                        header.bit_plane_total);
}

int zerotree_file_info(const char* file_name) {
  FILE* raw = nullptr;
  if (!open_input_binary_stream(&raw, file_name)) return 0;
  // Owns the stream from here on, so it is closed on the refusal as well as after the report.
  std::unique_ptr<FILE, tfile_closer> file(raw);
  tkoz_header header;
  if (!read_koz_header(file.get(), file_name, header)) return 0;
  report_koz_header(header);
  return 1;
}
