#include "zerotree/bit_planes.h"

#include <cmath>

float pos_power_of_2(int n) {
  float result = 1.0f;
  for (int k = 0; k < n; ++k) result *= 2.0f;
  return result;
}

float get_threshold(float max_abs, int& top_plane) {
  top_plane = 0;
  float t = 1.0f;
  const float magnitude = std::fabs(max_abs);
  // Strict: a magnitude equal to a power of two stays below the next plane.
  // Once t overflows to infinity the comparison fails, so this ends for any
  // input, NaN included.
  while (magnitude > t) {
    t = 2.0f * t;
    top_plane = top_plane + 1;
  }
  top_plane = top_plane - 1;
  return t / 2.0f;
}

int bit_plane_total_for(int top_plane, int cap) {
  const int planes = top_plane + 1;
  return (cap != 0 && cap < planes) ? cap : planes;
}
