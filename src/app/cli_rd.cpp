#include "app/cli_rd.h"

#include "app/cli_messages.h"
#include "app/cli_compare.h"
#include "app/cli_files.h"
#include "app/cli_pictures.h"
#include "app/cli_zerotree.h"
#include "compare/difference_image.h"
#include "image/timage.h"
#include "wavelet/twavelet.h"
#include "zerotree/koz_header.h"
#include "zerotree/tzerotree.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"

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

namespace {

std::string table_of(const std::vector<trate_row>& rows, bool csv) {
  std::string text = csv ? "plane,bytes,bpp,psnr_db,mse\n"
                         : formatted("%5s %10s %9s %11s %12s\n", "plane", "bytes", "bpp", "PSNR (dB)", "MSE");
  for (const auto& row : rows) {
    const char* format = csv ? "%d,%lld,%.4f,%.4f,%.4f\n" : "%5d %10lld %9.4f %11.4f %12.4f\n";
    text += formatted(format, row.plane, row.bytes, row.bpp, static_cast<double>(row.psnr), row.mse);
  }
  return text;
}

}  // namespace

int rd_command(const tkor_request& request, tjob_result& result) {
  tcli_messages& messages = *cli_messages();
  timage source;
  if (!read_pipeline_picture(request.input, source)) return 0;
  tscratch_file scratch;
  if (!scratch.open()) return 0;
  messages.show_name_as(scratch.path(), request.input + " (its zerotree file)");

  // The encoding, counting each pass's symbols as the pass is shown.
  tzerotree_encoder_settings settings;
  settings.wavelet_type = static_cast<short>(request.wavelet_type);
  settings.compression_percent = request.percent;
  settings.show_bit_planes = 1;
  tzerotree_encoder_state state;
  std::vector<long long> symbols_before;  // symbols of passes 1 … p
  long long symbols = 0;
  tzerotree_encoder_hooks hooks;
  const int cap = request.max_planes;
  hooks.max_bit_plane = [cap] { return cap; };
  hooks.show = [&](const timage&, int, int) {
    symbols += symbols_of_pass(*state.zerotree_map);
    symbols_before.push_back(symbols);
  };
  timage map_picture;
  const double begin = messages.ms_now();
  if (!zerotree_encoding(source, settings, scratch.path().c_str(), map_picture, state, hooks))
    return 0;
  const double encoded = messages.ms_now();

  // The progressive decoding: the figures of each rebuilt image.
  std::vector<trate_row> rows;
  const long long pixels = static_cast<long long>(source.rows) * source.cols;
  bool compared = true;
  tzerotree_display show = [&](const timage& image, int plane, int) {
    if (plane < 1 || plane > static_cast<int>(symbols_before.size())) return;
    trate_row row;
    row.plane = plane;
    row.bytes = koz_header_size + (symbols_before[plane - 1] + 3) / 4;
    row.bpp = 8.0 * static_cast<double>(row.bytes) / static_cast<double>(pixels);
    if (!make_difference_image(&source, &image, &row.psnr)) {
      compared = false;
      return;
    }
    row.mse = difference_figures(source, image).mse;
    rows.push_back(row);
  };
  timage decoded;
  tzerotree_decoder_state decoder;
  if (!zerotree_decode_file(scratch.path().c_str(), 1, decoded, decoder, show) || !compared ||
      decoder.data_ended_in_pass != 0) {
    say_error(request.input, "its zerotree file did not decode; no table made");
    return 0;
  }
  const double decoded_at = messages.ms_now();
  tkoz_header header;
  if (!read_zerotree_header(scratch.path(), header)) return 0;
  const int available = header.top_plane + 1;

  if (request.csv) {
    result.summary = table_of(rows, true);
  } else {
    const unsigned long long total = static_cast<unsigned long long>(pixels);
    const unsigned long long kept = settings.compression_percent > 0.0f
                                        ? kept_coefficients(request.percent, source.rows, source.cols)
                                        : total;
    result.summary = "Rate-distortion: " + request.input + "\n" +
                     "Image: " + size_text(source.rows, source.cols) + "\n" +
                     "Wavelet: " + wavelet_display_name(request.wavelet_type) + "\n" +
                     "Kept coefficients: " + kept_text(kept, total) + "\n" +
                     formatted("Bit planes coded: %d of %d\n", state.bit_plane, available) +
                     table_of(rows, false) + "Times: encoding " + ms_text(encoded - begin) +
                     ", decoding " + ms_text(decoded_at - encoded) + "\n";
  }
  return 1;
}
