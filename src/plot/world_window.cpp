#include "plot/world_window.h"

#include <cmath>

#include "plot/graph_setup.h"
#include "plot/graph_window_struct.h"

namespace {

// The one-unit window for a range that is (nearly) nothing.
void widen_empty_range(float low, float* high, float* range) {
  if (std::fabs(*range) < 1e-8) {
    *range = 1.0f;
    *high = low + 1.0f;
  }
}

// Moves `value` into the interval between the two ends, whichever is lower:
// a window given high end first clamps like any other.
bool clamp_to(double* value, float end_a, float end_b) {
  const double low = end_a < end_b ? end_a : end_b;
  const double high = end_a < end_b ? end_b : end_a;
  if (*value > high) {
    *value = high;
    return false;
  }
  if (*value < low) {
    *value = low;
    return false;
  }
  return true;
}

// Truncates toward zero; a coordinate beyond any surface (an overflowing
// range typed into Setup Graph) is held at a far-away pixel instead.
int to_pixel(double value) {
  if (!(value > -1.0e9)) return -1000000000;
  if (value > 1.0e9) return 1000000000;
  return static_cast<int>(value);
}

}  // namespace

void set_graph_max_min_2(graph_setup_rec* setup, graph_window_struct* gw) {
  const float dx = setup->x_max - setup->x_min;
  const float dy = setup->y_max - setup->y_min;
  if (!setup->scale_window_from_data) {
    gw->win_x_min = setup->x_min;
    gw->win_x_max = setup->x_max;
    gw->win_y_min = setup->y_min;
    gw->win_y_max = setup->y_max;
  } else {
    gw->win_y_min = static_cast<float>(setup->y_min - 0.05 * dy);
    gw->win_y_max = static_cast<float>(setup->y_max + 0.05 * dy);
    gw->win_x_min = static_cast<float>(setup->x_min - 0.05 * dx);
    gw->win_x_max = static_cast<float>(setup->x_max + 0.05 * dx);
  }
  gw->win_x_range = gw->win_x_max - gw->win_x_min;
  gw->win_y_range = gw->win_y_max - gw->win_y_min;
  widen_empty_range(gw->win_x_min, &gw->win_x_max, &gw->win_x_range);
  widen_empty_range(gw->win_y_min, &gw->win_y_max, &gw->win_y_range);
}

bool xy_to_window_col_row(graph_window_struct* gw, float x, float y, int* col, int* row) {
  double wx = x;
  double wy = y;
  const bool inside_x = clamp_to(&wx, gw->win_x_min, gw->win_x_max);
  const bool inside_y = clamp_to(&wy, gw->win_y_min, gw->win_y_max);
  // A NaN sample has no place; it is drawn at the window's low corner.
  if (std::isnan(wx)) wx = gw->win_x_min;
  if (std::isnan(wy)) wy = gw->win_y_min;
  *col = to_pixel((wx - gw->win_x_min) / gw->win_x_range * (gw->no_of_cols - 1) + gw->first_col);
  *row = to_pixel(gw->last_row - (wy - gw->win_y_min) / gw->win_y_range * (gw->no_of_rows - 1));
  return inside_x && inside_y;
}
