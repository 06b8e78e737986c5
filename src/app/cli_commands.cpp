#include "app/cli_commands.h"

#include <cstdio>

#include "app/cli_compare.h"
#include "app/cli_pictures.h"
#include "app/cli_report.h"
#include "app/cli_zerotree.h"
#include "image/bmp_info.h"
#include "image/picture_reader.h"
#include "image/timage.h"
#include "wavelet/compression_pipeline.h"
#include "wavelet/wavelet_settings.h"
#include "zerotree/koz_header.h"

namespace {

int gray_command(const tkor_request& request) {
  timage image;
  return read_input_picture(request.input, image) &&
         write_result_picture(request.output, image);
}

twavelet_settings settings_of(const tkor_request& request) {
  twavelet_settings settings;
  settings.wavelet_type = static_cast<short>(request.wavelet_type);
  set_wavelet_name(settings, request.wavelet_type);
  settings.compression_percent = request.percent;
  settings.threshold_percent = request.percent;
  return settings;
}

int compress_command(const tkor_request& request) {
  timage source;
  timage result;
  return read_pipeline_picture(request.input, source) &&
         get_wavelet_compressed_image(source, settings_of(request), result) &&
         write_result_picture(request.output, result);
}

int tmap_command(const tkor_request& request) {
  timage source;
  timage result;
  return read_pipeline_picture(request.input, source) &&
         show_wavelet_transform(source, settings_of(request), result) &&
         write_result_picture(request.output, result);
}

int encode_command(const tkor_request& request) {
  timage source;
  return read_pipeline_picture(request.input, source) && encode_zerotree_file(source, request);
}

int decode_command(const tkor_request& request) {
  timage decoded;
  const std::string* prefix =
      request.every_pass_prefix.empty() ? nullptr : &request.every_pass_prefix;
  const int decoded_all = decode_zerotree_file(request.input, decoded, prefix);
  // A file whose data ran out early still gives the image of its complete passes.
  if (decoded.rows == 0) return 0;
  return write_result_picture(request.output, decoded) && decoded_all;
}

int compare_command(const tkor_request& request) {
  timage original;
  timage decoded;
  if (!read_input_picture(request.input, original)) return 0;
  const int decoded_all = read_decoded_picture(request.output, decoded);
  // A zerotree file whose data ran out early still gives the image of its
  // complete passes, as the decoder window keeps it: the figures are those
  // of that image, and the run still fails as `kor decode` does.
  if (decoded.rows == 0) return 0;
  return compare_pictures(original, decoded) && decoded_all;
}

// The report itself is the result: it goes to stdout, failures to stderr.
int info_command(const tkor_request& request) {
  const char* name = request.input.c_str();
  if (is_zerotree_name(request.input)) {
    tkoz_header header;
    if (!read_zerotree_header(request.input, header)) return 0;
    tstdout_report report;
    report_koz_header(header);
    return 1;
  }
  tbmp_file bmp;
  if (!read_picture_file(name, bmp)) return 0;
  tstdout_report report;
  return show_bmp_info(name, bmp.header.width, bmp.header.height, bmp.header.image_size);
}

struct tcommand_runner {
  tkor_command command;
  int (*run)(const tkor_request&);
};

constexpr tcommand_runner runners[] = {
    {tkor_command::gray, gray_command},       {tkor_command::compress, compress_command},
    {tkor_command::tmap, tmap_command},       {tkor_command::encode, encode_command},
    {tkor_command::decode, decode_command},   {tkor_command::compare, compare_command},
    {tkor_command::info, info_command},
};

}  // namespace

int run_kor_command(const tkor_request& request) {
  for (const auto& runner : runners)
    if (runner.command == request.command) return runner.run(request) ? 0 : 1;
  return 1;
}
