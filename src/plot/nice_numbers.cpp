#include "plot/nice_numbers.h"

const float incr_array[nice_number_count] = {0.01f, 0.05f, 0.1f, 0.5f, 1.0f,   2.0f,   5.0f,   10.0f,
                                             25.0f, 50.0f, 100.0f, 200.0f, 250.0f, 500.0f, 1000.0f};
const int dec_places_array[nice_number_count] = {2, 2, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
const int len_array[nice_number_count] = {5, 5, 5, 5, 5, 5, 5, 6, 6, 7, 7, 8, 8, 8, 8};

namespace {

// Whole tics beyond the first that `candidate` puts into `range`, in double.
int tics_beyond_first(float range, float candidate) {
  const double n = static_cast<double>(range) / static_cast<double>(candidate) - 1.0;
  // Far outside int only for absurd ranges; such a count is simply "too many".
  if (!(n < 2147483647.0)) return 2147483647;
  if (!(n > -2147483647.0)) return -2147483647;
  return static_cast<int>(n);
}

}  // namespace

bool get_nice_numbers(float range, int max_tics, float* incr, int* dec_places, int* len) {
  const float r = static_cast<float>(static_cast<double>(range) / max_tics);
  *incr = r;
  float candidate;
  bool may_double = true;
  if (r < incr_array[0]) {
    candidate = incr_array[0];
    *dec_places = 3;
    *len = 5;
    may_double = false;
  } else if (r > incr_array[nice_number_count - 1]) {
    candidate = incr_array[nice_number_count - 1];
    *dec_places = 0;
    *len = 8;
  } else {
    int i = 0;
    while (i + 1 < nice_number_count && incr_array[i + 1] <= r) ++i;
    candidate = incr_array[i];
    *dec_places = dec_places_array[i];
    *len = len_array[i];
  }
  int n = tics_beyond_first(range, candidate);
  // An infinite range would double for ever; it has no nice increment.
  while (may_double && n > max_tics && candidate < 3.0e38f) {
    candidate = 2.0f * candidate;
    n = tics_beyond_first(range, candidate);
  }
  if (n < 1 || n > max_tics) return false;
  *incr = candidate;
  return true;
}
