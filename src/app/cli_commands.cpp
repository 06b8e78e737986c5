/*
 * Runs one command on one input and output. run_kor_job looks the command up in a table of
 * functions; each reads its input, has the image or zerotree code do the work and, once that has
 * gone well, fills in the result: summary is the text of a single run, cells the figures for a
 * batch's table row. A function returns 0 for failure, and exceptions are turned into the same
 * failure. run_kor_command adds the printed summary and the exit code, while a batch worker calls
 * run_kor_job directly.
 */
#include "app/cli_commands.h"

#include <exception>
#include <new>

#include "app/cli_compare.h"
#include "app/cli_files.h"
#include "app/cli_messages.h"
#include "app/cli_pictures.h"
#include "app/cli_rd.h"
#include "app/cli_zerotree.h"
#include "image/bmp_info.h"
#include "image/bmp_writer.h"
#include "image/picture_reader.h"
#include "image/timage.h"
#include "wavelet/compression_pipeline.h"
#include "wavelet/wavelet_settings.h"
#include "zerotree/koz_header.h"

namespace {

// One percentage from the request sets both the compression and the threshold field; the other
// settings keep their defaults.
twavelet_settings settings_of(const tkor_request& request) {
  twavelet_settings settings;
  settings.wavelet_type = static_cast<short>(request.wavelet_type);
  set_wavelet_name(settings, request.wavelet_type);
  settings.compression_percent = request.percent;
  settings.threshold_percent = request.percent;
  return settings;
}

std::string output_name(const std::string& output) {
  return output == "-" ? std::string("standard output") : output;
}

std::string files_lines(const tkor_request& request) {
  return "Input: " + request.input + "\nOutput: " + output_name(request.output) + "\n";
}

// bytes, bits per pixel and ratio of a file of `bytes` for rows × cols pixels.
std::string rate_lines(long long bytes, int rows, int cols) {
  // Widened before the multiplication, since 65536 × 65536 does not fit an int. At one byte a
  // pixel this is also the size of the raw gray image: 512 × 512 pixels in 32768 bytes are 262144
  // / 32768 = 8 to 1, or 1 bit per pixel.
  const long long pixels = static_cast<long long>(rows) * cols;
  return formatted("File size: %lld bytes\n", bytes) +
         "Bits per pixel: " + bits_per_pixel_text(bytes, pixels) + "\n" +
         "Compression ratio: " + ratio_text(bytes, pixels) +
         formatted(" (against %lld bytes of 8-bit gray)\n", pixels);
}

int gray_command(const tkor_request& request, tjob_result& result) {
  tcli_messages& messages = *cli_messages();
  timage image;
  if (!read_input_picture(request.input, image) || !write_bmp_output(request.output, image))
    return 0;
  // Read after the output is written and used as it stands, with no starting time subtracted,
  // unlike in tmap_command.
  const double ms = messages.ms_now();
  result.summary = files_lines(request) + "Image: " + size_text(image.rows, image.cols) + "\n" +
                   "Time: " + ms_text(ms) + "\n";
  result.cells = {size_text(image.rows, image.cols), ms_text(ms)};
  return 1;
}

std::string kept_line(float percent, int rows, int cols) {
  return "Kept coefficients: " +
         kept_text(kept_coefficients(percent, rows, cols),
                   static_cast<unsigned long long>(rows) * cols) +
         "\n";
}

// The output is the picture rebuilt by the inverse transform, written as a BMP, so its file size
// says nothing about the compression and no rate is given.
int compress_command(const tkor_request& request, tjob_result& result) {
  timage source;
  timage rebuilt;
  tcompression_times times;
  if (!read_pipeline_picture(request.input, source) ||
      !get_wavelet_compressed_image(source, settings_of(request), rebuilt, &times) ||
      !write_bmp_output(request.output, rebuilt))
    return 0;
  // The sum of the three stages only; reading the input and writing the output are left out.
  const double total = times.transform_ms + times.decimation_ms + times.inverse_ms;
  result.summary = files_lines(request) + "Image: " + size_text(source.rows, source.cols) + "\n" +
                   "Wavelet: " + wavelet_display_name(request.wavelet_type) + "\n" +
                   kept_line(request.percent, source.rows, source.cols) +
                   "Times: transform " + ms_text(times.transform_ms) + ", decimation " +
                   ms_text(times.decimation_ms) + ", inverse " + ms_text(times.inverse_ms) +
                   ", total " + ms_text(total) + "\n";
  // The batch table pairs cells with the headings of batch_columns by position, so a change in
  // their order or number here needs the same change there. A percentage of 12.5 appears as "12.50
  // %".
  result.cells = {size_text(source.rows, source.cols),
                  formatted("%.2f %%", static_cast<double>(request.percent)), ms_text(total)};
  return 1;
}

int tmap_command(const tkor_request& request, tjob_result& result) {
  tcli_messages& messages = *cli_messages();
  timage source;
  timage map;
  if (!read_pipeline_picture(request.input, source)) return 0;
  // The clock is read around the transform alone, so the time excludes reading the source and
  // writing the map.
  const double begin = messages.ms_now();
  if (!show_wavelet_transform(source, settings_of(request), map)) return 0;
  const double ms = messages.ms_now() - begin;
  if (!write_bmp_output(request.output, map)) return 0;
  result.summary = files_lines(request) + "Image: " + size_text(source.rows, source.cols) + "\n" +
                   "Wavelet: " + wavelet_display_name(request.wavelet_type) + "\n" +
                   kept_line(request.percent, source.rows, source.cols) +
                   "Time: " + ms_text(ms) + "\n";
  result.cells = {size_text(source.rows, source.cols),
                  formatted("%.2f %%", static_cast<double>(request.percent)), ms_text(ms)};
  return 1;
}

// Nothing is written here: encode_zerotree_file gets the whole request, paths included, and hands
// back the figures for the report.
int encode_command(const tkor_request& request, tjob_result& result) {
  timage source;
  tencoded_figures figures;
  if (!read_pipeline_picture(request.input, source) ||
      !encode_zerotree_file(source, request, figures))
    return 0;
  // Widened before multiplying, as in rate_lines; the signed copy further down serves the text
  // functions that take a long long.
  const unsigned long long total = static_cast<unsigned long long>(figures.rows) * figures.cols;
  result.summary =
      files_lines(request) + "Image: " + size_text(figures.rows, figures.cols) + "\n" +
      "Wavelet: " + wavelet_display_name(request.wavelet_type) + "\n" +
      "Kept coefficients: " + kept_text(figures.kept, total) + "\n" +
      rate_lines(figures.bytes, figures.rows, figures.cols) +
      formatted("Bit planes coded: %d of %d\n", figures.planes_coded, figures.planes_available) +
      "Times: transform " + ms_text(figures.transform_ms) + ", decimation " +
      ms_text(figures.decimation_ms) + ", coding " + ms_text(figures.coding_ms) + ", total " +
      ms_text(figures.total_ms) + "\n";
  if (!request.map_path.empty()) result.summary += "Map picture: " + output_name(request.map_path) + "\n";
  const long long pixels = static_cast<long long>(total);
  result.cells = {size_text(figures.rows, figures.cols), formatted("%lld", figures.bytes),
                  bits_per_pixel_text(figures.bytes, pixels), ratio_text(figures.bytes, pixels),
                  formatted("%d of %d", figures.planes_coded, figures.planes_available),
                  ms_text(figures.total_ms)};
  return 1;
}

int decode_command(const tkor_request& request, tjob_result& result) {
  timage decoded;
  tdecoded_figures figures;
  // A null prefix means that no picture of the single passes was asked for.
  const std::string* prefix =
      request.every_pass_prefix.empty() ? nullptr : &request.every_pass_prefix;
  // The output is refused (an input, a folder) before anything is decoded.
  toutput_file output(request.output);
  // The header comes first, so an input with an unreadable header fails before the output is
  // opened. Its fields also supply most of the report below.
  if (!read_zerotree_header(request.input, figures.header) || !output.open()) return 0;
  const int decoded_all = decode_zerotree_file(request.input, decoded, prefix, &figures);
  // A file whose data ran out early still gives the image of its complete passes.
  if (decoded.rows == 0) return 0;
  const std::vector<std::uint8_t> bytes = encode_gray_bmp(decoded);
  if (bytes.empty()) {
    say_error(request.output, "the image is too large for a BMP file; nothing written");
    return 0;
  }
  // commit is reached only after a complete write, so every earlier return leaves the output
  // uncommitted.
  if (!output.write(bytes) || !output.commit()) return 0;
  const tkoz_header& header = figures.header;
  // A zerotree image is square, so the header's rows serve as both sides. Planes are numbered from
  // 0, hence the + 1 in the count: a top plane of 11 means 12 planes.
  result.summary = files_lines(request) + "Image: " + size_text(header.rows, header.rows) + "\n" +
                   "Wavelet: " + wavelet_display_name(header.wavelet_type) + "\n" +
                   rate_lines(figures.bytes, header.rows, header.rows) +
                   formatted("Bit planes coded: %d of %d\n", header.bit_plane_total,
                             header.top_plane + 1) +
                   formatted("Bit planes read: %d\n", figures.planes_read) +
                   "Time: " + ms_text(figures.ms) + "\n";
  const long long pixels = static_cast<long long>(header.rows) * header.rows;
  result.cells = {size_text(header.rows, header.rows), formatted("%lld", figures.bytes),
                  bits_per_pixel_text(figures.bytes, pixels),
                  formatted("%d of %d", figures.planes_read, header.bit_plane_total),
                  ms_text(figures.ms)};
  return decoded_all;
}

// The report itself is the result.
int info_command(const tkor_request& request, tjob_result& result) {
  tcli_messages& messages = *cli_messages();
  // The name alone decides between the two kinds of file; a zerotree file has only its header
  // read, not its passes.
  if (is_zerotree_name(request.input)) {
    tkoz_header header;
    if (!read_zerotree_header(request.input, header)) return 0;
    report_koz_header(header);
  } else {
    const char* name = request.input.c_str();
    tbmp_file bmp;
    if (!check_input_file(request.input) || !read_picture_file(name, bmp)) return 0;
    if (!show_picture_info(name, bmp)) return 0;
  }
  // The functions above leave their text in the messages' reports, which are joined here, each
  // ending in a newline so that two never share a line. No cells are filled.
  for (const auto& box : messages.reports()) {
    result.summary += box.text;
    if (!box.text.empty() && box.text.back() != '\n') result.summary += '\n';
  }
  return 1;
}

// Pairs a command with its function, which returns 0 for failure.
struct tcommand_runner {
  tkor_command command;
  int (*run)(const tkor_request&, tjob_result&);
};

// A new command needs a row here: without one the loop in run_kor_job finds nothing to run and
// result.ok stays 0.
constexpr tcommand_runner runners[] = {
    {tkor_command::gray, gray_command},       {tkor_command::compress, compress_command},
    {tkor_command::tmap, tmap_command},       {tkor_command::encode, encode_command},
    {tkor_command::decode, decode_command},   {tkor_command::compare, compare_command},
    {tkor_command::info, info_command},       {tkor_command::rd, rd_command},
};

}  // namespace

void run_kor_job(const tkor_request& request, tjob_result& result) {
  // The pointer is used unchecked, so the answerer has to exist before any job runs.
  tcli_messages& messages = *cli_messages();
  messages.start(request.input);
  // Set before the try, so that a job counts as failed until its function has returned a nonzero
  // value.
  result.ok = 0;
  try {
    // Any nonzero return becomes exactly 1.
    for (const auto& runner : runners)
      if (runner.command == request.command) result.ok = runner.run(request, result) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    say_error(request.input, "not enough memory for this operation");
    result.ok = 0;
  } catch (const std::exception& error) {
    // The handler for bad_alloc has to stand before this one: it derives from std::exception and
    // would otherwise be caught here, with a less helpful text.
    say_error(request.input, error.what());
    result.ok = 0;
  }
}

int run_kor_command(const tkor_request& request) {
  tjob_result result;
  run_kor_job(request, result);
  // Said after a failure too: a decode whose data ended early has a full summary to show, while
  // most failures return before filling it and leave it empty.
  say_summary(result.summary);
  return result.ok ? 0 : 1;
}
