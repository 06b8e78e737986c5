// Forward and inverse 2-D transform of 512², 1024² and 2048² gray images for
// each wavelet, beside the literal row-by-row, column-by-column loops (512²
// only: they are O(n²) per level) and beside GSL's standard-form 2-D
// Daubechies-4 transform on the same data. After the run the ratios of GSL's
// time to ours are printed.

#include <benchmark/benchmark.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_wavelet.h>
#include <gsl/gsl_wavelet2d.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "image/matrix2d.h"
#include "wavelet/reference_filters.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "wavelet/twavelet_levels.h"

namespace {

using tclock = std::chrono::steady_clock;

// Indexed by the wavelet type number used as the first benchmark argument, 0 to 2, so the order
// here must agree with the types that make_wavelet takes.
const char* const kwavelet_names[] = {"Haar", "Daub4", "Daub6"};
// Same index as the names. The value goes to the reference loops as their coarsest-size argument:
// 2 for Haar, 4 for both Daubechies filters.
const int kcoarsest[] = {2, 4, 4};

// Gray levels with some structure: smooth gradients plus noise.
std::vector<float> image_values(int side) {
  // The fixed seed gives every call with the same side the same picture, so all the contestants
  // are timed on equal data.
  std::mt19937 gen(2026);
  std::uniform_real_distribution<float> noise(-8.0f, 8.0f);
  std::vector<float> v(static_cast<std::size_t>(side) * side);
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      // The terms keep x between about 128 - 90 - 8 = 30 and 128 + 90 + 8 = 226. The clamp below
      // therefore only starts to matter if an amplitude or the base level is raised.
      float x = 128.0f + 90.0f * std::sin(i * 0.013f) * std::cos(j * 0.021f) + noise(gen);
      v[static_cast<std::size_t>(i) * side + j] = x < 0 ? 0 : (x > 255 ? 255 : x);
    }
  return v;
}

// Copies a 0-based row-major vector into a matrix whose rows and columns count from 1. With side
// 512, row 1 starts at value 0 and row 2 at value 512. Each row must be contiguous, but the rows
// need not adjoin each other.
void load(float** m, int side, const std::vector<float>& values) {
  for (int i = 1; i <= side; ++i)
    std::memcpy(&m[i][1], &values[static_cast<std::size_t>(i - 1) * side], side * sizeof(float));
}

// The transformed image, the input of the inverse benchmarks.
std::vector<float> transformed_values(int type, int side) {
  // The program's own forward transform makes these coefficients for the literal and GSL inverse
  // runs as well, so all inverses start from the same numbers.
  tmatrix2d m(side, side);
  load(m.get(), side, image_values(side));
  const auto w = make_wavelet(type);
  twavelet_2d_array(m.get(), w.get(), side, side).transform();
  std::vector<float> v(static_cast<std::size_t>(side) * side);
  for (int i = 1; i <= side; ++i)
    std::memcpy(&v[static_cast<std::size_t>(i - 1) * side], &m.get()[i][1], side * sizeof(float));
  return v;
}

// Times one call and reports it as the whole iteration. Call it once per iteration, and register
// the benchmark with UseManualTime, or the reported time is not the one set here.
template <typename F>
void timed(benchmark::State& state, F&& run) {
  const auto start = tclock::now();
  run();
  state.SetIterationTime(std::chrono::duration<double>(tclock::now() - start).count());
}

// Arguments are wavelet type, side and direction, where 0 is forward and any other value is
// inverse. The input is prepared once, before the loop.
void BM_transform(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  const bool forward = state.range(2) == 0;
  const auto input = forward ? image_values(side) : transformed_values(type, side);
  const auto w = make_wavelet(type);
  tmatrix2d m(side, side);
  for (auto _ : state) {
    // The transform overwrites the matrix, so without a reload the second iteration would work on
    // the first one's output. The copy and the construction of the transform object stay outside
    // the timed call.
    load(m.get(), side, input);
    twavelet_2d_array t(m.get(), w.get(), side, side);
    timed(state, [&] { forward ? t.transform() : t.inverse_transform(); });
    benchmark::DoNotOptimize(m.get()[1][1]);
  }
  state.SetLabel(std::string(kwavelet_names[type]) + (forward ? " forward" : " inverse"));
}

// The same with AVX2 turned off: the SSE2 lanes every x86-64 processor has.
void BM_transform_sse2(benchmark::State& state) {
  // The switch outlives this function, so it is turned on again afterwards; otherwise benchmarks
  // run later would stay on SSE2. For the inverse case it also covers the making of the input.
  allow_avx2_wavelet_levels(false);
  BM_transform(state);
  allow_avx2_wavelet_levels(true);
}

void BM_literal_transform(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  const bool forward = state.range(2) == 0;
  const auto input = forward ? image_values(side) : transformed_values(type, side);
  const auto w = make_wavelet(type);
  tmatrix2d m(side, side);
  for (auto _ : state) {
    load(m.get(), side, input);
    timed(state, [&] {
      if (forward)
        reference::transform_2d(w->coefficients, w->coefficient_count, kcoarsest[type], m.get(),
                                side, side);
      else
        reference::inverse_transform_2d(w->coefficients, w->coefficient_count, kcoarsest[type],
                                        m.get(), side, side);
    });
    benchmark::DoNotOptimize(m.get()[1][1]);
  }
  state.SetLabel(std::string(kwavelet_names[type]) + (forward ? " forward" : " inverse"));
}

// GSL's standard-form 2-D Daubechies-4 transform in double precision.
void BM_gsl_daub4(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool forward = state.range(1) == 0;
  const auto input = forward ? image_values(side) : transformed_values(DAUB4_WAVELET, side);
  // The 4 picks the Daubechies member with four coefficients, the counterpart of Daub4. GSL needs
  // a side that is a power of two and a workspace for at least that many elements.
  gsl_wavelet* w = gsl_wavelet_alloc(gsl_wavelet_daubechies, 4);
  gsl_wavelet_workspace* work = gsl_wavelet_workspace_alloc(side);
  gsl_matrix* m = gsl_matrix_alloc(side, side);
  for (auto _ : state) {
    // GSL's matrix is 0-based and holds doubles, so the floats are widened one at a time instead
    // of copied by row. This refill is not timed.
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j)
        gsl_matrix_set(m, i, j, input[static_cast<std::size_t>(i) * side + j]);
    timed(state, [&] {
      if (forward)
        gsl_wavelet2d_transform_matrix_forward(w, m, work);
      else
        gsl_wavelet2d_transform_matrix_inverse(w, m, work);
    });
    benchmark::DoNotOptimize(gsl_matrix_get(m, 0, 0));
  }
  gsl_matrix_free(m);
  gsl_wavelet_workspace_free(work);
  gsl_wavelet_free(w);
  state.SetLabel(forward ? "GSL Daub4 forward" : "GSL Daub4 inverse");
}

// Makes 3 x 3 x 2 = 18 cases. The argument order becomes part of each run's name, as in
// BM_transform/1/512/0/manual_time, and print_ratios looks the times up by that text.
void ours_cases(benchmark::internal::Benchmark* b) {
  for (int type = 0; type < 3; ++type)
    for (int side : {512, 1024, 2048})
      for (int direction : {0, 1}) b->Args({type, side, direction});
}

void literal_cases(benchmark::internal::Benchmark* b) {
  for (int type = 0; type < 3; ++type)
    for (int direction : {0, 1}) b->Args({type, 512, direction});
}

// There is no wavelet type here, so the names carry only side and direction, as in
// BM_gsl_daub4/1024/1/manual_time.
void gsl_cases(benchmark::internal::Benchmark* b) {
  for (int side : {512, 1024, 2048})
    for (int direction : {0, 1}) b->Args({side, direction});
}

BENCHMARK(BM_transform)->Apply(ours_cases)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_transform_sse2)
    ->Args({DAUB4_WAVELET, 2048, 0})
    ->Args({DAUB4_WAVELET, 2048, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gsl_daub4)->Apply(gsl_cases)->UseManualTime()->Unit(benchmark::kMillisecond);
// Iterations(1) adds "/iterations:1" to the run names, ahead of "/manual_time"; the lookup in
// print_ratios has to change with it.
BENCHMARK(BM_literal_transform)
    ->Apply(literal_cases)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Keeps the mean time per iteration of every run by name, for the ratios.
class tratio_reporter : public benchmark::ConsoleReporter {
 public:
  tratio_reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  // The base class still prints the table. Aggregates such as means are passed over, and a
  // repeated run replaces the earlier entry of the same name. The accumulated time is in seconds
  // over all iterations, hence the division.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        seconds_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
  }
  // Returns 0 for a name that was not recorded, for instance because a filter left it out.
  double seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

// Each figure adds the forward and inverse means. With ours at 0.020 s and GSL at 0.100 s the line
// shows 20.00 ms, 100.00 ms and 5.0x. The tests for values above 0 drop lines without measurements
// and prevent division by zero.
void print_ratios(const tratio_reporter& r) {
  std::printf("\nDaub4 forward + inverse, GSL time / our time:\n");
  for (int side : {512, 1024, 2048}) {
    const std::string n = std::to_string(side);
    const double ours = r.seconds("BM_transform/1/" + n + "/0/manual_time") +
                        r.seconds("BM_transform/1/" + n + "/1/manual_time");
    const double gsl = r.seconds("BM_gsl_daub4/" + n + "/0/manual_time") +
                       r.seconds("BM_gsl_daub4/" + n + "/1/manual_time");
    if (ours > 0 && gsl > 0)
      std::printf("  %4d x %-4d  ours %8.2f ms  GSL %8.2f ms  ratio %5.1fx\n", side, side,
                  ours * 1e3, gsl * 1e3, gsl / ours);
  }
  // The 1 in these names is the value of DAUB4_WAVELET as registered for the SSE2 runs.
  const double sse2 = r.seconds("BM_transform_sse2/1/2048/0/manual_time") +
                      r.seconds("BM_transform_sse2/1/2048/1/manual_time");
  const double gsl = r.seconds("BM_gsl_daub4/2048/0/manual_time") +
                     r.seconds("BM_gsl_daub4/2048/1/manual_time");
  if (sse2 > 0 && gsl > 0)
    std::printf("  2048 x 2048  SSE2 lanes only %8.2f ms            ratio %5.1fx\n", sse2 * 1e3,
                gsl / sse2);
  std::printf("Literal loops / our time at 512 x 512 (forward + inverse):\n");
  for (int type = 0; type < 3; ++type) {
    const std::string t = std::to_string(type);
    const double ours = r.seconds("BM_transform/" + t + "/512/0/manual_time") +
                        r.seconds("BM_transform/" + t + "/512/1/manual_time");
    const double literal =
        r.seconds("BM_literal_transform/" + t + "/512/0/iterations:1/manual_time") +
        r.seconds("BM_literal_transform/" + t + "/512/1/iterations:1/manual_time");
    if (ours > 0 && literal > 0)
      std::printf("  %-6s ours %8.2f ms  literal %9.1f ms  ratio %6.0fx\n", kwavelet_names[type],
                  ours * 1e3, literal * 1e3, literal / ours);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize removes the benchmark flags it knows from argv, so whatever is left counts as
  // unrecognized and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The reporter's table fills only while the benchmarks run, so the ratios must come after them.
  print_ratios(reporter);
  benchmark::Shutdown();
  return 0;
}
