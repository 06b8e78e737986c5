#include "wavelet/decimate_array.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <vector>

// How the one-pass kept-list algorithm is reproduced without its rescans.
//
// The algorithm fills a list with the first `keep` elements, then lets every
// later element whose magnitude exceeds the list's least replace the eviction
// candidate: the first list slot of strictly smallest magnitude, or the element
// inserted last when nothing in the list is strictly smaller than it.
//
// Let T be the keep-th largest magnitude of the matrix. The list always holds
// `keep` elements, so its least is at most T: an element above T enters and is
// never evicted, and in the end the list holds nothing below T. Only the
// choice among elements equal to T is left, and there is none when exactly as
// many equal T as there is room for beside the larger ones — then finding T
// settles everything.
//
// Otherwise what matters is the moment the least reaches T. From then on
// every element above T evicts one of the listed elements equal to T: first
// the candidate of that moment, then always the first slot holding T; later
// elements equal to T never enter. So only the slots of the listed elements
// equal to T are needed. Those among the first `keep` elements have their
// positions as slots; when no other one enters before that moment, counting
// is enough. Else the list is replayed for the elements not above T only (the
// larger ones just take the candidate's slot for good) up to that moment. The
// replay keeps the listed elements in buckets by magnitude range; as the
// least only grows and every entering element exceeds it, only the bucket
// holding the least needs ordering by (magnitude, slot).
//
// NaN magnitudes compare false: a NaN in the first `keep` elements is never
// the candidate and stays, a later one never enters. Without them the rest is
// the same game with as many fewer slots.

namespace {

// A magnitude (fabs of a float, so the sign bit is clear and it is no NaN
// here) orders like its bit pattern read as an unsigned integer.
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

// Ordering key of a listed element: magnitude, then slot, so the smallest key
// is the first slot of the smallest magnitude. Slots are numbered from 1; the
// low word 0 marks the element just inserted that no other listed element
// undercuts (it is the candidate although an earlier slot may hold the same
// magnitude); its real slot is then held aside.
std::uint64_t order_key(float magnitude, std::uint32_t slot) {
  return (static_cast<std::uint64_t>(magnitude_bits(magnitude)) << 32) | slot;
}

// Buckets are ranges of magnitude bit patterns: 8 exponent bits and the top 8
// mantissa bits, so one bucket spans magnitudes within 0.4 % of each other.
constexpr int kbucket_shift = 15;
constexpr std::size_t kbucket_count = std::size_t{1} << (31 - kbucket_shift);

std::uint32_t bucket_of(float magnitude) { return magnitude_bits(magnitude) >> kbucket_shift; }

// Sorts keys ascending. Buckets of tied magnitudes can be large and differ
// only in their slot bytes, so large ones are sorted by those bytes alone, a
// byte at a time (least significant first, each pass stable).
void sort_keys(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch) {
  if (keys.size() < 512) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  std::uint64_t differing = 0;
  for (std::uint64_t key : keys) differing |= key ^ keys[0];
  scratch.resize(keys.size());
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differing >> shift) & 0xff) == 0) continue;
    std::size_t start[257] = {};
    for (std::uint64_t key : keys) ++start[((key >> shift) & 0xff) + 1];
    for (int d = 0; d < 256; ++d) start[d + 1] += start[d];
    for (std::uint64_t key : keys) scratch[start[(key >> shift) & 0xff]++] = key;
    keys.swap(scratch);
  }
}

// The listed elements that may still be evicted (those not above T), with the
// eviction candidate. The bucket holding the least is sorted once when the
// least reaches it and used up from the front; elements inserted into it
// meanwhile wait in a small min-heap beside it. The candidate is the smaller
// front of the two. Allocation failures throw std::bad_alloc.
class tkept_list {
 public:
  // Slot s starts with the element at row-major position s - 1.
  tkept_list(unsigned keep, float threshold)
      : buckets_(kbucket_count), position_(keep + std::size_t{1}), threshold_(threshold) {
    for (std::size_t slot = 1; slot <= keep; ++slot)
      position_[slot] = static_cast<std::uint32_t>(slot - 1);
  }

  // The first elements not above T, in order; then `start` with their least.
  void fill(std::uint32_t slot, float magnitude) {
    buckets_[bucket_of(magnitude)].push_back(order_key(magnitude, slot));
  }
  void start(float least) {
    current_ = bucket_of(least);
    load_current(0, 0.0f);
  }

  float least() const { return magnitude_of_key(candidate_key()); }

  // An element above T took the candidate's slot; it never leaves again.
  void evict_candidate() {
    drop_candidate();
    if (current_size() == 0) advance(0, 0.0f);
  }

  // An element not above T, but above the least, took the candidate's slot.
  void replace_candidate(std::uint32_t index, float magnitude) {
    const std::uint32_t slot = drop_candidate();
    // Only the positions of elements equal to T are ever asked for.
    if (magnitude == threshold_) position_[slot] = index;
    const std::uint32_t bucket = bucket_of(magnitude);
    if (bucket == current_) {
      // Elements outside the current bucket lie in higher ones, so only the
      // bucket can hold a magnitude strictly smaller than the new one.
      if (current_size() > 0 && magnitude_of_key(candidate_key()) < magnitude) {
        side_push(order_key(magnitude, slot));
      } else {
        side_push(order_key(magnitude, 0));
        held_ = slot;
      }
      return;
    }
    buckets_[bucket].push_back(order_key(magnitude, slot));
    if (current_size() == 0) advance(slot, magnitude);
  }

  // Once the least is T, every listed element equals T: the positions of the
  // first `count` of them in eviction order (the candidate, then by slot).
  std::vector<std::uint32_t> first_evicted(std::size_t count) const {
    std::vector<std::uint64_t> tied(run_.begin() + static_cast<std::ptrdiff_t>(run_at_),
                                    run_.end());
    tied.insert(tied.end(), side_.begin(), side_.end());
    count = std::min(count, tied.size());
    std::partial_sort(tied.begin(), tied.begin() + static_cast<std::ptrdiff_t>(count), tied.end());
    std::vector<std::uint32_t> positions;
    for (std::size_t k = 0; k < count; ++k) positions.push_back(position_[slot_of(tied[k])]);
    return positions;
  }

 private:
  std::uint32_t slot_of(std::uint64_t key) const {
    const std::uint32_t slot = static_cast<std::uint32_t>(key);
    return slot != 0 ? slot : held_;
  }

  std::size_t current_size() const { return run_.size() - run_at_ + side_.size(); }
  bool candidate_in_run() const {
    return run_at_ < run_.size() && (side_.empty() || run_[run_at_] < side_[0]);
  }
  std::uint64_t candidate_key() const { return candidate_in_run() ? run_[run_at_] : side_[0]; }

  // Removes the candidate; returns its slot.
  std::uint32_t drop_candidate() {
    const std::uint32_t slot = slot_of(candidate_key());
    if (candidate_in_run()) {
      ++run_at_;
    } else {
      side_pop();
    }
    return slot;
  }

  // The current bucket is used up: the next one holding elements becomes it.
  void advance(std::uint32_t inserted, float magnitude) {
    do ++current_;
    while (buckets_[current_].empty());
    load_current(inserted, magnitude);
  }

  // Sorts the current bucket into the run. `inserted` (when not 0) is the slot
  // just given `magnitude`, possibly in this bucket: if nothing in the bucket
  // is strictly smaller, it is the candidate itself.
  void load_current(std::uint32_t inserted, float magnitude) {
    std::vector<std::uint64_t>& bucket = buckets_[current_];
    run_.swap(bucket);
    run_at_ = 0;
    std::vector<std::uint64_t>().swap(bucket);
    if (inserted != 0 && bucket_of(magnitude) == current_) {
      const std::uint64_t inserted_key = order_key(magnitude, inserted);
      std::uint64_t smallest = std::numeric_limits<std::uint64_t>::max();
      for (std::uint64_t key : run_) smallest = std::min(smallest, key);
      if (!(magnitude_of_key(smallest) < magnitude)) {
        *std::find(run_.begin(), run_.end(), inserted_key) = order_key(magnitude, 0);
        held_ = inserted;
      }
    }
    sort_keys(run_, scratch_);
  }

  // The side heap: a 0-based binary min-heap.
  void side_push(std::uint64_t key) {
    side_.push_back(key);
    std::push_heap(side_.begin(), side_.end(), std::greater<std::uint64_t>());
  }
  void side_pop() {
    std::pop_heap(side_.begin(), side_.end(), std::greater<std::uint64_t>());
    side_.pop_back();
  }

  std::vector<std::vector<std::uint64_t>> buckets_;  // unordered, above the current one
  std::vector<std::uint64_t> run_;                   // the current bucket, sorted
  std::size_t run_at_ = 0;                           // its first key still listed
  std::vector<std::uint64_t> side_;                  // inserted into the current bucket
  std::vector<std::uint32_t> position_;              // slot → position of its element equal to T
  float threshold_;                                  // T
  std::vector<std::uint64_t> scratch_;               // for sorting runs
  std::uint32_t current_ = 0;                        // the bucket holding the least
  std::uint32_t held_ = 0;                           // the candidate's slot while its key ends in 0
};

// What the replay leaves to remove beside the elements below T.
struct tties_removed {
  std::size_t refused_from;            // elements equal to T from here on never enter
  std::vector<std::uint32_t> evicted;  // listed elements equal to T evicted later
};

// Replays the list for the elements not above `threshold` until the least
// reaches it, then counts the elements above it still to come.
tties_removed remove_ties(float** matrix, int rows, int cols, unsigned keep, float threshold) {
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  tkept_list list(keep, threshold);
  float least = std::numeric_limits<float>::infinity();
  std::size_t index = 0;
  int i = 1, j = 1;  // the position of `index`
  const auto step = [&] {
    ++index;
    if (++j > cols) j = 1, ++i;
  };
  for (; index < keep; step()) {
    const float magnitude = std::fabs(matrix[i][j]);
    if (magnitude <= threshold) {
      list.fill(static_cast<std::uint32_t>(index + 1), magnitude);
      least = std::min(least, magnitude);
    }
  }
  list.start(least);
  least = list.least();

  // The least can only reach T at an insertion, or be there already.
  for (; index < n && least != threshold; step()) {
    const float magnitude = std::fabs(matrix[i][j]);
    if (!(magnitude > least)) continue;
    if (magnitude > threshold) {
      list.evict_candidate();
    } else {
      list.replace_candidate(static_cast<std::uint32_t>(index), magnitude);
    }
    least = list.least();
  }
  const std::size_t refused_from = index;
  std::size_t evictions = 0;  // by elements above T, from then on
  for (; index < n; step()) evictions += std::fabs(matrix[i][j]) > threshold;
  return {refused_from, list.first_evicted(evictions)};
}

// The least reaches T when `places` magnitudes of at least T have been seen.
// If no element equal to T enters the list before then (other than the one
// that completes the count), the listed elements equal to T are those among
// the first `keep` elements, whose slots are their positions, plus perhaps
// that last one, which is then the candidate: no replay is needed. Typical
// when T is 0 and the list starts full of zeros. False when a replay is.
bool remove_ties_without_replay(float** matrix, int rows, int cols, unsigned keep, float threshold,
                                std::size_t places, tties_removed* ties) {
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  std::size_t reached = 0;
  std::size_t index = 0;
  int i = 1, j = 1;  // the position of `index`
  const auto step = [&] {
    ++index;
    if (++j > cols) j = 1, ++i;
  };
  for (; index < keep; step()) reached += std::fabs(matrix[i][j]) >= threshold;
  bool last_is_tie = false;
  std::uint32_t last = 0;
  for (; reached < places && index < n; step()) {
    const float magnitude = std::fabs(matrix[i][j]);
    if (!(magnitude >= threshold)) continue;
    if (++reached < places) {
      if (magnitude == threshold) return false;
    } else {
      last_is_tie = magnitude == threshold;
      last = static_cast<std::uint32_t>(index);
    }
  }
  ties->refused_from = index;
  std::size_t evictions = 0;
  for (; index < n; step()) evictions += std::fabs(matrix[i][j]) > threshold;
  ties->evicted.clear();
  if (evictions > 0 && last_is_tie) {
    ties->evicted.push_back(last);
    --evictions;
  }
  // The rest in slot order: the first ones equal to T among the first `keep`.
  for (index = 0, i = 1, j = 1; index < keep && evictions > 0; step()) {
    if (std::fabs(matrix[i][j]) == threshold) {
      ties->evicted.push_back(static_cast<std::uint32_t>(index));
      --evictions;
    }
  }
  return true;
}

// T, found by counting magnitude bit patterns: the top 16 bits over the whole
// matrix, then the low 16 bits of those in T's top bin. Two reading passes
// and two small tables, where sorting or selecting would need a copy.
struct tthreshold {
  float magnitude = 0.0f;  // T
  std::size_t places = 0;  // list slots not held by NaN
  std::size_t above = 0;   // magnitudes above T
  std::size_t equal = 0;   // magnitudes equal to T
  bool any_nan = false;
  bool keeps_all = false;  // no more magnitudes than places: nothing is evicted
};

tthreshold find_threshold(float** matrix, int rows, int cols, unsigned keep) {
  constexpr std::uint32_t infinity_bits = 0x7f800000u;  // anything above is NaN
  tthreshold t;
  std::vector<std::uint32_t> high(std::size_t{1} << 16);
  std::size_t nan = 0;
  std::size_t listed_nan = 0;
  for (int i = 1; i <= rows; ++i) {
    const float* row = matrix[i];
    for (int j = 1; j <= cols; ++j) {
      const std::uint32_t bits = magnitude_bits(std::fabs(row[j]));
      if (bits > infinity_bits) {
        ++nan;
        listed_nan +=
            static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(cols) + (j - 1) < keep;
      } else {
        ++high[bits >> 16];
      }
    }
  }
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) - nan;
  t.any_nan = nan > 0;
  t.places = keep - listed_nan;  // at least 1: element (1, 1) is no NaN
  if (t.places >= count) {
    t.keeps_all = true;
    return t;
  }

  // Walk down from the largest patterns until the places are used up.
  std::size_t remaining = t.places;
  std::uint32_t top = 0xffff;
  while (high[top] < remaining) remaining -= high[top--];
  t.above = t.places - remaining;

  std::vector<std::uint32_t> low(std::size_t{1} << 16);
  for (int i = 1; i <= rows; ++i) {
    const float* row = matrix[i];
    for (int j = 1; j <= cols; ++j) {
      const std::uint32_t bits = magnitude_bits(std::fabs(row[j]));
      if ((bits >> 16) == top && bits <= infinity_bits) ++low[bits & 0xffff];
    }
  }
  std::uint32_t bottom = 0xffff;
  while (low[bottom] < remaining) {
    remaining -= low[bottom];
    t.above += low[bottom--];
  }
  t.equal = low[bottom];
  const std::uint32_t bits = top << 16 | bottom;
  std::memcpy(&t.magnitude, &bits, sizeof t.magnitude);
  return t;
}

}  // namespace

int decimate_array(float** matrix, int rows, int cols, unsigned keep) {
  if (rows <= 0 || cols <= 0) return 1;
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  if (keep == 0) {
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) matrix[i][j] = 0.0f;
    return 1;
  }
  if (keep >= n) return 1;
  // Positions are held in 32 bits; no float matrix comes near that.
  if (n > std::numeric_limits<std::uint32_t>::max()) return 0;

  // The least starts at element (1, 1) and only a strictly smaller magnitude
  // moves it. A NaN there holds it for good: nothing compares greater, so the
  // first `keep` elements stay and all others go.
  const int first_row = static_cast<int>(keep / cols) + 1;
  const int first_col = static_cast<int>(keep % cols) + 1;
  const auto drop_nan_after_list = [&](bool everything) {
    for (int i = first_row, j = first_col; i <= rows; ++i, j = 1)
      for (; j <= cols; ++j)
        if (everything || std::isnan(matrix[i][j])) matrix[i][j] = 0.0f;
  };
  if (std::isnan(matrix[1][1])) {
    drop_nan_after_list(true);
    return 1;
  }

  try {
    const tthreshold threshold_of_keep = find_threshold(matrix, rows, cols, keep);
    if (threshold_of_keep.keeps_all) {
      drop_nan_after_list(false);
      return 1;
    }
    const float threshold = threshold_of_keep.magnitude;

    tties_removed ties{n, {}};
    if (threshold_of_keep.equal != threshold_of_keep.places - threshold_of_keep.above &&
        !remove_ties_without_replay(matrix, rows, cols, keep, threshold, threshold_of_keep.places,
                                    &ties))
      ties = remove_ties(matrix, rows, cols, keep, threshold);

    std::size_t index = 0;
    for (int i = 1; i <= rows; ++i) {
      float* row = matrix[i];
      if (index + static_cast<std::size_t>(cols) <= ties.refused_from) {
        for (int j = 1; j <= cols; ++j) row[j] = std::fabs(row[j]) < threshold ? 0.0f : row[j];
      } else {
        for (int j = 1; j <= cols; ++j) {
          const float magnitude = std::fabs(row[j]);
          if (magnitude < threshold ||
              (magnitude == threshold && index + (j - 1) >= ties.refused_from))
            row[j] = 0.0f;
        }
      }
      index += static_cast<std::size_t>(cols);
    }
    for (std::uint32_t at : ties.evicted) matrix[at / cols + 1][at % cols + 1] = 0.0f;
    if (threshold_of_keep.any_nan) drop_nan_after_list(false);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}
