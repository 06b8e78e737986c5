// The zerotree windows on a 2048 x 2048 BMP, offscreen, every report box
// answered OK and the save dialog answered with a file name:
// - encoding in the encoder window with the map picture shown after the last
//   pass only, and after every pass ("Show &Bit Planes During Encoding");
// - one pass's display: building the map picture from the map (the core's
//   part) and showing it with the status lines and the legend, timed inside
//   the run (display_ms; target: the two together 15 ms at most);
// - decoding in the decoder window plainly and progressively, beside one
//   inverse transform of 2048 x 2048 and one display of the decoded image
//   (target: progressive costs at most one of each per pass more).
// The counters give the passes, so the per-pass figures can be read off;
// BM_per_pass_side_by_side computes them from runs interleaved in one loop,
// BM_rebuild_side_by_side sets a pass's rebuild against its former way.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "image/bmp_writer.h"
#include "image/matrix2d.h"
#include "image/timage.h"
#include "platform/headless.h"
#include "platform/win_user.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "windows/tdecode_zerotree_window.h"
#include "windows/twavelet_zerotree_window.h"
#include "wavelet/worker_threads.h"
#include "zerotree/rebuilt_pixels.h"
#include "zerotree/zerotree_pass.h"

namespace {

constexpr int side = 2048;

struct tbench_setup {
  tbench_setup() {
    user.boxes().answer_all(IDOK);
    user.on_unexpected = [](const std::string&) {};
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "ZerotreeBench";
    RegisterClass(&wc);
    window = CreateWindow("ZerotreeBench", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1280, 1024, nullptr,
                          nullptr, nullptr, nullptr);
    pump_messages();
    // A picture with detail at every scale, so that every bit plane codes.
    timage picture(side, side);
    for (int i = 1; i <= side; ++i)
      for (int j = 1; j <= side; ++j) picture.pixels[i][j] = static_cast<unsigned char>((i * 7 + j * 3 + i * j) % 256);
    const std::string dir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    bmp = dir + "/kor_zerotree_bench_2048.bmp";
    koz = dir + "/kor_zerotree_bench_2048.koz";
    write_gray_bmp(bmp.c_str(), picture);
  }
  static tbench_setup& get() {
    static tbench_setup setup;
    return setup;
  }
  tscripted_user user;
  HWND window = nullptr;
  std::string bmp;
  std::string koz;
};

// The windows, timing each display their runs ask for.
struct tdisplay_clock {
  double ms = 0.0;
  int count = 0;
  template <class tshow>
  int time(tshow show) {
    const auto start = std::chrono::steady_clock::now();
    const int shown = show();
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++count;
    return shown;
  }
  double per_display() const { return count > 0 ? ms / count : 0.0; }
};

class ttimed_encoder : public twavelet_zerotree_window {
 public:
  using twavelet_zerotree_window::twavelet_zerotree_window;
  int show_gray_image(timage* image) override {
    return clock.time([&] { return twavelet_zerotree_window::show_gray_image(image); });
  }
  tdisplay_clock clock;
};

class ttimed_decoder : public tdecode_zerotree_window {
 public:
  using tdecode_zerotree_window::tdecode_zerotree_window;
  int show_gray_image(timage* image) override {
    return clock.time([&] { return tdecode_zerotree_window::show_gray_image(image); });
  }
  tdisplay_clock clock;
};

template <class twindow_class>
std::unique_ptr<twindow_class> open_window(const std::string& file) {
  tbench_setup& s = tbench_setup::get();
  auto w = std::make_unique<twindow_class>(s.window, nullptr, file.c_str());
  w->hwnd = s.window;
  w->graph_window.hwnd = s.window;
  w->respond_wm_create(s.window);
  return w;
}

std::unique_ptr<ttimed_encoder> encoder(int show_bit_planes) {
  auto w = open_window<ttimed_encoder>(tbench_setup::get().bmp);
  w->show_bit_planes = show_bit_planes;
  w->OnRun();  // the gray image is made once per window
  return w;
}

int encode(twavelet_zerotree_window& w) {
  tbench_setup::get().user.expect_save_file(tbench_setup::get().koz);
  return w.zerotree_encoding();
}

void BM_encoder_window(benchmark::State& state) {
  auto w = encoder(static_cast<int>(state.range(0)));
  w->clock = tdisplay_clock{};
  for (auto _ : state) encode(*w);
  state.counters["passes"] = w->bit_plane_total;
  state.counters["display_ms"] = w->clock.per_display();
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_encoder_window)->ArgName("every_pass")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Drawing a map picture from a whole map (the literal way; the encoder draws
// a pass's picture from its masks, timed within the runs above).
void BM_build_map_picture(benchmark::State& state) {
  auto w = encoder(0);
  encode(*w);
  for (auto _ : state) draw_map_picture(*w->zerotree_map, w->gray_step, *w->result_image);
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_build_map_picture)->Unit(benchmark::kMillisecond);

// "Show &Gray Image" of the last map picture after a run: drawn and kept whole.
void BM_show_gray_image_after_encoding(benchmark::State& state) {
  auto w = encoder(0);
  encode(*w);
  for (auto _ : state) w->show_gray_image(w->result_image.get());
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_show_gray_image_after_encoding)->Unit(benchmark::kMillisecond);

std::unique_ptr<ttimed_decoder> decoder(int show_progressive) {
  static bool encoded = false;
  if (!encoded) {
    auto w = encoder(0);
    encode(*w);
    w->respond_wm_destroy(tbench_setup::get().window);
    encoded = true;
  }
  auto w = open_window<ttimed_decoder>(tbench_setup::get().koz);
  w->show_progressive = show_progressive;
  return w;
}

void BM_decoder_window(benchmark::State& state) {
  auto w = decoder(static_cast<int>(state.range(0)));
  for (auto _ : state) w->zerotree_decoding();
  state.counters["passes"] = w->bit_plane_total;
  state.counters["display_ms"] = w->clock.per_display();
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_decoder_window)->ArgName("progressive")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The two things a progressive pass adds: an inverse transform of the whole
// array (Haar, as the file says) and a display of the rebuilt image.
void BM_inverse_transform_2048(benchmark::State& state) {
  tmatrix2d matrix(side, side);
  float** x = matrix.get();
  std::unique_ptr<twavelet> wavelet = make_wavelet(0);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i <= side; ++i)
      for (int j = 1; j <= side; ++j) x[i][j] = static_cast<float>((i * j) % 97);
    state.ResumeTiming();
    twavelet_2d_array inverse(x, wavelet.get(), side, side);
    inverse.inverse_transform();
  }
}
BENCHMARK(BM_inverse_transform_2048)->Unit(benchmark::kMillisecond);

// "Show &Gray Image" of the decoded image after a run: drawn and kept whole.
void BM_show_decoded_image(benchmark::State& state) {
  auto w = decoder(1);
  w->zerotree_decoding();
  for (auto _ : state) w->show_gray_image(w->result_image.get());
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_show_decoded_image)->Unit(benchmark::kMillisecond);

double ms_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Plain against every pass shown, side by side in one run (medians of the
// iterations): the encoder's cost per extra pass shown (target: 15 ms at
// most), and the decoder's cost per extra pass rebuilt and shown beside its
// allowance, one inverse transform and one display measured in the same run.
void BM_per_pass_side_by_side(benchmark::State& state) {
  auto plain_encoder = encoder(0);
  auto shown_encoder = encoder(1);
  auto plain_decoder = decoder(0);
  auto shown_decoder = decoder(1);
  tmatrix2d matrix(side, side);
  float** x = matrix.get();
  std::unique_ptr<twavelet> wavelet = make_wavelet(0);
  std::vector<double> enc_plain, enc_shown, dec_plain, dec_shown, inverse, display;
  for (auto _ : state) {
    enc_plain.push_back(ms_of([&] { encode(*plain_encoder); }));
    enc_shown.push_back(ms_of([&] { encode(*shown_encoder); }));
    dec_plain.push_back(ms_of([&] { plain_decoder->zerotree_decoding(); }));
    shown_decoder->clock = tdisplay_clock{};
    dec_shown.push_back(ms_of([&] { shown_decoder->zerotree_decoding(); }));
    display.push_back(shown_decoder->clock.per_display());
    for (int i = 1; i <= side; ++i)
      for (int j = 1; j <= side; ++j) x[i][j] = static_cast<float>((i * j) % 97);
    inverse.push_back(ms_of([&] {
      twavelet_2d_array transform(x, wavelet.get(), side, side);
      transform.inverse_transform();
    }));
  }
  // The plain runs show (or rebuild) the last pass too: the extra ones are
  // the passes before it.
  const double extra = shown_encoder->bit_plane_total - 1;
  state.counters["enc_plain_ms"] = median_of(enc_plain);
  state.counters["enc_every_ms"] = median_of(enc_shown);
  state.counters["enc_per_pass_ms"] = (median_of(enc_shown) - median_of(enc_plain)) / extra;
  state.counters["dec_plain_ms"] = median_of(dec_plain);
  state.counters["dec_every_ms"] = median_of(dec_shown);
  state.counters["dec_per_pass_ms"] = (median_of(dec_shown) - median_of(dec_plain)) / extra;
  state.counters["dec_allowance_ms"] = median_of(inverse) + median_of(display);
  for (auto* w : {static_cast<timg_window*>(plain_encoder.get()), static_cast<timg_window*>(shown_encoder.get()),
                  static_cast<timg_window*>(plain_decoder.get()), static_cast<timg_window*>(shown_decoder.get())})
    w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_per_pass_side_by_side)->Unit(benchmark::kMillisecond)->Iterations(7);

// A progressive pass's rebuild of 2048 x 2048 from the sums, two ways side by
// side (medians): copying the sums, inverse-transforming the copy in place
// and converting it to pixels in a sweep of its own (copy_in_place_ms),
// against transforming the sums into the work matrix and converting each
// row as the transform finishes it (into_ms, the decoder's way); beside the
// plain in-place inverse transform of the allowance (in_place_ms).
void BM_rebuild_side_by_side(benchmark::State& state) {
  tmatrix2d sums(side, side), work(side, side);
  timage pixels(side, side);
  float** s = sums.get();
  float** w = work.get();
  std::unique_ptr<twavelet> wavelet = make_wavelet(0);
  const auto fill = [&] {
    for (int i = 1; i <= side; ++i)
      for (int j = 1; j <= side; ++j) s[i][j] = static_cast<float>((i * j) % 97);
  };
  const auto rows_to_pixels = [&](int first, int last) {
    for (int i = first; i <= last; ++i) rebuilt_pixels(w[i] + 1, pixels.pixels[i] + 1, side);
  };
  const int min_rows = (1 << 16) / side;
  std::vector<double> copy_in_place, into, in_place;
  for (auto _ : state) {
    fill();
    copy_in_place.push_back(ms_of([&] {
      run_block_ranges(side, block_workers(side, min_rows), [&](int first, int last, int) {
        for (int i = first + 1; i <= last + 1; ++i) std::memcpy(w[i] + 1, s[i] + 1, side * sizeof(float));
      });
      twavelet_2d_array transform(w, wavelet.get(), side, side);
      transform.inverse_transform();
      run_block_ranges(side, block_workers(side, min_rows),
                       [&](int first, int last, int) { rows_to_pixels(first + 1, last + 1); });
    }));
    fill();
    into.push_back(ms_of([&] {
      twavelet_2d_array transform(s, wavelet.get(), side, side);
      transform.inverse_transform_into(w, rows_to_pixels);
    }));
    fill();
    in_place.push_back(ms_of([&] {
      twavelet_2d_array transform(s, wavelet.get(), side, side);
      transform.inverse_transform();
    }));
  }
  state.counters["copy_in_place_ms"] = median_of(copy_in_place);
  state.counters["into_ms"] = median_of(into);
  state.counters["in_place_ms"] = median_of(in_place);
}
BENCHMARK(BM_rebuild_side_by_side)->Unit(benchmark::kMillisecond)->Iterations(41);

}  // namespace

BENCHMARK_MAIN();
