#include "wavelet/decimate_array.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// A magnitude (fabs of a float, so the sign bit is clear) orders like its bit
// pattern read as an unsigned integer; NaN patterns sort above +infinity,
// which is where the one-pass algorithm leaves them: a listed NaN is never
// strictly smaller than anything and so is never replaced.
std::uint32_t magnitude_bits(float magnitude) {
  std::uint32_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  return bits;
}

float magnitude_of_key(std::uint64_t key) {
  const std::uint32_t bits = static_cast<std::uint32_t>(key >> 32);
  float magnitude;
  std::memcpy(&magnitude, &bits, sizeof magnitude);
  return magnitude;
}

// Heap key of a list slot: magnitude first, then slot number, so the heap top
// is the first slot holding the strictly smallest magnitude. Slot numbers run
// from 1; the low word 0 marks a top that was just filled with a magnitude no
// other slot undercuts (it must stay the candidate although an earlier slot may
// hold the same magnitude), and the top's real slot is then held aside.
std::uint64_t heap_key(float magnitude, std::uint32_t slot) {
  return (static_cast<std::uint64_t>(magnitude_bits(magnitude)) << 32) | slot;
}

template <typename T>
std::unique_ptr<T[]> try_allocate(std::size_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

// Binary min-heap of slot keys, 1-based (heap[1] is the top).
void sift_down(std::uint64_t* heap, std::size_t size, std::size_t at) {
  const std::uint64_t moving = heap[at];
  for (;;) {
    std::size_t child = 2 * at;
    if (child > size) break;
    if (child < size && heap[child + 1] < heap[child]) ++child;
    if (heap[child] >= moving) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = moving;
}

// Smallest key among the top's children; all ones when the top has none.
std::uint64_t smallest_below_top(const std::uint64_t* heap, std::size_t size) {
  std::uint64_t smallest = std::numeric_limits<std::uint64_t>::max();
  if (size >= 2) smallest = heap[2];
  if (size >= 3 && heap[3] < smallest) smallest = heap[3];
  return smallest;
}

}  // namespace

unsigned decimate_keep_count(float percent, int rows, int cols) {
  const long double product = 0.01L * percent * rows * cols;
  if (!(product > 0.0L)) return 0;
  if (product >= static_cast<long double>(std::numeric_limits<unsigned>::max()))
    return std::numeric_limits<unsigned>::max();
  return static_cast<unsigned>(product);
}

int decimate_array(float** matrix, int rows, int cols, unsigned keep) {
  if (rows <= 0 || cols <= 0) return 1;
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  if (keep == 0) {
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) matrix[i][j] = 0.0f;
    return 1;
  }
  if (keep >= n) return 1;
  // Row-major indices are held in 32 bits; no float matrix comes near that.
  if (n > std::numeric_limits<std::uint32_t>::max()) return 0;

  // The kept list: slot s (1 .. keep) holds the row-major index of its element.
  auto listed = try_allocate<std::uint32_t>(std::size_t{keep} + 1);
  auto heap = try_allocate<std::uint64_t>(std::size_t{keep} + 1);
  if (!listed || !heap) return 0;

  const auto element = [&](std::uint32_t index) -> float& {
    return matrix[index / cols + 1][index % cols + 1];
  };

  // Filling: the first `keep` elements in row-major order.
  for (std::uint32_t slot = 1; slot <= keep; ++slot) {
    const std::uint32_t index = slot - 1;
    listed[slot] = index;
    heap[slot] = heap_key(std::fabs(element(index)), slot);
  }
  const std::size_t size = keep;
  for (std::size_t at = size / 2; at >= 1; --at) sift_down(heap.get(), size, at);

  // The running minimum starts at element (1, 1); only a strictly smaller
  // magnitude moves it, so a NaN there holds it for good and every later
  // element is dropped (nothing compares greater than NaN).
  float least = std::fabs(matrix[1][1]);
  if (!std::isnan(least)) least = magnitude_of_key(heap[1]);
  std::uint32_t held_slot = 0;  // the top's slot while its key's low word is 0

  // Selecting: every later element, row by row, from just after the list.
  const int first_row = static_cast<int>(keep / cols) + 1;
  int j = static_cast<int>(keep % cols) + 1;
  for (int i = first_row; i <= rows; ++i, j = 1) {
    float* row = matrix[i];
    for (; j <= cols; ++j) {
      const float magnitude = std::fabs(row[j]);
      if (!(magnitude > least)) {
        row[j] = 0.0f;
        continue;
      }
      const std::uint32_t slot =
          held_slot != 0 ? held_slot : static_cast<std::uint32_t>(heap[1] & 0xffffffffu);
      element(listed[slot]) = 0.0f;
      listed[slot] = static_cast<std::uint32_t>(i - 1) * static_cast<std::uint32_t>(cols) +
                     static_cast<std::uint32_t>(j - 1);
      const std::uint64_t rest = smallest_below_top(heap.get(), size);
      if (magnitude_of_key(rest) < magnitude) {
        // Some other slot is strictly smaller: the first of the smallest is next.
        heap[1] = heap_key(magnitude, slot);
        sift_down(heap.get(), size, 1);
        held_slot = 0;
        least = magnitude_of_key(heap[1]);
      } else {
        // Nothing is strictly smaller than the new element: it is next itself.
        heap[1] = heap_key(magnitude, 0);
        held_slot = slot;
        least = magnitude;
      }
    }
  }
  return 1;
}
