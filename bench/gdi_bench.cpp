// A whole gray image onto a window's surface: one pen per pixel (select a
// palette-index pen, draw a one-pixel line, reselect, delete, as the picture
// windows' per-pixel routine does) against one SetDIBitsToDevice or
// StretchDIBits call with an 8-bit DIB whose colour table indexes the same
// palette. The counter "per_pixel" is the time for one pixel.
//
// Block copies onto a 400 x 300 picture, as the picture windows repaint:
// BitBlt of a whole large bitmap of which only the top-left part lands on
// the target, StretchBlt shrinking a large bitmap onto it and enlarging one
// far past its edges, each beside the peer that copies just the visible
// 400 x 300 block one to one. "per_pixel" counts the target's pixels.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/headless.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace {

// A shown window with a 256-level gray palette selected into its context.
class tgray_window {
 public:
  explicit tgray_window(int side) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "GdiBench";
    RegisterClass(&wc);
    RECT r{0, 0, side, side};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = CreateWindow("GdiBench", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    pump_messages();
    dc_ = GetDC(window_);
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    auto* entries = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
    for (int i = 0; i < 256; ++i) entries[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    palette_ = CreatePalette(log);
    previous_palette_ = SelectPalette(dc_, palette_, FALSE);
    RealizePalette(dc_);
  }
  ~tgray_window() {
    SelectPalette(dc_, previous_palette_, FALSE);
    DeleteObject(palette_);
    ReleaseDC(window_, dc_);
    DestroyWindow(window_);
  }
  HDC dc() const { return dc_; }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HPALETTE palette_ = nullptr;
  HPALETTE previous_palette_ = nullptr;
};

std::vector<unsigned char> gray_pixels(int side) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) pixels[static_cast<std::size_t>(y) * side + x] = static_cast<unsigned char>(x ^ y);
  return pixels;
}

void count_pixels(benchmark::State& state, int side) {
  state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(side) * side,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void put_pixel_with_a_pen(HDC dc, int x, int y, int gray) {
  HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(static_cast<WORD>(gray)));
  HGDIOBJ previous = SelectObject(dc, pen);
  MoveToEx(dc, x, y, nullptr);
  LineTo(dc, x + 1, y + 1);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

void BM_pen_per_pixel(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  tgray_window window(side);
  const std::vector<unsigned char> pixels = gray_pixels(side);
  for (auto _ : state) {
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) put_pixel_with_a_pen(window.dc(), x, y, pixels[static_cast<std::size_t>(y) * side + x]);
  }
  count_pixels(state, side);
}

// An 8-bit top-down DIB whose colour table is the 256 palette indices.
struct tgray_dib {
  std::vector<unsigned char> info = std::vector<unsigned char>(sizeof(BITMAPINFOHEADER) + 256 * sizeof(WORD));
  explicit tgray_dib(int side) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = side;
    h.biHeight = -side;
    h.biPlanes = 1;
    h.biBitCount = 8;
    std::memcpy(info.data(), &h, sizeof h);
    for (WORD i = 0; i < 256; ++i) std::memcpy(info.data() + sizeof h + i * sizeof(WORD), &i, sizeof i);
  }
  const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

void BM_set_dibits_to_device(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));  // a multiple of 4: rows need no padding
  tgray_window window(side);
  const std::vector<unsigned char> pixels = gray_pixels(side);
  const tgray_dib dib(side);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SetDIBitsToDevice(window.dc(), 0, 0, side, side, 0, 0, 0, side, pixels.data(), dib.bmi(),
                                               DIB_PAL_COLORS));
  }
  count_pixels(state, side);
}

void BM_stretch_dibits(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  tgray_window window(side);
  const std::vector<unsigned char> pixels = gray_pixels(side);
  const tgray_dib dib(side);
  for (auto _ : state) {
    benchmark::DoNotOptimize(StretchDIBits(window.dc(), 0, 0, side, side, 0, 0, side, side, pixels.data(), dib.bmi(),
                                           DIB_PAL_COLORS, SRCCOPY));
  }
  count_pixels(state, side);
}

constexpr int target_width = 400, target_height = 300;

// A memory context with a bitmap of its own selected.
class tmemory_picture {
 public:
  tmemory_picture(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~tmemory_picture() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

void count_target_pixels(benchmark::State& state) {
  state.counters["per_pixel"] = benchmark::Counter(double{target_width} * target_height,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_bitblt_visible_block(benchmark::State& state) {
  tmemory_picture source(target_width, target_height), target(target_width, target_height);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BitBlt(target.dc(), 0, 0, target_width, target_height, source.dc(), 0, 0, SRCCOPY));
  }
  count_target_pixels(state);
}

void BM_bitblt_whole_large_bitmap(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  tmemory_picture source(side, side), target(target_width, target_height);
  for (auto _ : state) benchmark::DoNotOptimize(BitBlt(target.dc(), 0, 0, side, side, source.dc(), 0, 0, SRCCOPY));
  count_target_pixels(state);
}

void BM_stretchblt_shrink(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  tmemory_picture source(side, side), target(target_width, target_height);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        StretchBlt(target.dc(), 0, 0, target_width, target_height, source.dc(), 0, 0, side, side, SRCCOPY));
  }
  count_target_pixels(state);
}

void BM_stretchblt_enlarge_past_the_edges(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));  // 512 enlarged to side x side
  tmemory_picture source(512, 512), target(target_width, target_height);
  for (auto _ : state) {
    benchmark::DoNotOptimize(StretchBlt(target.dc(), -side / 3, -side / 3, side, side, source.dc(), 0, 0, 512, 512,
                                        SRCCOPY));
  }
  count_target_pixels(state);
}

}  // namespace

BENCHMARK(BM_bitblt_visible_block)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_bitblt_whole_large_bitmap)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stretchblt_shrink)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stretchblt_enlarge_past_the_edges)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pen_per_pixel)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_set_dibits_to_device)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stretch_dibits)->Arg(2048)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // No display needed: the offscreen platform unless one was chosen.
  setenv("QT_QPA_PLATFORM", std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
