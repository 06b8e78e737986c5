// Zerotree encoding and decoding, in-process and as `kor` processes, side by
// side with OpenJPEG (`opj_compress -r 16` + `opj_decompress`, Debian package
// libopenjp2-tools; its benchmark is skipped when the tools are absent).
//
// The photo: tests/data/camera_512_gray8.bmp enlarged bilinearly to the side
// (2048 × 2048 by default), Daub4, every bit plane. BM_zerotree_versus_openjpeg
// times the four whole processes back to back in every iteration and reports
// the ratios kor / OpenJPEG. The in-process figures run the library the command
// line calls; the reports go to a silent answerer. Every plane count of the
// 1024 photo, and a noisy synthetic picture (many more symbols), follow.
//
// Thread count: --threads=N (default: the machine's cores), for the library
// and for the kor processes alike; OpenJPEG runs with its default.
//
// Measured on the 15-core build machine under a load of 5 to 8 (other
// builds), BM_zerotree_versus_openjpeg, kor processes / library in process
// against OpenJPEG, encode + decode:
//   side cap   bpp   kor ms  OpenJPEG ms  kor/OpenJPEG  library/OpenJPEG
//    512  11  0.55    27.9        73.5         0.38            0.12
//   1024  13  0.59    47.9       184.4         0.26            0.14
//   2048  15  0.60   120.7       587.9         0.21            0.12
//    512 all  6.15    43.4        77.3         0.56            0.24
//   1024 all  3.94    76.5       185.3         0.41            0.25
//   2048 all  2.52   168.0       584.8         0.29            0.19
// bench/compare_openjpeg.sh times the same four processes with hyperfine on
// ImageMagick's resize (an RLE8 BMP, as a user's file would be); in one run
// there, against the coder before the huge-page blocks and the worker pool
// (same bytes and pixels):
//   side cap   bpp   kor ms (before)   OpenJPEG ms   ratio (before)
//    512  11  0.55    24.2   (27.5)        76.5        0.32  (0.37)
//   1024  13  0.59    53.4   (72.9)       222.5        0.24  (0.31)
//   2048  15  0.62   114.1  (182.8)       792.7        0.14  (0.23)
//    512 all  7.03    38.7   (46.9)        76.5        0.51  (0.64)
//   1024 all  5.56    84.1  (130.6)       222.5        0.38  (0.56)
//   2048 all  4.72   224.5  (409.6)       792.7        0.28  (0.50)

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/bmp_gray_image.h"
#include "image/bmp_reader.h"
#include "image/bmp_writer.h"
#include "image/timage.h"
#include "platform/silent_answerer.h"
#include "wavelet/worker_threads.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"

namespace fs = std::filesystem;

namespace {

tsilent_answerer silent;
int threads = 0;  // 0: the machine's cores

enum tpicture_kind { photo = 0, synthetic = 1 };

// camera_512 enlarged bilinearly (pixel centres aligned) to side × side.
std::unique_ptr<timage> enlarged_photo(int side) {
  tbmp_file bmp;
  timage camera;
  const std::string path = std::string(KOR_TESTDATA_DIR) + "/camera_512_gray8.bmp";
  if (!read_bmp_file(path.c_str(), bmp) || !bmp_to_gray_image(bmp, camera)) return nullptr;
  auto out = std::make_unique<timage>(side, side);
  const double scale = double(camera.rows) / side;
  for (int i = 1; i <= side; ++i) {
    const double y = std::min(std::max((i - 0.5) * scale + 0.5, 1.0), double(camera.rows));
    const int y0 = std::min(int(y), camera.rows - 1);
    const double fy = y - y0;
    for (int j = 1; j <= side; ++j) {
      const double x = std::min(std::max((j - 0.5) * scale + 0.5, 1.0), double(camera.cols));
      const int x0 = std::min(int(x), camera.cols - 1);
      const double fx = x - x0;
      const double top = camera.pixels[y0][x0] * (1 - fx) + camera.pixels[y0][x0 + 1] * fx;
      const double bottom = camera.pixels[y0 + 1][x0] * (1 - fx) + camera.pixels[y0 + 1][x0 + 1] * fx;
      out->pixels[i][j] = static_cast<unsigned char>(std::lround(top * (1 - fy) + bottom * fy));
    }
  }
  return out;
}

// Smooth shading, hard-edged shapes, fine texture and noise: every band has
// work, and the low planes code most positions.
std::unique_ptr<timage> synthetic_picture(int side) {
  auto out = std::make_unique<timage>(side, side);
  std::mt19937 rng(2024);
  std::normal_distribution<float> noise(0.0f, 3.0f);
  for (int i = 1; i <= side; ++i) {
    for (int j = 1; j <= side; ++j) {
      const float u = float(i) / side, v = float(j) / side;
      float g = 90.0f + 60.0f * u + 30.0f * std::sin(6.0f * v + 2.0f * u);
      const float dx = u - 0.4f, dy = v - 0.55f;
      if (dx * dx + dy * dy < 0.05f) g += 70.0f;
      if (u > 0.7f && v < 0.3f) g -= 60.0f;
      g += 12.0f * std::sin(80.0f * u) * std::sin(70.0f * v) + noise(rng);
      out->pixels[i][j] = static_cast<unsigned char>(g < 0 ? 0 : g > 255 ? 255 : g);
    }
  }
  return out;
}

const timage& picture(int side, int kind) {
  static std::map<std::pair<int, int>, std::unique_ptr<timage>> cache;
  auto& slot = cache[{side, kind}];
  if (!slot) slot = kind == photo ? enlarged_photo(side) : synthetic_picture(side);
  return *slot;
}

std::string temp_file(const std::string& name) { return (fs::temp_directory_path() / ("kor-zerotree-bench-" + name)).string(); }

std::string file_for(int side, int kind, int cap) {
  return temp_file(std::to_string(side) + "-" + std::to_string(kind) + "-" + std::to_string(cap) + ".koz");
}

int encode(int side, int kind, int cap, tzerotree_encoder_state& state) {
  tzerotree_encoder_settings settings;
  settings.wavelet_type = 1;  // Daub4
  tzerotree_encoder_hooks hooks;
  hooks.max_bit_plane = [cap] { return cap; };
  timage map_picture;
  return zerotree_encoding(picture(side, kind), settings, file_for(side, kind, cap).c_str(), map_picture, state,
                           hooks);
}

long file_size(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? -1 : static_cast<long>(size);
}

void prepare() {
  set_message_answerer(&silent);
  set_worker_threads(threads > 0 ? threads : machine_threads());
}

void BM_zerotree_encode(benchmark::State& st) {
  prepare();
  const int side = int(st.range(0)), cap = int(st.range(1)), kind = int(st.range(2));
  picture(side, kind);
  int planes = 0;
  for (auto _ : st) {
    tzerotree_encoder_state state;
    if (!encode(side, kind, cap, state)) st.SkipWithError("encoding failed");
    planes = state.bit_plane;
  }
  const long bytes = file_size(file_for(side, kind, cap));
  st.counters["planes"] = planes;
  st.counters["file_bytes"] = double(bytes);
  st.counters["bpp"] = 8.0 * bytes / (double(side) * side);
}

void BM_zerotree_decode(benchmark::State& st) {
  prepare();
  const int side = int(st.range(0)), cap = int(st.range(1)), kind = int(st.range(2));
  const int progressive = int(st.range(3));
  {
    tzerotree_encoder_state state;
    encode(side, kind, cap, state);
  }
  const std::string path = file_for(side, kind, cap);
  for (auto _ : st) {
    timage image;
    tzerotree_decoder_state state;
    if (!zerotree_decode_file(path.c_str(), progressive, image, state)) st.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(image.pixels);
  }
}

// --- whole processes -------------------------------------------------------------

// kor lives in <build>/src/app/kor; this benchmark in <build>/bench/.
std::string kor_binary() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return "";
  const fs::path kor = self.parent_path().parent_path() / "src" / "app" / "kor";
  return fs::exists(kor) ? kor.string() : "";
}

std::string on_path(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::string dirs = path;
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = end + 1;
  }
  return "";
}

// Runs argv with its output discarded; the exit status, or -1.
int run_quietly(const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    (void)out;
    (void)err;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double seconds_of(const std::vector<std::string>& args, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  ok = ok && run_quietly(args) == 0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void write_pgm(const std::string& path, const timage& image) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::fprintf(f, "P5\n%d %d\n255\n", image.cols, image.rows);
  for (int i = 1; i <= image.rows; ++i) std::fwrite(image.pixels[i] + 1, 1, static_cast<std::size_t>(image.cols), f);
  std::fclose(f);
}

void BM_zerotree_versus_openjpeg(benchmark::State& st) {
  prepare();
  const int side = int(st.range(0));
  const int cap = int(st.range(1));
  const std::string kor = kor_binary(), opj_compress = on_path("opj_compress"), opj_decompress = on_path("opj_decompress");
  if (kor.empty() || opj_compress.empty() || opj_decompress.empty()) {
    st.SkipWithError("needs kor next to the bench folder and opj_compress / opj_decompress (libopenjp2-tools)");
    return;
  }
  const timage& image = picture(side, photo);
  const std::string bmp = temp_file("photo.bmp"), pgm = temp_file("photo.pgm");
  const std::string koz = temp_file("photo.koz"), decoded = temp_file("photo-decoded.bmp");
  const std::string j2k = temp_file("photo.j2k"), j2k_decoded = temp_file("photo-j2k.pgm");
  write_gray_bmp(bmp.c_str(), image);
  write_pgm(pgm, image);
  const std::string thread_option = "--threads=" + std::to_string(threads > 0 ? threads : machine_threads());
  double kor_total = 0, library_total = 0, opj_total = 0;
  bool ok = true;
  for (auto _ : st) {
    kor_total += seconds_of(
        {kor, "encode", "--wavelet", "daub4", "--max-planes", std::to_string(cap), thread_option, bmp, koz}, ok);
    kor_total += seconds_of({kor, "decode", thread_option, koz, decoded}, ok);
    opj_total += seconds_of({opj_compress, "-i", pgm, "-o", j2k, "-r", "16"}, ok);
    opj_total += seconds_of({opj_decompress, "-i", j2k, "-o", j2k_decoded}, ok);
    const auto start = std::chrono::steady_clock::now();
    tzerotree_encoder_state state;
    ok = ok && encode(side, photo, cap, state);
    timage rebuilt;
    tzerotree_decoder_state decoder;
    ok = ok && zerotree_decode_file(file_for(side, photo, cap).c_str(), 0, rebuilt, decoder);
    library_total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (!ok) st.SkipWithError("a run failed");
  const double n = double(st.iterations());
  st.counters["kor_ms"] = 1000 * kor_total / n;
  st.counters["library_ms"] = 1000 * library_total / n;
  st.counters["openjpeg_ms"] = 1000 * opj_total / n;
  st.counters["kor_per_openjpeg"] = kor_total / opj_total;
  st.counters["library_per_openjpeg"] = library_total / opj_total;
  st.counters["koz_bytes"] = double(file_size(koz));
  st.counters["koz_bpp"] = 8.0 * double(file_size(koz)) / (double(side) * side);
  st.counters["j2k_bytes"] = double(file_size(j2k));
}

}  // namespace

// Caps near 0.6 bpp (11, 13 and 15 planes of the photo at 512, 1024 and
// 2048) and every plane (cap 0).
BENCHMARK(BM_zerotree_versus_openjpeg)
    ->ArgNames({"side", "cap"})
    ->Args({512, 11})
    ->Args({1024, 13})
    ->Args({2048, 15})
    ->Args({512, 0})
    ->Args({1024, 0})
    ->Args({2048, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

BENCHMARK(BM_zerotree_encode)
    ->ArgNames({"side", "cap", "synthetic"})
    ->Args({512, 0, photo})
    ->Args({1024, 0, photo})
    ->Args({2048, 0, photo})
    ->Args({2048, 0, synthetic})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int cap = 1; cap <= 14; ++cap) b->Args({1024, cap, photo});
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_zerotree_decode)
    ->ArgNames({"side", "cap", "synthetic", "progressive"})
    ->Args({512, 0, photo, 0})
    ->Args({1024, 0, photo, 0})
    ->Args({2048, 0, photo, 0})
    ->Args({2048, 0, photo, 1})
    ->Args({2048, 0, synthetic, 0})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int cap = 1; cap <= 14; ++cap) b->Args({1024, cap, photo, 0});
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  static const char flag[] = "--threads=";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], flag, sizeof flag - 1) == 0)
      threads = std::atoi(argv[i] + sizeof flag - 1);
    else
      rest.push_back(argv[i]);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
