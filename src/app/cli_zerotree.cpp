/*
 * Runs the zerotree encoder and decoder for a command-line request and collects the figures of
 * each run. Encoding goes to a temporary file, whose header is read back before the outputs are
 * put in place. Decoding reads the header in a separate opening first, because the number of
 * passes decides the names of the progressive pictures, and those are checked before the decoder
 * starts. Both take their times from the object behind cli_messages(), which must exist before
 * they are called.
 */
#include "app/cli_zerotree.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/cli_figures.h"
#include "app/cli_files.h"
#include "app/cli_messages.h"
#include "messages/file_openers.h"
#include "image/bmp_writer.h"
#include "image/timage.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never leads to
// fclose.
struct tfile_closer {
  void operator()(FILE* file) const { std::fclose(file); }
};

// A failed stat gives 0 instead of an error, as the size is only a figure for the summary.
long long file_size(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

// A negative moment counts as a phase without a time and gives 0, not a negative duration.
double since(double moment, double begin) { return moment < 0.0 ? 0.0 : moment - begin; }

}  // namespace

int encode_zerotree_file(const timage& source, const tkor_request& request,
                         tencoded_figures& figures) {
  tcli_messages& messages = *cli_messages();
  // Both outputs are opened before the encoder runs, so a path that is refused costs no encoding
  // time. Every return before the commits at the end leaves them uncommitted.
  toutput_file koz(request.output);
  std::unique_ptr<toutput_file> map;
  if (!koz.open()) return 0;
  if (!request.map_path.empty()) {
    map = std::make_unique<toutput_file>(request.map_path);
    if (!map->open()) return 0;
  }

  tzerotree_encoder_settings settings;
  settings.wavelet_type = static_cast<short>(request.wavelet_type);
  settings.compression_percent = request.percent;
  settings.keep_map = map != nullptr;  // the map picture is read only to be written
  tzerotree_encoder_hooks hooks;
  const int cap = request.max_planes;
  hooks.max_bit_plane = [cap] { return cap; };
  timage map_picture;
  tzerotree_encoder_state state;
  const double begin = messages.ms_now();
  if (!zerotree_encoding(source, settings, koz.temp_path().c_str(), map_picture, state, hooks))
    return 0;
  const double end = messages.ms_now();

  tkoz_header header;
  {
    FILE* raw = std::fopen(koz.temp_path().c_str(), "rb");
    std::unique_ptr<FILE, tfile_closer> file(raw);
    if (raw == nullptr || !read_koz_header(raw, request.output.c_str(), header)) {
      say_error(request.output, "the written file cannot be read back");
      return 0;
    }
  }
  figures.rows = source.rows;
  figures.cols = source.cols;
  figures.bytes = koz.size();
  figures.planes_coded = state.bit_plane;
  // Planes are numbered from 0, so a top plane of 9 means 10 planes.
  figures.planes_available = header.top_plane + 1;
  figures.kept = settings.compression_percent > 0.0f
                     ? kept_coefficients(settings.compression_percent, source.rows, source.cols)
                     : static_cast<unsigned long long>(source.rows) * source.cols;
  // The encoder's own reports mark its phases.
  const double transformed = messages.moment_of("Transform complete.");
  const double decimated = messages.moment_of("Decimation complete.");
  figures.transform_ms = since(transformed, begin);
  figures.decimation_ms = decimated < 0.0 ? 0.0 : decimated - transformed;
  figures.total_ms = end - begin;
  // Coding is what the other two phases leave. With begin at 100, the two reports at 140 and 150
  // and end at 400, the transform took 40, decimation 10 and coding 300 - 40 - 10 = 250.
  figures.coding_ms = figures.total_ms - figures.transform_ms - figures.decimation_ms;

  if (map) {
    const std::vector<std::uint8_t> bytes = encode_gray_bmp(map_picture);
    if (bytes.empty()) {
      say_error(request.map_path, "the map picture is empty; nothing written");
      return 0;
    }
    if (!map->write(bytes)) return 0;
  }
  // The map first: it is the output that may be a device, and a failure
  // there should leave no zerotree file either.
  if (map && !map->commit()) return 0;
  return koz.commit();
}

// With a top plane of 7, a total of 5 gives 5 passes and a total of 12 gives 8, as only planes 7
// to 0 exist. A top plane of 0 or below still allows one pass.
int zerotree_passes(const tkoz_header& header) {
  if (header.bit_plane_total == 0) return 0;
  if (header.bit_plane_total < 0) return 1;
  const int allowed = header.top_plane <= 0 ? 1 : header.top_plane + 1;
  return header.bit_plane_total < allowed ? header.bit_plane_total : allowed;
}

// The padding makes the names sort in pass order: with a last pass of 12, pass 3 becomes
// PREFIX-03.bmp; with a last pass of 9 it is PREFIX-3.bmp.
std::string every_pass_name(const std::string& prefix, int pass, int last_pass) {
  int digits = 1;
  for (int rest = last_pass; rest >= 10; rest /= 10) ++digits;
  return prefix + formatted("-%0*d.bmp", digits, pass);
}

int decode_zerotree_file(const std::string& path, timage& decoded,
                         const std::string* every_pass_prefix, tdecoded_figures* figures) {
  tkoz_header header;
  if (!read_zerotree_header(path, header)) return 0;
  const int last_pass = zerotree_passes(header);
  if (every_pass_prefix != nullptr) {
    // A file without passes checks the single name PREFIX-0.bmp; otherwise the numbers run from 1
    // to last_pass.
    for (int pass = last_pass == 0 ? 0 : 1; pass <= last_pass; ++pass)
      if (!check_output_path(every_pass_name(*every_pass_prefix, pass, last_pass))) return 0;
  }

  tzerotree_decoder_state state;
  state.keep_map = false;  // the command writes images only
  tzerotree_display show;
  bool every_pass_written = true;
  if (every_pass_prefix != nullptr) {
    // The names use the same last_pass as the check above; another value could change the padding
    // and write to names that were never checked. The lambda holds references to locals, so it
    // must not outlive this call.
    show = [&](const timage& image, int bit_plane, int) {
      // After a failed write the remaining passes are still decoded: the
      // final image is worth having.
      if (every_pass_written &&
          !write_bmp_output(every_pass_name(*every_pass_prefix, bit_plane, last_pass), image))
        every_pass_written = false;
    };
  }
  tcli_messages& messages = *cli_messages();
  const double begin = messages.ms_now();
  const int progressive = every_pass_prefix != nullptr ? 1 : 0;
  if (!zerotree_decode_file(path.c_str(), progressive, decoded, state, show)) return 0;
  if (figures != nullptr) {
    figures->header = header;
    figures->bytes = file_size(path);
    figures->planes_read = state.bit_plane;
    // The time is read only after a successful decoding, and it includes writing the progressive
    // pictures, since `show` runs inside the decoder.
    figures->ms = messages.ms_now() - begin;
  }
  // Data that ran out early has been reported; the image of the complete
  // passes stays in `decoded`, but the run did not do what it was asked.
  return every_pass_written && state.data_ended_in_pass == 0 ? 1 : 0;
}

int read_zerotree_header(const std::string& path, tkoz_header& header) {
  if (!check_input_file(path)) return 0;
  FILE* raw = nullptr;
  if (!open_input_binary_stream(&raw, path.c_str())) return 0;
  std::unique_ptr<FILE, tfile_closer> file(raw);
  return read_koz_header(file.get(), path.c_str(), header);
}
