// decimate_array against std::nth_element on the same magnitudes, and against
// the rescanning kept list where that finishes in reasonable time.
//
// Two kinds of data, both Laplacian (many small values, few large):
//   iid     — one scale everywhere, in random order: the list turns over most;
//   pyramid — the scale halves with every finer level of a 2-D wavelet layout,
//             as after a transform of a natural image (large values first);
//   halves  — iid, rounded to multiples of 0.5 as Haar coefficients of 8-bit
//             pixels are: many magnitudes tie with the keep-th largest;
//   haar, daub6 — the transform of a synthetic 8-bit picture (smooth shading,
//             edges, a little noise) by the program's own 2-D transform.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "image/matrix2d.h"
#include "wavelet/decimate_array.h"
#include "wavelet/decimate_keep_count.h"
#include "wavelet/twavelet_2d_array.h"
#include "wavelet/twavelets.h"

namespace {

enum tdata { iid = 0, pyramid = 1, halves = 2, haar = 3, daub6 = 4 };

int level_of(int index) {  // 0-based index along an axis; 0 and 1 are the coarsest
  int level = 0;
  while ((1 << (level + 1)) <= index) ++level;
  return level;
}

std::vector<float> transformed_picture(int side, tdata kind) {
  std::mt19937 rng(777);
  tmatrix2d m(side, side);
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j) {
      const double x = static_cast<double>(i) / side, y = static_cast<double>(j) / side;
      double v = 120 + 60 * std::sin(9 * x) * std::cos(7 * y) +
                 ((x - 0.4) * (x - 0.4) + (y - 0.6) * (y - 0.6) < 0.05 ? 50 : 0) +
                 (y > 0.8 * x + 0.1 ? -30 : 0) + static_cast<double>(rng() % 7) - 3;
      m.get()[i][j] = static_cast<float>(std::max(0, std::min(255, static_cast<int>(v))));
    }
  tHaar_wavelet haar_wavelet;
  tDaub6_wavelet daub6_wavelet;
  twavelet_2d_array transform(
      m.get(), kind == haar ? static_cast<twavelet*>(&haar_wavelet) : &daub6_wavelet, side, side);
  transform.transform();
  std::vector<float> values;
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j) values.push_back(m.get()[i][j]);
  return values;
}

std::vector<float> make_values(int side, tdata kind) {
  if (kind == haar || kind == daub6) return transformed_picture(side, kind);
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> u(-0.5f, 0.5f);
  std::vector<float> values(static_cast<std::size_t>(side) * side);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      float scale = 20.0f;
      if (kind == pyramid)
        scale = 4000.0f / static_cast<float>(1 << std::max(level_of(i), level_of(j)));
      const float x = u(rng);
      float v = (x < 0 ? -scale : scale) * std::log(1.0f - 2.0f * std::fabs(x) + 1e-7f);
      if (kind == halves) v = std::round(v * 2.0f) / 2.0f;
      values[static_cast<std::size_t>(i) * side + j] = v;
    }
  }
  return values;
}

void load(const tmatrix2d& m, const std::vector<float>& values) {
  const int cols = m.cols();
  for (int i = 1; i <= m.rows(); ++i)
    std::memcpy(&m.get()[i][1], &values[static_cast<std::size_t>(i - 1) * cols],
                sizeof(float) * cols);
}

// The one-pass algorithm as designed, rescanning the list after every replacement.
void literal_decimate_array(float** m, int rows, int cols, unsigned keep) {
  std::vector<std::pair<int, int>> list(keep + 1);
  float least = std::fabs(m[1][1]);
  unsigned least_at = 1, count = 0;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      const float magnitude = std::fabs(m[i][j]);
      if (count < keep) {
        list[++count] = {i, j};
        if (magnitude < least) least = magnitude, least_at = count;
      } else if (magnitude > least) {
        m[list[least_at].first][list[least_at].second] = 0.0f;
        list[least_at] = {i, j};
        least = magnitude;
        for (unsigned idx = 1; idx <= keep; ++idx) {
          const float listed = std::fabs(m[list[idx].first][list[idx].second]);
          if (listed < least) least = listed, least_at = idx;
        }
      } else {
        m[i][j] = 0.0f;
      }
    }
  }
}

template <typename Run>
void timed(benchmark::State& state, Run&& run_once, std::function<void()> reset) {
  for (auto _ : state) {
    reset();
    const auto start = std::chrono::steady_clock::now();
    run_once();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
}

// Arguments: side, percent, data kind.
void BM_decimate_array(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const float percent = static_cast<float>(state.range(1));
  const auto values = make_values(side, static_cast<tdata>(state.range(2)));
  tmatrix2d m(side, side);
  const unsigned keep = decimate_keep_count(percent, side, side);
  timed(
      state, [&] { benchmark::DoNotOptimize(decimate_array(m.get(), side, side, keep)); },
      [&] { load(m, values); });
  state.counters["keep"] = keep;
}

void BM_nth_element(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const float percent = static_cast<float>(state.range(1));
  const auto values = make_values(side, static_cast<tdata>(state.range(2)));
  std::vector<float> magnitudes(values.size());
  const unsigned keep = decimate_keep_count(percent, side, side);
  timed(
      state,
      [&] {
        std::nth_element(magnitudes.begin(), magnitudes.begin() + (magnitudes.size() - keep),
                         magnitudes.end());
        benchmark::DoNotOptimize(magnitudes.data());
      },
      [&] {
        for (std::size_t k = 0; k < values.size(); ++k) magnitudes[k] = std::fabs(values[k]);
      });
}

void BM_literal_decimate_array(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const float percent = static_cast<float>(state.range(1));
  const auto values = make_values(side, static_cast<tdata>(state.range(2)));
  tmatrix2d m(side, side);
  const unsigned keep = decimate_keep_count(percent, side, side);
  timed(
      state, [&] { literal_decimate_array(m.get(), side, side, keep); }, [&] { load(m, values); });
}

void large_cases(benchmark::internal::Benchmark* b) {
  for (int side : {1024, 2048})
    for (int percent : {10, 50})
      for (int kind : {iid, pyramid, halves, haar, daub6}) b->Args({side, percent, kind});
  b->ArgNames({"side", "percent", "data"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

void small_cases(benchmark::internal::Benchmark* b) {
  for (int kind : {iid, pyramid, halves, haar, daub6}) b->Args({256, 10, kind});
  b->ArgNames({"side", "percent", "data"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_decimate_array)->Apply(large_cases)->Apply(small_cases);
BENCHMARK(BM_nth_element)->Apply(large_cases)->Apply(small_cases);
BENCHMARK(BM_literal_decimate_array)->Apply(small_cases)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
