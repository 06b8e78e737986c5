// Zerotree encoding and decoding of a 1024 × 1024 picture at every plane
// count (the cap 1 … n + 1), and of a 2048 × 2048 one with all planes.
// Times are whole runs: transform, passes, file writing or reading, and the
// inverse transform of the decoder; the reports go to a silent answerer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "image/timage.h"
#include "platform/silent_answerer.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"

namespace {

tsilent_answerer silent;

// Something like a photograph: smooth shading, hard-edged shapes, fine texture
// and a little noise, so every band has work.
const timage& picture(int side) {
  static std::map<int, std::unique_ptr<timage>> cache;
  auto& slot = cache[side];
  if (slot) return *slot;
  slot = std::make_unique<timage>(side, side);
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
      slot->pixels[i][j] = static_cast<unsigned char>(g < 0 ? 0 : g > 255 ? 255 : g);
    }
  }
  return *slot;
}

std::string file_for(int side, int cap) {
  return "/tmp/kor-zerotree-bench-" + std::to_string(side) + "-" + std::to_string(cap) + ".koz";
}

int encode(int side, int cap, tzerotree_encoder_state& state) {
  tzerotree_encoder_settings settings;
  tzerotree_encoder_hooks hooks;
  hooks.max_bit_plane = [cap] { return cap; };
  timage map_picture;
  return zerotree_encoding(picture(side), settings, file_for(side, cap).c_str(), map_picture, state, hooks);
}

int planes_of(int side) {
  tzerotree_encoder_state state;
  encode(side, 0, state);
  return state.bit_plane_total;
}

void BM_zerotree_encode(benchmark::State& st) {
  set_message_answerer(&silent);
  const int side = static_cast<int>(st.range(0)), cap = static_cast<int>(st.range(1));
  picture(side);
  for (auto _ : st) {
    tzerotree_encoder_state state;
    if (!encode(side, cap, state)) st.SkipWithError("encoding failed");
    benchmark::DoNotOptimize(state.bit_plane);
  }
  std::FILE* f = std::fopen(file_for(side, cap).c_str(), "rb");
  if (f) {
    std::fseek(f, 0, SEEK_END);
    st.counters["file_bytes"] = double(std::ftell(f));
    std::fclose(f);
  }
}

void BM_zerotree_decode(benchmark::State& st) {
  set_message_answerer(&silent);
  const int side = static_cast<int>(st.range(0)), cap = static_cast<int>(st.range(1));
  const int progressive = static_cast<int>(st.range(2));
  {
    tzerotree_encoder_state state;
    encode(side, cap, state);
  }
  const std::string path = file_for(side, cap);
  for (auto _ : st) {
    timage image;
    tzerotree_decoder_state state;
    if (!zerotree_decode_file(path.c_str(), progressive, image, state)) st.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(image.pixels);
  }
}

void every_plane(benchmark::internal::Benchmark* b, int with_progressive) {
  set_message_answerer(&silent);
  const int planes = planes_of(1024);
  for (int cap = 1; cap <= planes; ++cap) {
    if (with_progressive) b->Args({1024, cap, 0});
    else b->Args({1024, cap});
  }
  if (with_progressive) {
    b->Args({1024, planes, 1});
    b->Args({2048, 0, 0});
    b->Args({2048, 0, 1});
  } else {
    b->Args({2048, 0});
  }
}

}  // namespace

BENCHMARK(BM_zerotree_encode)
    ->Apply([](benchmark::internal::Benchmark* b) { every_plane(b, 0); })
    ->ArgNames({"side", "cap"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zerotree_decode)
    ->Apply([](benchmark::internal::Benchmark* b) { every_plane(b, 1); })
    ->ArgNames({"side", "cap", "progressive"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
