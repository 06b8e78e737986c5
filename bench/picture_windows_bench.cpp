// The picture windows on a 2048 x 2048 BMP, offscreen: opening a window
// (read the BMP, make its device bitmap, paint it), "Show &Gray Image"
// (convert, draw, keep), a repaint of the kept picture, and "Show Wavelet
// &Compressed Image" with Daub4 at 10 % (report boxes answered silently).
// The peer is the same gray drawing done the literal way, one pen stroke per
// pixel through put_gray_pixel, measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "image/bmp_writer.h"
#include "image/timage.h"
#include "platform/headless.h"
#include "platform/message_seam.h"
#include "platform/silent_answerer.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "plot/graph_primitives.h"
#include "wavelet/twavelet.h"
#include "windows/gray_pixels.h"
#include "windows/timg_window.h"
#include "windows/twavelet_window.h"

namespace {

constexpr int side = 2048;

tmdi_graph_window* painted_window = nullptr;

// Paints through the object under test; everything else is the default's.
LRESULT bench_procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT && painted_window != nullptr) return painted_window->handle_message(hwnd, msg, wparam, lparam);
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

struct tbench_setup {
  tbench_setup() {
    set_message_answerer(&silent);
    WNDCLASS wc{};
    wc.lpfnWndProc = bench_procedure;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "PictureBench";
    RegisterClass(&wc);
    window = CreateWindow("PictureBench", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1280, 1024, nullptr,
                          nullptr, nullptr, nullptr);
    pump_messages();
    timage picture(side, side);
    for (int i = 1; i <= side; ++i) {
      for (int j = 1; j <= side; ++j) picture.pixels[i][j] = static_cast<unsigned char>((i * 7 + j * 3 + i * j) % 256);
    }
    path = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") + "/kor_bench_2048.bmp";
    write_gray_bmp(path.c_str(), picture);
  }
  static tbench_setup& get() {
    static tbench_setup setup;
    return setup;
  }
  tsilent_answerer silent;
  HWND window = nullptr;
  std::string path;
};

template <class twindow_class>
std::unique_ptr<twindow_class> open_window() {
  tbench_setup& s = tbench_setup::get();
  auto w = std::make_unique<twindow_class>(s.window, nullptr, s.path.c_str());
  w->hwnd = s.window;
  w->graph_window.hwnd = s.window;
  w->respond_wm_create(s.window);
  return w;
}

void repaint(tmdi_graph_window* w) {
  painted_window = w;
  InvalidateRect(tbench_setup::get().window, nullptr, TRUE);
  UpdateWindow(tbench_setup::get().window);
  painted_window = nullptr;
}

void BM_open_image_window(benchmark::State& state) {
  for (auto _ : state) {
    auto w = open_window<timg_window>();
    repaint(w.get());
    benchmark::DoNotOptimize(w->bmp_bitmap);
    w->respond_wm_destroy(tbench_setup::get().window);
  }
}
BENCHMARK(BM_open_image_window)->Unit(benchmark::kMillisecond);

void BM_show_gray_image(benchmark::State& state) {
  auto w = open_window<timg_window>();
  for (auto _ : state) {
    w->current_image->delete_image_struct();
    w->OnRun();
  }
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_show_gray_image)->Unit(benchmark::kMillisecond);

void BM_repaint_kept_picture(benchmark::State& state) {
  auto w = open_window<timg_window>();
  w->OnRun();
  for (auto _ : state) repaint(w.get());
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_repaint_kept_picture)->Unit(benchmark::kMillisecond);

void BM_show_wavelet_compressed_image_daub4_10(benchmark::State& state) {
  auto w = open_window<twavelet_window>();
  w->wavelet_type = DAUB4_WAVELET;
  w->set_wavelet_name(DAUB4_WAVELET);
  w->OnRun();  // the source image is made once per window
  for (auto _ : state) w->get_wavelet_compressed_image();
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_show_wavelet_compressed_image_daub4_10)->Unit(benchmark::kMillisecond);

// The peer: the same drawing, one pen per pixel, through the window's context.
void BM_gray_drawing_pen_per_pixel(benchmark::State& state) {
  auto w = open_window<timg_window>();
  w->OnRun();
  const timage& image = *w->current_image;
  for (auto _ : state) {
    graph_setup(&w->graph_window);
    for (int i = 1; i <= image.rows; ++i) {
      for (int j = 1; j <= image.cols; ++j) {
        put_gray_pixel(&w->graph_window, i, j, gray_palette_index(image.pixels[i][j], image.gray_levels));
      }
    }
    release_dc(&w->graph_window);
  }
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_gray_drawing_pen_per_pixel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_gray_drawing_bulk(benchmark::State& state) {
  auto w = open_window<timg_window>();
  w->OnRun();
  for (auto _ : state) {
    graph_setup(&w->graph_window);
    put_gray_image(w->graph_window.hdc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top,
                   *w->current_image);
    release_dc(&w->graph_window);
  }
  w->respond_wm_destroy(tbench_setup::get().window);
}
BENCHMARK(BM_gray_drawing_bulk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
