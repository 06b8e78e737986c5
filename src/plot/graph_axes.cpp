#include "plot/graph_axes.h"

#include <cmath>

#include "platform/win_gdi.h"
#include "plot/graph_primitives.h"
#include "plot/graph_setup.h"
#include "plot/graph_text.h"
#include "plot/graph_window_struct.h"
#include "plot/nice_numbers.h"
#include "plot/text_align_guard.h"
#include "plot/vga_colors.h"
#include "plot/world_window.h"

namespace {

// The axes ask for up to ten nice tics.
constexpr int nice_tic_count = 10;
// More tics than the guard of tic_increment allows never come up.
constexpr int tic_limit = 128;

// a lies before b on a walk in the direction of `incr`.
bool before(double a, double b, float incr) { return incr > 0 ? a < b : a > b; }

// Columns of a number centred on `col`: with `field`, the room its whole
// field claims, blanks included; else the columns its digits cover.
struct tspan {
  int left;
  int right;
};

tspan centred_span(HDC dc, int col, int width, int decimals, float value, bool field) {
  char text[number_text_size];
  format_number(text, width, decimals, value);
  const int w = text_width(dc, field ? text : without_padding(text));
  return tspan{col - w / 2, col - w / 2 + w};
}

bool overlaps(const tspan& a, const tspan& b, int gap) { return a.left < b.right + gap && b.left < a.right + gap; }

void draw_x_axis(graph_setup_rec* setup, graph_window_struct* gw) {
  const float incr = tic_increment(gw->win_x_range, setup->x_tic_size, setup->use_nice_numbers != 0,
                                   &setup->x_display_dec_places, &setup->x_display_len);
  float values[tic_limit];
  const int count = tic_values(gw->win_x_min, gw->win_x_max, incr, tic_limit, values);
  const int len = setup->x_display_len;
  const int dec = setup->x_display_dec_places;
  // A number is left out where its field would reach into the field of the
  // one before it (so the display length spaces them), or where its digits
  // would run into those of the end numbers graph_x_y_labels writes on the
  // same row.
  const int gap = gw->x_margin;
  const tspan low_end = centred_span(gw->hdc, gw->first_col, len, dec, gw->win_x_min, false);
  const tspan high_end = centred_span(gw->hdc, gw->last_col, len, dec, gw->win_x_max, false);
  bool any_written = false;
  tspan previous{0, 0};
  ttext_align_guard align(gw->hdc, TA_CENTER | TA_TOP);
  for (int i = 0; i < count; ++i) {
    int col = 0, row = 0;
    xy_to_window_col_row(gw, values[i], gw->win_y_min, &col, &row);
    line(gw, col, gw->end_row + gw->y_tic_len, col, gw->end_row - gw->y_tic_len);
    if (setup->show_x_grid_lines) {
      draw_color_line(gw, col, gw->start_row + 1, col, gw->end_row - 1, vga_to_rgb_color(7));
    }
    if (!setup->label_x_tic_marks) continue;
    const tspan span = centred_span(gw->hdc, col, len, dec, values[i], true);
    const tspan digits = centred_span(gw->hdc, col, len, dec, values[i], false);
    if (any_written && overlaps(span, previous, gap)) continue;
    if (setup->show_x_max_min && (overlaps(digits, low_end, gap) || overlaps(digits, high_end, gap))) continue;
    write_centred_number(gw->hdc, col, gw->end_row + gw->y_tic_len, len, dec, values[i]);
    previous = span;
    any_written = true;
  }
}

void draw_y_axis(graph_setup_rec* setup, graph_window_struct* gw) {
  const float incr = tic_increment(gw->win_y_range, setup->y_tic_size, setup->use_nice_numbers != 0,
                                   &setup->y_display_dec_places, &setup->y_display_len);
  float values[tic_limit];
  const int count = tic_values(gw->win_y_min, gw->win_y_max, incr, tic_limit, values);
  const int text_height = gw->text_size.cy;
  const int half = text_height / 2;
  // Pixels between two y tics.
  const int step = static_cast<int>(static_cast<double>(incr) / gw->win_y_range * gw->no_of_rows);
  // Where graph_x_y_labels writes the maximum (bottom edge) and the minimum (top edge).
  const int max_number_bottom = gw->first_row + 2 * gw->y_margin;
  const int min_number_top = gw->last_row + gw->y_margin - text_height;
  int accumulated = 0;
  ttext_align_guard align(gw->hdc, TA_LEFT | TA_BOTTOM);
  for (int i = 0; i < count; ++i) {
    int col = 0, row = 0;
    xy_to_window_col_row(gw, gw->win_x_min, values[i], &col, &row);
    line(gw, gw->end_col + gw->x_tic_len, row, gw->end_col - gw->x_tic_len, row);
    accumulated += step;
    if (setup->show_y_grid_lines) {
      draw_color_line(gw, gw->start_col + 1, row, gw->end_col - 1, row, vga_to_rgb_color(7));
    }
    if (setup->label_y_tic_marks && accumulated > text_height) {
      // Centred on the tic, the number spans row + half - text_height .. row + half.
      if (setup->show_y_max_min) {
        // Tics and numbers end below the maximum, and no number covers the minimum.
        if (row + half - text_height < max_number_bottom) break;
        if (row + half > min_number_top) continue;
      }
      const int left = gw->end_col + gw->x_tic_len + (values[i] < 0 ? gw->x_margin : 0);
      write_number(gw->hdc, left, row + half, setup->y_display_len, setup->y_display_dec_places, values[i]);
      accumulated = 0;
    }
  }
}

}  // namespace

float tic_increment(float range, float tic_size, bool nice, int* dec_places, int* len) {
  const float magnitude = std::fabs(range);
  float incr = tic_size;
  if (nice) {
    int dec = 0, width = 0;
    if (get_nice_numbers(magnitude, nice_tic_count, &incr, &dec, &width)) {
      *dec_places = dec;
      *len = width;
    }
  }
  if (0.01 * magnitude > incr) incr = static_cast<float>(0.1 * magnitude);
  return range < 0 ? -incr : incr;
}

int tic_values(float low_end, float high_end, float incr, int limit, float* values) {
  if (!std::isfinite(incr) || incr == 0.0f || !std::isfinite(low_end) || !std::isfinite(high_end)) return 0;
  const double range = static_cast<double>(high_end) - low_end;
  const double n = std::trunc(range / incr);
  if (!(n >= 0.0) || n + 1.0 > limit) return 0;
  // The first multiple of incr at or past the low end.
  double index = std::trunc(static_cast<double>(low_end) / incr);
  if (before(static_cast<float>(index * incr), low_end, incr)) index += 1.0;
  int count = 0;
  for (int i = 0; i <= static_cast<int>(n); ++i) {
    const float value = static_cast<float>((index + i) * incr);
    if (before(high_end, value, incr)) break;
    values[count++] = value == 0.0f ? 0.0f : value;
  }
  return count;
}

void draw_border_axes(graph_setup_rec* setup, graph_window_struct* gw) {
  if (setup->show_x_tic_marks) draw_x_axis(setup, gw);
  if (setup->show_y_tic_marks) draw_y_axis(setup, gw);
}
