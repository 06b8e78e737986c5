// The whole `kor compress` road on a 2048 x 2048 picture: read the BMP,
// convert it to gray, transform, keep 10 %, transform back, write the gray
// BMP — once in-process through the library the command line calls, and once
// as the kor process itself (found next to this benchmark's build folder).
//
//   cli_bench --write-test-image=PATH   writes the 2048² test picture and exits
//                                       (for timing `kor compress PATH out.bmp`
//                                       with hyperfine)

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "image/bmp_gray_image.h"
#include "image/bmp_matrix_limit.h"
#include "image/bmp_reader.h"
#include "image/bmp_writer.h"
#include "image/timage.h"
#include "platform/message_seam.h"
#include "wavelet/compression_pipeline.h"
#include "wavelet/wavelet_settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int side = 2048;

// Answers every report silently, so the timing is of the computation.
class tquiet_answerer : public tmessage_answerer {
 public:
  int answer(HWND, const char*, const char*, unsigned) override { return IDOK; }
};

// A picture with what compresses and what does not: smooth shading, sharp
// discs and a little noise.
void make_test_picture(timage& image) {
  image.allocate_image_struct(side, side);
  std::mt19937 random(2048);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j) {
      double v = 60.0 + 50.0 * std::sin(i / 97.0) * std::cos(j / 131.0) + (i + j) / 40.0;
      const double di = (i % 512) - 256.0, dj = (j % 512) - 256.0;
      if (di * di + dj * dj < 120.0 * 120.0) v += 70.0;
      v += noise(random);
      image.pixels[i][j] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

std::string test_picture_path() {
  static const std::string path = [] {
    const fs::path file = fs::temp_directory_path() / "kor-cli-bench-2048.bmp";
    timage picture;
    make_test_picture(picture);
    write_gray_bmp(file.string().c_str(), picture);
    return file.string();
  }();
  return path;
}

int compress_file(const char* in, const char* out, float percent) {
  tbmp_file bmp;
  if (!read_bmp_file(in, bmp)) return 0;
  if (!check_bmp_fits_matrix(bmp.header.width, bmp.header.height)) return 0;
  timage source;
  timage result;
  if (!bmp_to_gray_image(bmp, source)) return 0;
  twavelet_settings settings;
  settings.compression_percent = percent;
  return get_wavelet_compressed_image(source, settings, result) && write_gray_bmp(out, result);
}

void BM_compress_pipeline_2048(benchmark::State& state) {
  const std::string in = test_picture_path();
  const std::string out = (fs::temp_directory_path() / "kor-cli-bench-out.bmp").string();
  tquiet_answerer quiet;
  tmessage_answerer* previous = set_message_answerer(&quiet);
  for (auto _ : state)
    if (!compress_file(in.c_str(), out.c_str(), 10.0f)) state.SkipWithError("compress failed");
  set_message_answerer(previous);
}
BENCHMARK(BM_compress_pipeline_2048)->Unit(benchmark::kMillisecond);

// kor lives in <build>/src/app/kor; this benchmark in <build>/bench/.
std::string kor_binary() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return "";
  const fs::path kor = self.parent_path().parent_path() / "src" / "app" / "kor";
  return fs::exists(kor) ? kor.string() : "";
}

int run_quietly(const std::string& program, const std::string& in, const std::string& out) {
  const pid_t child = fork();
  if (child == 0) {
    std::FILE* null = std::freopen("/dev/null", "w", stderr);
    (void)null;
    execl(program.c_str(), program.c_str(), "compress", in.c_str(), out.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_kor_compress_process_2048(benchmark::State& state) {
  const std::string kor = kor_binary();
  if (kor.empty()) {
    state.SkipWithError("kor binary not found next to the bench folder");
    return;
  }
  const std::string in = test_picture_path();
  const std::string out = (fs::temp_directory_path() / "kor-cli-bench-process.bmp").string();
  for (auto _ : state)
    if (run_quietly(kor, in, out) != 0) state.SkipWithError("kor compress failed");
}
BENCHMARK(BM_kor_compress_process_2048)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  static const char flag[] = "--write-test-image=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], flag, sizeof flag - 1) == 0) {
      timage picture;
      make_test_picture(picture);
      return write_gray_bmp(argv[i] + sizeof flag - 1, picture) ? 0 : 1;
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
