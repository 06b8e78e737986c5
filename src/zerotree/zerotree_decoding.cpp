#include "zerotree/zerotree_decoding.h"

#include <memory>

#include "messages/file_openers.h"
#include "messages/message_box.h"
#include "image/matrix2d.h"
#include "image/timage.h"
#include "wavelet/compression_pipeline.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "zerotree/bit_planes.h"
#include "zerotree/koz_symbols.h"
#include "zerotree/zerotree_pass.h"

namespace {

struct tfile_closer {
  void operator()(FILE* file) const { std::fclose(file); }
};

// One decoding run over an open stream whose header has been read.
class tdecoder_run {
 public:
  tdecoder_run(FILE* file, const char* file_name, const tkoz_header& header, twavelet& wavelet,
               int show_progressive, timage& result_image, tzerotree_decoder_state& state,
               const tzerotree_display& show)
      : reader_(file),
        file_name_(file_name),
        header_(header),
        n_(header.rows),
        sum_(header.rows, header.rows),
        work_(header.rows, header.rows),
        wavelet_(wavelet),
        show_progressive_(show_progressive),
        result_(result_image),
        state_(state),
        show_(show) {}

  int run();

 private:
  // Inverse-transforms the sums of the first `planes` passes into the image
  // and hands it to the display hook.
  void rebuild(int planes);

  tsymbol_reader reader_;
  const char* file_name_;
  const tkoz_header& header_;
  const int n_;
  tmatrix2d sum_;   // S: the accumulated coefficients
  tmatrix2d work_;  // W: a copy of S, inverse-transformed in place
  twavelet& wavelet_;
  const int show_progressive_;
  timage& result_;
  tzerotree_decoder_state& state_;
  const tzerotree_display& show_;
  int rebuilt_planes_ = -1;
};

int tdecoder_run::run() {
  float threshold = pos_power_of_2(header_.top_plane);
  if (!sum_ || !work_) return 0;
  init_2d_matrix(sum_.get(), n_, n_, 0.0f);
  init_2d_matrix(work_.get(), n_, n_, 0.0f);
  state_.zerotree_map.reset();
  state_.zerotree_map = std::make_unique<tzerotree>(n_, n_, short(0));
  if (state_.zerotree_map->values == nullptr) return 0;
  if (!result_.allocate_image_struct(n_, n_)) return 0;
  state_.bit_plane = 0;
  state_.data_ended_in_pass = 0;

  const int total = header_.bit_plane_total;
  if (total == 0) {
    rebuild(0);
    return 1;
  }
  while (threshold >= 1.0f) {
    state_.zerotree_map->init(0);
    const int pass = state_.bit_plane + 1;
    if (!decode_pass(*state_.zerotree_map, reader_, n_)) {
      state_.data_ended_in_pass = pass;
      message_printf(4, "Zerotree Decoding",
                     "The data of %s ends in bit plane %d of %d.\r\n"
                     "The image is rebuilt from the %d complete bit planes.",
                     file_name_, pass, total, pass - 1);
      if (rebuilt_planes_ != pass - 1) rebuild(pass - 1);
      return 1;
    }
    state_.bit_plane = pass;
    accumulate_pass(*state_.zerotree_map, sum_.get(), n_, threshold);
    if (show_progressive_ || pass >= total) rebuild(pass);
    threshold = threshold / 2.0f;
    if (pass >= total) break;
  }
  // A plane total beyond n + 1 stops the passes when the threshold falls
  // below 1; the last state is still shown.
  if (rebuilt_planes_ != state_.bit_plane) rebuild(state_.bit_plane);
  return 1;
}

void tdecoder_run::rebuild(int planes) {
  float** s = sum_.get();
  float** w = work_.get();
  for (int i = 1; i <= n_; ++i)
    for (int j = 1; j <= n_; ++j) w[i][j] = s[i][j];
  w[1][1] = header_.lowpass;
  twavelet_2d_array inverse(w, &wavelet_, n_, n_);
  inverse.inverse_transform();
  for (int i = 1; i <= n_; ++i)
    for (int j = 1; j <= n_; ++j) result_.pixels[i][j] = reconstruction_pixel(w[i][j]);
  rebuilt_planes_ = planes;
  if (show_) show_(result_, planes, header_.bit_plane_total);
}

}  // namespace

int zerotree_decode_stream(FILE* file, const char* file_name, int show_progressive, timage& result_image,
                           tzerotree_decoder_state& state, const tzerotree_display& show) {
  tkoz_header header;
  if (!read_koz_header(file, file_name, header)) return 0;
  state.wavelet_type = header.wavelet_type;
  state.bit_plane_total = header.bit_plane_total;
  if (!report_koz_header(header)) return 0;
  std::unique_ptr<twavelet> wavelet = make_wavelet(header.wavelet_type);
  tdecoder_run run(file, file_name, header, *wavelet, show_progressive, result_image, state, show);
  return run.run();
}

int zerotree_decode_file(const char* file_name, int show_progressive, timage& result_image,
                         tzerotree_decoder_state& state, const tzerotree_display& show) {
  FILE* raw = nullptr;
  if (!open_input_binary_stream(&raw, file_name)) return 0;
  std::unique_ptr<FILE, tfile_closer> file(raw);
  return zerotree_decode_stream(file.get(), file_name, show_progressive, result_image, state, show);
}
