#include "app/cli_zerotree.h"

#include <cstdio>
#include <memory>

#include "app/cli_pictures.h"
#include "messages/file_openers.h"
#include "image/timage.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"

namespace {

struct tfile_closer {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

int encode_zerotree_file(const timage& source, const tkor_request& request) {
  tzerotree_encoder_settings settings;
  settings.wavelet_type = static_cast<short>(request.wavelet_type);
  settings.compression_percent = request.percent;
  tzerotree_encoder_hooks hooks;
  const int cap = request.max_planes;
  hooks.max_bit_plane = [cap] { return cap; };
  timage map_picture;
  tzerotree_encoder_state state;
  if (!zerotree_encoding(source, settings, request.output.c_str(), map_picture, state, hooks))
    return 0;
  if (request.map_path.empty()) return 1;
  return write_result_picture(request.map_path, map_picture);
}

int decode_zerotree_file(const std::string& path, timage& decoded,
                         const std::string* every_pass_prefix) {
  tzerotree_decoder_state state;
  tzerotree_display show;
  bool every_pass_written = true;
  if (every_pass_prefix != nullptr) {
    show = [&](const timage& image, int bit_plane, int) {
      // After a failed write the remaining passes are still decoded: the
      // final image is worth having.
      const std::string name = *every_pass_prefix + "-" + std::to_string(bit_plane) + ".bmp";
      if (every_pass_written && !write_result_picture(name, image)) every_pass_written = false;
    };
  }
  const int progressive = every_pass_prefix != nullptr ? 1 : 0;
  if (!zerotree_decode_file(path.c_str(), progressive, decoded, state, show)) return 0;
  // Data that ran out early has been reported; the image of the complete
  // passes stays in `decoded`, but the run did not do what it was asked.
  return every_pass_written && state.data_ended_in_pass == 0 ? 1 : 0;
}

int read_zerotree_header(const std::string& path, tkoz_header& header) {
  FILE* raw = nullptr;
  if (!open_input_binary_stream(&raw, path.c_str())) return 0;
  std::unique_ptr<FILE, tfile_closer> file(raw);
  return read_koz_header(file.get(), path.c_str(), header);
}
