/*
 * Encodes a picture once to a scratch file, decodes that file progressively and joins the two runs
 * into one row per bit plane. The encoder's show hook leaves a running symbol total in
 * symbols_through; the decoder's show callback looks that total up by plane and adds the
 * distortion of the image rebuilt so far. The encoding therefore has to finish first, and the
 * header is read back at the end for its top plane.
 */
#include "zerotree/rate_distortion.h"

#include <chrono>
#include <memory>

#include "image/image_distortion.h"
#include "image/mirror_extension.h"
#include "image/timage.h"
#include "messages/file_openers.h"
#include "messages/message_box.h"
#include "zerotree/koz_header.h"
#include "zerotree/koz_trailer.h"
#include "zerotree/tzerotree.h"
#include "zerotree/zerotree_decoding.h"

namespace {

constexpr const char* caption = "Rate-Distortion";

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct tfile_closer {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

long long symbols_of_pass(tzerotree& map) {
  long long symbols = 0;
  for (int i = 1; i <= map.rows; ++i)
    for (int j = 1; j <= map.cols; ++j) {
      if (i == 1 && j == 1) continue;
      const short value = map.values[i][j];
      if (value == POS || value == NEG || value == IZ || value == ZR) ++symbols;
    }
  return symbols;
}

long long zerotree_file_bytes(long long symbols, int rows, int cols) {
  const bool extended = rows != cols || !is_power_of_two(rows);
  // Rounding up counts a partly filled last byte: 5 symbols take 2 bytes, so a power-of-two square
  // gives 18 + 2 = 20 and an extended picture 32.
  return koz_header_size + (symbols + 3) / 4 + (extended ? koz_trailer_size : 0);
}

double bits_per_pixel(long long bytes, long long pixels) {
  return pixels <= 0 ? 0.0 : 8.0 * static_cast<double>(bytes) / static_cast<double>(pixels);
}

double compression_ratio(long long bytes, long long pixels) {
  return bytes <= 0 ? 0.0 : static_cast<double>(pixels) / static_cast<double>(bytes);
}

int rate_distortion_table(const timage& source, const tzerotree_encoder_settings& settings, int max_planes,
                          const char* scratch_file, trate_distortion& table) {
  table = trate_distortion{};
  // The encoding, counting each pass's symbols as the pass is shown.
  tzerotree_encoder_settings every_pass = settings;
  // The hook below has to run for each pass, or symbols_through would have gaps and its index
  // would no longer match the plane.
  every_pass.show_bit_planes = 1;
  tzerotree_encoder_state state;
  std::vector<long long> symbols_through;  // symbols of passes 1 … p
  long long symbols = 0;
  tzerotree_encoder_hooks hooks;
  hooks.max_bit_plane = [max_planes] { return max_planes; };
  hooks.show = [&](const timage&, int, int) {
    symbols += symbols_of_pass(*state.zerotree_map);
    symbols_through.push_back(symbols);
  };
  timage map_picture;
  const auto begin = std::chrono::steady_clock::now();
  if (!zerotree_encoding(source, every_pass, scratch_file, map_picture, state, hooks)) return 0;
  table.encoding_ms = ms_since(begin);
  table.planes_coded = state.bit_plane;

  // The progressive decoding: the figures of each rebuilt image.
  const auto decoding = std::chrono::steady_clock::now();
  // Widened before multiplying, so that a large picture does not overflow int.
  const long long pixels = static_cast<long long>(source.rows) * source.cols;
  bool same_size = true;
  tzerotree_display show = [&](const timage& image, int plane, int) {
    if (plane < 1 || plane > static_cast<int>(symbols_through.size())) return;
    if (image.rows != source.rows || image.cols != source.cols) {
      // The callback returns nothing that could stop the decoder, so the mismatch is remembered
      // and reported after the run.
      same_size = false;
      return;
    }
    trate_row row;
    row.plane = plane;
    // The entries are cumulative: passes of 10, 30 and 50 symbols leave 10, 40 and 90, so plane 2
    // is charged with 40 symbols, which is 28 bytes for a power-of-two square.
    row.bytes = zerotree_file_bytes(symbols_through[static_cast<std::size_t>(plane - 1)], source.rows, source.cols);
    row.bpp = bits_per_pixel(row.bytes, pixels);
    const timage_distortion distortion = image_distortion(source, image);
    row.psnr = distortion.psnr;
    row.mse = distortion.mse;
    table.rows.push_back(row);
  };
  timage decoded;
  tzerotree_decoder_state decoder;
  // A failed decoding or data that end early have been told by the decoder.
  if (!zerotree_decode_file(scratch_file, 1, decoded, decoder, show) || decoder.data_ended_in_pass != 0) {
    table.rows.clear();
    return 0;
  }
  if (!same_size) {
    message_printf(4, caption, "%s decoded to another size than its picture; no table made.", scratch_file);
    table.rows.clear();
    return 0;
  }
  table.decoding_ms = ms_since(decoding);

  FILE* raw = nullptr;
  if (!open_input_binary_stream(&raw, scratch_file)) return 0;
  std::unique_ptr<FILE, tfile_closer> file(raw);
  tkoz_header header;
  if (!read_koz_header(file.get(), scratch_file, header)) return 0;
  // Planes are numbered down to 0, so a top plane of 5 gives 6 passes, and the −1 of a file
  // without passes gives 0.
  table.planes_available = header.top_plane + 1;
  return 1;
}
