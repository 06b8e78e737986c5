// Feeds arbitrary bytes to the zerotree decoder as a ".koz" file and checks
// what it yields: either nothing (a refused header), or an N × N image (N a
// power of two) with pass counts that agree with the header and with where
// the data ran out.
// Sides up to 1024 are decoded (a pass costs what its symbols cost, but a
// side alone still makes the decoder allocate and rebuild N² cells, whatever
// the file length); larger legal sides stop early. One worker thread, so that
// runs are repeatable and parallel fuzzing jobs do not compete.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "image/timage.h"
#include "platform/silent_answerer.h"
#include "wavelet/worker_threads.h"
#include "zerotree/zerotree_decoding.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::int32_t fuzzed_side_limit = 1024;
constexpr std::int32_t progressive_side_limit = 128;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tsilent_answerer silent;
  set_message_answerer(&silent);
  set_worker_threads(1);

  std::int32_t side = 0;
  if (size >= 6) {
    std::memcpy(&side, data + 2, sizeof side);
    if (side > fuzzed_side_limit && side <= 16249) return 0;
  }
  if (size == 0) return 0;
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;

  timage image;
  tzerotree_decoder_state state;
  int shown = 0;
  // Every pass rebuilt is up to 21 rebuilds of N²: kept to the small sides,
  // where the progressive paths are the same code.
  const int progressive = static_cast<int>(size & 1) && side <= progressive_side_limit;
  const int result = zerotree_decode_stream(file, "fuzz.koz", progressive, image, state,
                                            [&](const timage& rebuilt, int plane, int total) {
                                              check(rebuilt.rows == side && rebuilt.cols == side);
                                              check(plane >= 0 && plane <= state.bit_plane);
                                              check(total == state.bit_plane_total);
                                              ++shown;
                                            });
  std::fclose(file);

  if (!result) {
    check(size < 18 || side < 1 || side > 16249 || shown == 0);
    return 0;
  }
  check(size >= 18 && side >= 1 && side <= fuzzed_side_limit && (side & (side - 1)) == 0);
  check(image.rows == side && image.cols == side);
  check(shown >= 1);
  check(state.bit_plane >= 0 && state.bit_plane <= koz_max_top_plane_for(side) + 1);
  // A plane total of 0 reads no pass; a negative one reads a single pass.
  const int total = state.bit_plane_total;
  const int most_passes = total == 0 ? 0 : total < 0 ? 1 : total;
  if (state.data_ended_in_pass != 0) {
    check(state.data_ended_in_pass == state.bit_plane + 1);
    check(state.bit_plane < most_passes);
  } else {
    check(state.bit_plane <= most_passes);
  }
  if (!progressive) check(shown == 1);
  return 0;
}
