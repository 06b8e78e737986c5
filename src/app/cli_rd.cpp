/*
 * Turns one picture into the text of a rate-distortion report. The picture is read, a scratch file
 * is opened to hold its zerotree file, rate_distortion_table fills one row per bit plane, and the
 * rows become text in result.summary; nothing is printed here. The CSV form is the bare table,
 * while the other form puts the picture and its settings before the table and the times after it.
 */
#include "app/cli_rd.h"

#include "app/cli_files.h"
#include "app/cli_messages.h"
#include "app/cli_pictures.h"
#include "image/timage.h"
#include "wavelet/twavelet.h"
#include "zerotree/rate_distortion.h"

namespace {

std::string table_of(const std::vector<trate_row>& rows, bool csv) {
  std::string text = csv ? "plane,bytes,bpp,psnr_db,mse\n"
                         : formatted("%5s %10s %9s %11s %12s\n", "plane", "bytes", "bpp", "PSNR (dB)", "MSE");
  for (const auto& row : rows) {
    // Both formats take the same five arguments in the same order, so a column added or moved in
    // one must also change in the other and in both headings above.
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

  tzerotree_encoder_settings settings;
  settings.wavelet_type = static_cast<short>(request.wavelet_type);
  settings.compression_percent = request.percent;
  trate_distortion table;
  if (!rate_distortion_table(source, settings, request.max_planes, scratch.path().c_str(), table)) return 0;
  const std::vector<trate_row>& rows = table.rows;
  // The cast comes before the product so that it is computed in 64 bits: 50000 x 50000 is
  // 2,500,000,000, more than a 32-bit int holds.
  const long long pixels = static_cast<long long>(source.rows) * source.cols;

  if (request.csv) {
    result.summary = table_of(rows, true);
  } else {
    const unsigned long long total = static_cast<unsigned long long>(pixels);
    // A percent of 0 means no decimation, so the whole picture counts as kept.
    const unsigned long long kept = settings.compression_percent > 0.0f
                                        ? kept_coefficients(request.percent, source.rows, source.cols)
                                        : total;
    result.summary = "Rate-distortion: " + request.input + "\n" +
                     "Image: " + size_text(source.rows, source.cols) + "\n" +
                     "Wavelet: " + wavelet_display_name(request.wavelet_type) + "\n" +
                     "Kept coefficients: " + kept_text(kept, total) + "\n" +
                     formatted("Bit planes coded: %d of %d\n", table.planes_coded, table.planes_available) +
                     table_of(rows, false) + "Times: encoding " + ms_text(table.encoding_ms) +
                     ", decoding " + ms_text(table.decoding_ms) + "\n";
  }
  return 1;
}
