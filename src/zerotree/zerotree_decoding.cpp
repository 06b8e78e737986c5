#include "zerotree/zerotree_decoding.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "messages/file_openers.h"
#include "messages/message_box.h"
#include "image/matrix2d.h"
#include "image/mirror_extension.h"
#include "image/timage.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "wavelet/worker_threads.h"
#include "zerotree/bit_planes.h"
#include "zerotree/koz_symbols.h"
#include "zerotree/koz_trailer.h"
#include "zerotree/rebuilt_pixels.h"
#include "zerotree/symbol_buffers.h"
#include "zerotree/zerotree_pass.h"
#include "zerotree/zerotree_walk.h"

namespace {

struct tfile_closer {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Calls f(c) for every position of `coded`, in chunks spread over the
// workers: for work on positions that are each coded once in a pass.
template <class F>
void share_out(const std::vector<tcoded_position>& coded, F f) {
  constexpr std::size_t kchunk = 1 << 14;
  const int chunks = static_cast<int>((coded.size() + kchunk - 1) / kchunk);
  run_block_ranges(chunks, block_workers(chunks, 4), [&](int first, int last, int) {
    const std::size_t end = std::min(coded.size(), static_cast<std::size_t>(last + 1) * kchunk);
    for (std::size_t k = static_cast<std::size_t>(first) * kchunk; k < end; ++k) f(coded[k]);
  });
}

// The top-left rows × cols of `image` into `out`, which keeps its pixels
// when it has that size already; rows shared out over the workers.
int crop_into(const timage& image, int rows, int cols, timage& out) {
  if (out.rows != rows || out.cols != cols || out.pixels == nullptr) {
    if (!out.allocate_image_struct(rows, cols)) return 0;
  }
  out.gray_levels = image.gray_levels;
  run_block_ranges(rows, block_workers(rows, std::max(1, (1 << 18) / std::max(1, cols))),
                   [&](int first, int last, int) {
                     for (int i = first + 1; i <= last + 1; ++i)
                       std::memcpy(out.pixels[i] + 1, image.pixels[i] + 1, static_cast<std::size_t>(cols));
                   });
  return 1;
}

// One decoding run over an open stream whose header has been read. A pass
// reads the symbols of the positions it codes and nothing else; once it is
// complete its POS and NEG are added to the sums, and a pass the data breaks
// off adds nothing. Every addition is exact, in any order: the header allows
// at most 21 passes, so every sum is a multiple of the pass's threshold below
// 2^22 times it, which a float holds.
class tdecoder_run {
 public:
  tdecoder_run(FILE* file, const char* file_name, const tkoz_header& header, twavelet& wavelet,
               int show_progressive, timage& result_image, tzerotree_decoder_state& state,
               const tzerotree_display& show)
      : file_(file),
        reader_(file),
        file_name_(file_name),
        header_(header),
        n_(header.rows),
        sum_(header.rows, header.rows, tmatrix_fill::zero),
        wavelet_(wavelet),
        show_progressive_(show_progressive),
        result_(result_image),
        state_(state),
        show_(show) {}

  int run();

 private:
  // Inverse-transforms the sums of the first `planes` passes into the image
  // and hands it to the display hook. `last`: no pass follows, so the sums
  // themselves are transformed. When no coefficient changed since the image
  // shown before, that image is shown again.
  void rebuild(int planes, bool last, bool changed);
  // Adds the steps of the pass just read (coded_) to the sums: +T for POS,
  // −T for NEG. Each position is coded once in a pass, so the positions can
  // be shared out; and every sum is exact, so the passes need no order.
  void add_steps(float threshold);
  // Leaves the map of the pass whose symbols are `coded` in the state; a
  // complete pass covers every position but (1, 1) with its symbols and the
  // trees under its roots.
  void keep_map(bool complete);

  FILE* file_;
  tsymbol_unpacker reader_;
  const char* file_name_;
  const tkoz_header& header_;
  const int n_;
  tmatrix2d sum_;                     // S: the accumulated coefficients
  std::unique_ptr<tmatrix2d> work_;   // W: a copy of S, inverse-transformed in place
  twavelet& wavelet_;
  const int show_progressive_;
  timage& result_;
  tzerotree_decoder_state& state_;
  const tzerotree_display& show_;
  std::vector<tcoded_position> coded_;  // the symbols of the current pass
  int rebuilt_planes_ = -1;
};

int tdecoder_run::run() {
  float threshold = pos_power_of_2(header_.top_plane);
  if (!sum_) return 0;
  if (show_progressive_) {
    work_ = std::make_unique<tmatrix2d>(n_, n_);
    if (!*work_) return 0;
  }
  state_.zerotree_map.reset();
  if (state_.keep_map) {
    state_.zerotree_map = std::make_unique<tzerotree>(n_, n_);
    if (state_.zerotree_map->values == nullptr) return 0;
  }
  if (!result_.allocate_image_struct(n_, n_)) return 0;
  state_.bit_plane = 0;
  state_.data_ended_in_pass = 0;

  const int total = header_.bit_plane_total;
  if (total == 0) {
    keep_map(false);
    rebuild(0, true, true);
    return 1;
  }
  twalk_lists lists;
  // Room for the longest pass the data can hold (four symbols a byte, at
  // most every position), so that the list is not copied as it grows.
  struct stat status {};
  if (::fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode))
    coded_.reserve(static_cast<std::size_t>(
        std::min<long long>(static_cast<long long>(n_) * n_, 4LL * static_cast<long long>(status.st_size))));
  while (threshold >= 1.0f) {
    const int pass = state_.bit_plane + 1;
    coded_.clear();
    // The walk only reads: it needs the symbols, not the sums. A complete
    // pass then adds its steps, spread over the workers.
    unsigned moved = 0;
    const bool complete = walk_pass(n_, lists, [&](int i, int j, bool) {
      short symbol;
      if (!reader_.next(symbol)) return -1;
      coded_.push_back(pack_position(i, j, symbol));
      moved |= static_cast<unsigned>(symbol == POS) | static_cast<unsigned>(symbol == NEG);
      return symbol == ZR ? 0 : 1;
    });
    const bool changed = moved != 0;
    if (!complete) {
      state_.data_ended_in_pass = pass;
      keep_map(false);
      message_printf(4, "Zerotree Decoding",
                     "The data of %s ends in bit plane %d of %d.\r\n"
                     "The image is rebuilt from the %d complete bit planes.",
                     file_name_, pass, total, pass - 1);
      if (rebuilt_planes_ != pass - 1) rebuild(pass - 1, true, true);
      return 1;
    }
    if (changed) add_steps(threshold);
    state_.bit_plane = pass;
    const float next_threshold = threshold / 2.0f;
    const bool last = pass >= total || !(next_threshold >= 1.0f);
    if (show_progressive_ || pass >= total) rebuild(pass, last, changed);
    threshold = next_threshold;
    if (pass >= total) break;
  }
  keep_map(true);
  // A plane total beyond n + 1 stops the passes when the threshold falls
  // below 1; the last state is still shown.
  if (rebuilt_planes_ != state_.bit_plane) rebuild(state_.bit_plane, true, true);
  return 1;
}

void tdecoder_run::rebuild(int planes, bool last, bool changed) {
  if (changed || rebuilt_planes_ < 0) {
    float** s = sum_.get();
    float** w = s;
    const int min_rows = std::max(1, (1 << 16) / n_);
    if (!last) {
      // The copy is as large as the transform's first sweep: it is shared out too.
      w = work_->get();
      run_block_ranges(n_, block_workers(n_, min_rows), [&](int first, int end, int) {
        for (int i = first + 1; i <= end + 1; ++i)
          std::memcpy(w[i] + 1, s[i] + 1, static_cast<std::size_t>(n_) * sizeof(float));
      });
    }
    w[1][1] = header_.lowpass;
    twavelet_2d_array inverse(w, &wavelet_, n_, n_);
    inverse.inverse_transform();
    run_block_ranges(n_, block_workers(n_, min_rows), [&](int first, int last, int) {
      for (int i = first + 1; i <= last + 1; ++i) rebuilt_pixels(w[i] + 1, result_.pixels[i] + 1, n_);
    });
  }
  rebuilt_planes_ = planes;
  if (show_) show_(result_, planes, header_.bit_plane_total);
}

void tdecoder_run::add_steps(float threshold) {
  float** const s = sum_.get();
  // Adding 0 leaves a sum as it is (no sum is −0: they start at +0, and a sum
  // that comes back to 0 does so as +0), so the steps need no branch.
  const float step_of[ZT + 1] = {0.0f, threshold, -threshold, 0.0f, 0.0f, 0.0f};
  share_out(coded_, [&](tcoded_position c) {
    float& sum = s[row_of(c)][col_of(c)];
    sum = sum + step_of[value_of(c)];
  });
}

void tdecoder_run::keep_map(bool complete) {
  if (!state_.zerotree_map) return;
  tzerotree& map = *state_.zerotree_map;
  const short fill = complete ? ZT : short(0);
  run_block_ranges(n_, block_workers(n_, std::max(1, (1 << 16) / n_)), [&](int first, int last, int) {
    for (int i = first + 1; i <= last + 1; ++i) std::fill(map.values[i] + 1, map.values[i] + 1 + n_, fill);
  });
  if (complete) {
    map.values[1][1] = 0;
    // Each position is coded once in a pass: the symbols can be shared out.
    share_out(coded_, [&](tcoded_position c) { map.values[row_of(c)][col_of(c)] = value_of(c); });
    return;
  }
  for (const tcoded_position c : coded_) {
    map.set(row_of(c), col_of(c), value_of(c));
    if (value_of(c) == ZR) map.mark_children(row_of(c), col_of(c), n_, n_, ZT);
  }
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

  // The passes rebuild the coded square; what is shown and kept is cropped
  // to the size the trailer gives. The end of the file is looked at first
  // so that every pass shown is cropped; the trailer counts only where the
  // symbols end, which is known after the passes.
  tkoz_trailer expected;
  const bool peeked = peek_koz_trailer(file, header.rows, expected);
  const auto crop_of = [&](const timage& square, const tkoz_trailer* size, timage& out) {
    return size ? crop_image(square, size->rows, size->cols, out)
                : crop_image(square, square.rows, square.cols, out);
  };
  timage square;
  timage shown;
  tzerotree_display crop_and_show;
  if (show) {
    // The square itself is shown when nothing is cut off; a crop is made
    // into the same picture every pass.
    const bool cropped = peeked && (expected.rows != header.rows || expected.cols != header.rows);
    crop_and_show = [&, cropped](const timage& image, int bit_plane, int bit_plane_total) {
      if (!cropped) show(image, bit_plane, bit_plane_total);
      else if (crop_into(image, expected.rows, expected.cols, shown)) show(shown, bit_plane, bit_plane_total);
    };
  }
  {
    tdecoder_run run(file, file_name, header, *wavelet, show_progressive, square, state, crop_and_show);
    if (!run.run()) return 0;
  }  // the run's reader gives its unread bytes back to the stream as it goes
  tkoz_trailer trailer;
  const bool sized = state.data_ended_in_pass == 0 && read_koz_trailer(file, header.rows, trailer);
  // A result the size of the square is the square itself.
  if (!sized || (trailer.rows == square.rows && trailer.cols == square.cols)) {
    result_image.swap(square);
    return 1;
  }
  return crop_of(square, &trailer, result_image);
}

int zerotree_decode_file(const char* file_name, int show_progressive, timage& result_image,
                         tzerotree_decoder_state& state, const tzerotree_display& show) {
  FILE* raw = nullptr;
  if (!open_input_binary_stream(&raw, file_name)) return 0;
  std::unique_ptr<FILE, tfile_closer> file(raw);
  return zerotree_decode_stream(file.get(), file_name, show_progressive, result_image, state, show);
}
