// Axes of an x-y graph: nice numbers, the world window and its pixel
// mapping, tic spacing and tic values as tables; tic marks, grid lines,
// numbers and the rotated y label drawn on a canvas and read back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../platform/gdi_test_canvas.h"
#include "platform/win_gdi.h"
#include "plot/graph_axes.h"
#include "plot/graph_border.h"
#include "plot/graph_labels.h"
#include "plot/graph_setup.h"
#include "plot/graph_window_struct.h"
#include "plot/nice_numbers.h"
#include "plot/world_window.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF light_gray = RGB(192, 192, 192);

struct tnice_case {
  float range;
  bool found;
  float incr;
  int dec_places, len;
};

const tnice_case nice_cases[] = {
    {2.2f, true, 0.2f, 1, 5},            // 0.1 gives 20 tics, doubled to 0.2
    {843.7f, true, 100.0f, 0, 7},        // the plot's x window: 50 doubled to 100
    {10000.0f, true, 1000.0f, 0, 8},     // above the table: 1000 fits (9 tics)
    {0.015f, false, 0.0015f, 3, 5},      // below the table: not one tic of 0.01
    {100000.0f, true, 16000.0f, 0, 8},   // 1000 doubled four times
    {1.0f, true, 0.1f, 1, 5},            // exactly an entry: 0.1, 9 tics
};

// A layout of 400 x 300 with the text extent 56 x 16, drawn on a canvas.
struct tgraph_canvas {
  tgraph_canvas(int width = 400, int height = 300) : canvas(width, height) {
    gw = make_graph_window_struct(nullptr);
    graph_layout(&gw, RECT{0, 0, width, height}, SIZE{56, 16});
    gw.hdc = canvas.dc();
    init_graph_setup(&setup);
  }
  void window(float x_min, float x_max, float y_min, float y_max) {
    setup.scale_window_from_data = 0;
    setup.x_min = x_min;
    setup.x_max = x_max;
    setup.y_min = y_min;
    setup.y_max = y_max;
    set_graph_max_min_2(&setup, &gw);
  }
  int col_of(float x) {
    int col = 0, row = 0;
    xy_to_window_col_row(&gw, x, gw.win_y_min, &col, &row);
    return col;
  }
  int row_of(float y) {
    int col = 0, row = 0;
    xy_to_window_col_row(&gw, gw.win_x_min, y, &col, &row);
    return row;
  }
  tgdi_canvas canvas;
  graph_window_struct gw;
  graph_setup_rec setup;
};

// Ink counts per column (left to right) or per row (top to bottom) of a box.
std::vector<int> ink_profile(const tgdi_canvas& canvas, const RECT& box, bool by_column) {
  std::vector<int> profile(static_cast<std::size_t>(by_column ? box.right - box.left : box.bottom - box.top), 0);
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (canvas.at(x, y) != white) ++profile[static_cast<std::size_t>(by_column ? x - box.left : y - box.top)];
    }
  }
  return profile;
}

}  // namespace

TEST(nice_numbers, increments_decimals_and_widths) {
  for (const tnice_case& c : nice_cases) {
    SCOPED_TRACE(c.range);
    float incr = -1;
    int dec = -1, len = -1;
    EXPECT_EQ(get_nice_numbers(c.range, 10, &incr, &dec, &len), c.found);
    EXPECT_FLOAT_EQ(incr, c.incr);
    EXPECT_EQ(dec, c.dec_places);
    EXPECT_EQ(len, c.len);
  }
  // A range no finite increment fits stops doubling and is refused.
  float incr = 0;
  int dec = 0, len = 0;
  EXPECT_FALSE(get_nice_numbers(INFINITY, 10, &incr, &dec, &len));
  EXPECT_FALSE(get_nice_numbers(-5.0f, 10, &incr, &dec, &len));
}

TEST(world_window, from_the_setup_with_and_without_scaling) {
  struct tcase {
    int scale;
    float x_min, x_max, y_min, y_max;
    float win_x_min, win_x_max, win_y_min, win_y_max, win_x_range, win_y_range;
  };
  const tcase cases[] = {
      // 5 % on each side of the data.
      {1, 1, 768, -1, 1, -37.35f, 806.35f, -1.1f, 1.1f, 843.7f, 2.2f},
      // A constant signal: one unit from its value up.
      {1, 1, 768, 0.5f, 0.5f, -37.35f, 806.35f, 0.5f, 1.5f, 843.7f, 1.0f},
      {0, 0.3f, 1.7f, -2, 3, 0.3f, 1.7f, -2, 3, 1.4f, 5},
      {0, 4, 4, 7, 7, 4, 5, 7, 8, 1, 1},
      // High end first: kept, the range is negative.
      {0, 10, 0, 0, 1, 10, 0, 0, 1, -10, 1},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << ": " << c.x_min << " .. " << c.x_max << ", " << c.y_min << " .. "
                                    << c.y_max);
    graph_setup_rec setup;
    init_graph_setup(&setup);
    setup.scale_window_from_data = c.scale;
    setup.x_min = c.x_min;
    setup.x_max = c.x_max;
    setup.y_min = c.y_min;
    setup.y_max = c.y_max;
    graph_window_struct gw = make_graph_window_struct(nullptr);
    set_graph_max_min_2(&setup, &gw);
    EXPECT_NEAR(gw.win_x_min, c.win_x_min, 1e-4);
    EXPECT_NEAR(gw.win_x_max, c.win_x_max, 1e-4);
    EXPECT_NEAR(gw.win_y_min, c.win_y_min, 1e-6);
    EXPECT_NEAR(gw.win_y_max, c.win_y_max, 1e-6);
    EXPECT_NEAR(gw.win_x_range, c.win_x_range, 1e-4);
    EXPECT_NEAR(gw.win_y_range, c.win_y_range, 1e-6);
  }
}

TEST(world_window, pixels_of_corners_and_clamped_points) {
  tgraph_canvas g;
  g.window(-2, 6, 10, 20);
  struct tcase {
    float x, y;
    int col, row;
    bool inside;
  };
  const int first_col = g.gw.first_col, last_col = g.gw.last_col;
  const int first_row = g.gw.first_row, last_row = g.gw.last_row;
  const tcase cases[] = {
      {-2, 10, first_col, last_row, true},
      {6, 20, last_col, first_row, true},
      {-2, 20, first_col, first_row, true},
      {2, 15, (first_col + last_col) / 2, (first_row + last_row + 1) / 2, true},
      {-3, 9, first_col, last_row, false},     // left of and below the window
      {7, 21, last_col, first_row, false},     // right of and above
      {2, 100, (first_col + last_col) / 2, first_row, false},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    int col = -1, row = -1;
    EXPECT_EQ(xy_to_window_col_row(&g.gw, c.x, c.y, &col, &row), c.inside);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
  // A window given high end first runs right to left and clamps to its ends.
  g.window(10, 0, 0, 1);
  int col = 0, row = 0;
  EXPECT_TRUE(xy_to_window_col_row(&g.gw, 10, 0, &col, &row));
  EXPECT_EQ(col, first_col);
  EXPECT_TRUE(xy_to_window_col_row(&g.gw, 0, 0, &col, &row));
  EXPECT_EQ(col, last_col);
  EXPECT_TRUE(xy_to_window_col_row(&g.gw, 5, 0, &col, &row));
  EXPECT_EQ(col, (first_col + last_col) / 2);
  EXPECT_FALSE(xy_to_window_col_row(&g.gw, -1, 0, &col, &row));
  EXPECT_EQ(col, last_col);
  EXPECT_FALSE(xy_to_window_col_row(&g.gw, 11, 0, &col, &row));
  EXPECT_EQ(col, first_col);
}

TEST(tic_spacing, increments_and_values) {
  int dec = 3, len = 6;
  // Nice numbers off: the tic size as it is, or a tenth of the range when it
  // would give more than a hundred tics (0 and negative sizes included).
  EXPECT_FLOAT_EQ(tic_increment(1.4f, 0.25f, false, &dec, &len), 0.25f);
  EXPECT_FLOAT_EQ(tic_increment(1.4f, 0.0f, false, &dec, &len), 0.14f);
  EXPECT_FLOAT_EQ(tic_increment(1000.0f, 5.0f, false, &dec, &len), 100.0f);
  EXPECT_FLOAT_EQ(tic_increment(1.4f, -1.0f, false, &dec, &len), 0.14f);
  EXPECT_EQ(dec, 3);
  EXPECT_EQ(len, 6);
  // Nice numbers on store their format; a refusal keeps the display settings.
  EXPECT_FLOAT_EQ(tic_increment(843.7f, 0.0f, true, &dec, &len), 100.0f);
  EXPECT_EQ(dec, 0);
  EXPECT_EQ(len, 7);
  dec = 3, len = 6;
  EXPECT_FLOAT_EQ(tic_increment(0.015f, 0.0f, true, &dec, &len), 0.0015f);
  EXPECT_EQ(dec, 3);
  EXPECT_EQ(len, 6);
  // A reversed window is walked with a negative increment.
  EXPECT_FLOAT_EQ(tic_increment(-843.7f, 0.0f, true, &dec, &len), -100.0f);

  struct tcase {
    float low, high, incr;
    std::vector<float> values;
  };
  const tcase cases[] = {
      {0.3f, 1.7f, 0.25f, {0.5f, 0.75f, 1.0f, 1.25f, 1.5f}},
      {-1.1f, 1.1f, 0.2f, {-1.0f, -0.8f, -0.6f, -0.4f, -0.2f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}},
      {-37.35f, 806.35f, 100.0f, {0, 100, 200, 300, 400, 500, 600, 700, 800}},
      {0.0f, 2.0f, 1.0f, {0, 1, 2}},           // both ends are tics
      {0.3f, 1.7f, 5.0f, {}},                  // no multiple inside the window
      {10.0f, 0.0f, -2.5f, {10, 7.5f, 5, 2.5f, 0}},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high << " by " << c.incr);
    float values[128];
    const int count = tic_values(c.low, c.high, c.incr, 128, values);
    ASSERT_EQ(count, static_cast<int>(c.values.size()));
    for (int i = 0; i < count; ++i) EXPECT_NEAR(values[i], c.values[static_cast<std::size_t>(i)], 1e-6) << i;
  }
  // Zero is zero, never a rounding residue printed as "-0.0".
  float values[128];
  const int count = tic_values(-1.1f, 1.1f, 0.2f, 128, values);
  ASSERT_EQ(count, 11);
  EXPECT_EQ(values[5], 0.0f);
  EXPECT_FALSE(std::signbit(values[5]));
  EXPECT_EQ(tic_values(0, 1, 0.0f, 128, values), 0);
  EXPECT_EQ(tic_values(0, 1, NAN, 128, values), 0);
}

TEST(graph_axes, tic_marks_grid_lines_and_the_border_on_the_canvas) {
  tgraph_canvas g;
  g.window(-37.35f, 806.35f, -1.1f, 1.1f);
  g.setup.show_x_grid_lines = g.setup.show_y_grid_lines = 1;
  g.setup.label_x_tic_marks = g.setup.label_y_tic_marks = 0;
  g.setup.back_color = RGB(255, 255, 224);
  draw_border(&g.setup, &g.gw, 1);
  draw_border_axes(&g.setup, &g.gw);
  EXPECT_EQ(g.setup.x_display_len, 7);
  EXPECT_EQ(g.setup.x_display_dec_places, 0);
  EXPECT_EQ(g.setup.y_display_len, 5);
  EXPECT_EQ(g.setup.y_display_dec_places, 1);
  const graph_window_struct& gw = g.gw;
  const tgdi_canvas& c = g.canvas;

  // The border in the line colour, the interior in the back colour.
  EXPECT_EQ(c.at(gw.start_col, gw.start_row), black);
  EXPECT_EQ(c.at(gw.end_col, gw.end_row), black);
  EXPECT_EQ(c.at(gw.start_col + 1, gw.start_row + 1), RGB(255, 255, 224));
  EXPECT_EQ(c.at(gw.end_col - 1, gw.end_row - 1), RGB(255, 255, 224));

  // x tics at 0, 100, ... 800 across the bottom border, with grid lines.
  for (int k = 0; k <= 8; ++k) {
    const int col = g.col_of(100.0f * k);
    SCOPED_TRACE(col);
    EXPECT_EQ(c.at(col, gw.end_row + gw.y_tic_len), black);
    EXPECT_EQ(c.at(col, gw.end_row - 1), black);  // the grid line ends above the tic mark's last pixel
    EXPECT_EQ(c.at(col, gw.end_row + gw.y_tic_len + 1), white);
    EXPECT_EQ(c.at(col, (gw.start_row + gw.end_row) / 3), light_gray);
    EXPECT_EQ(c.at(col + 1, (gw.start_row + gw.end_row) / 3), RGB(255, 255, 224));
  }
  EXPECT_EQ(c.at(g.col_of(-37.35f), gw.end_row + gw.y_tic_len), white);

  // y tics at -1.0, -0.8, ... 1.0 on the right border, with grid lines.
  for (int k = -5; k <= 5; ++k) {
    const int row = g.row_of(0.2f * k);
    SCOPED_TRACE(row);
    EXPECT_EQ(c.at(gw.end_col + gw.x_tic_len, row), black);
    EXPECT_EQ(c.at(gw.end_col - 1, row), black);
    EXPECT_EQ(c.at(gw.end_col + gw.x_tic_len + 1, row), white);
    EXPECT_EQ(c.at((gw.start_col + gw.end_col) / 3, row), light_gray);
  }
  // The grid stays inside the border.
  EXPECT_EQ(c.at(gw.start_col, g.row_of(0.0f)), black);
  EXPECT_EQ(c.at(gw.start_col - 1, g.row_of(0.0f)), white);
}

TEST(graph_axes, y_numbers_stand_right_of_the_tics_negative_ones_one_margin_further) {
  // What the axes write, compared with the same numbers written by hand where
  // they belong: left edge end_col + x_tic_len (+ x_margin below zero), bottom
  // half a text height below the tic. Tics 21 pixels apart, more than a text
  // height: every tic gets its number.
  tgraph_canvas axes;
  axes.window(0, 1, -1.1f, 1.1f);
  axes.setup.show_x_tic_marks = 0;
  draw_border_axes(&axes.setup, &axes.gw);

  tgraph_canvas by_hand;
  by_hand.window(0, 1, -1.1f, 1.1f);
  const graph_window_struct& gw = by_hand.gw;
  SetTextAlign(by_hand.canvas.dc(), TA_LEFT | TA_BOTTOM);
  for (int k = -5; k <= 5; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%5.1f", 0.2 * k);
    const int left = gw.end_col + gw.x_tic_len + (k < 0 ? gw.x_margin : 0);
    TextOut(by_hand.canvas.dc(), left, by_hand.row_of(0.2f * k) + 8, text, static_cast<int>(std::strlen(text)));
  }
  int ink = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = gw.end_col + gw.x_tic_len + 1; x < 400; ++x) {
      ASSERT_EQ(axes.canvas.at(x, y), by_hand.canvas.at(x, y)) << x << ", " << y;
      if (axes.canvas.at(x, y) != white) ++ink;
    }
  }
  EXPECT_GT(ink, 100);
}

TEST(graph_axes, dense_y_tics_number_every_few_and_stop_below_the_maximum) {
  tgraph_canvas g;
  g.window(0, 1, 0, 1);
  g.setup.show_x_tic_marks = 0;
  g.setup.use_nice_numbers = 0;
  g.setup.y_tic_size = 0.05f;  // 11.9 pixels apart: a number on every second tic
  g.setup.y_display_len = 4;
  g.setup.y_display_dec_places = 2;
  g.setup.show_y_max_min = 1;
  draw_border_axes(&g.setup, &g.gw);
  const graph_window_struct& gw = g.gw;
  const int number_col_from = gw.end_col + gw.x_tic_len + 1;
  auto has_ink_near = [&](int row) {
    for (int y = row - 2; y <= row + 2; ++y) {
      for (int x = number_col_from; x < 400; ++x) {
        if (g.canvas.at(x, y) != white) return true;
      }
    }
    return false;
  };
  // 0.00 and 0.05 get none (11 pixels, not yet a text height), 0.10 does,
  // 0.15 does not, 0.20 does.
  EXPECT_FALSE(has_ink_near(g.row_of(0.05f)));
  EXPECT_TRUE(has_ink_near(g.row_of(0.10f)));
  EXPECT_FALSE(has_ink_near(g.row_of(0.15f)));
  EXPECT_TRUE(has_ink_near(g.row_of(0.20f)));
  // Near the top the maximum is written: tics and numbers end before a
  // number would reach into it.
  const int max_bottom = gw.first_row + 2 * gw.y_margin;
  bool stopped = false;
  for (int k = 0; k <= 20; ++k) {
    const int row = g.row_of(0.05f * k);
    const bool tic = g.canvas.at(gw.end_col + 1, row) == black;
    if (!tic) stopped = true;
    EXPECT_EQ(tic, !stopped) << k;
  }
  EXPECT_TRUE(stopped);
  for (int y = 0; y < max_bottom; ++y) {
    for (int x = number_col_from; x < 400; ++x) ASSERT_EQ(g.canvas.at(x, y), white) << x << ", " << y;
  }
}

TEST(graph_axes, x_numbers_centred_under_their_tics_and_never_overlapping) {
  // A narrow window: the numbers of 0, 100, ... 800 do not all fit; every
  // number written is centred on its tic and clear of its neighbours.
  tgraph_canvas g(300, 200);
  g.window(-37.35f, 806.35f, 0, 1);
  g.setup.show_y_tic_marks = 0;
  draw_border_axes(&g.setup, &g.gw);
  const graph_window_struct& gw = g.gw;
  const int top = gw.end_row + gw.y_tic_len + 1;
  const std::vector<int> columns = ink_profile(g.canvas, RECT{0, top, 300, top + 16}, true);
  // Runs of inked columns (gaps of a pixel or two inside a number allowed).
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < 300; ++x) {
    if (columns[static_cast<std::size_t>(x)] == 0) continue;
    if (!runs.empty() && x - runs.back().second <= 3) runs.back().second = x;
    else runs.push_back({x, x});
  }
  ASSERT_GE(runs.size(), 3u);
  ASSERT_LT(runs.size(), 9u);
  for (const auto& run : runs) {
    // The centre of the digits is the column of a tic (one pixel either way).
    const int centre = (run.first + run.second + 1) / 2;
    bool on_a_tic = false;
    for (int k = 0; k <= 8; ++k) on_a_tic = on_a_tic || std::abs(g.col_of(100.0f * k) - centre) <= 1;
    EXPECT_TRUE(on_a_tic) << run.first << " .. " << run.second;
  }
  for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_GE(runs[i].first - runs[i - 1].second, gw.x_margin);
}

TEST(graph_labels, title_end_numbers_and_the_upward_y_label) {
  tgraph_canvas g;
  g.window(0, 800, -1, 1);
  std::snprintf(g.setup.y_axis_label, sizeof g.setup.y_axis_label, "Amplitude");
  g.setup.label_x_axis = 0;
  g.setup.show_title = 0;
  g.setup.text_color = RGB(255, 0, 0);
  g.setup.show_y_max_min = 1;
  graph_x_y_labels(&g.setup, &g.gw);
  EXPECT_EQ(GetTextColor(g.canvas.dc()), RGB(255, 0, 0));  // left set on the context
  EXPECT_EQ(GetTextAlign(g.canvas.dc()), TA_LEFT | TA_TOP);  // put back
  const graph_window_struct& gw = g.gw;

  // The label stands left of the border, taller than wide, centred on the
  // plot's height, in the text colour.
  const RECT label_area{0, 0, gw.start_col, 300};
  const std::vector<POINT> ink = g.canvas.painted(label_area);
  ASSERT_FALSE(ink.empty());
  RECT box{400, 300, 0, 0};
  for (const POINT& p : ink) {
    EXPECT_EQ(g.canvas.at(p.x, p.y), RGB(255, 0, 0));
    box.left = std::min<LONG>(box.left, p.x);
    box.right = std::max<LONG>(box.right, p.x + 1);
    box.top = std::min<LONG>(box.top, p.y);
    box.bottom = std::max<LONG>(box.bottom, p.y + 1);
  }
  EXPECT_LT(box.right, gw.start_col);
  EXPECT_GT(box.bottom - box.top, 3 * (box.right - box.left));
  EXPECT_LE(std::abs((box.top + box.bottom) / 2 - gw.mid_row), 3);

  // Reading upward: the label written level in the same font, its columns
  // taken left to right, matches the rotated label's rows taken bottom to
  // top far better than top to bottom.
  tgdi_canvas level(300, 60);
  LOGFONT flat = y_label_font;
  flat.lfEscapement = flat.lfOrientation = 0;
  tgdi_object font(CreateFontIndirect(&flat));
  tselect_guard select(level.dc(), font.get());
  TextOut(level.dc(), 10, 10, "Amplitude", 9);
  const RECT level_box = level.ink_box();
  const std::vector<int> along = ink_profile(level, level_box, true);
  std::vector<int> upward = ink_profile(g.canvas, box, false);
  ASSERT_NEAR(static_cast<double>(upward.size()), static_cast<double>(along.size()), 2.0);
  std::vector<int> downward(upward.begin(), upward.end());
  std::reverse(upward.begin(), upward.end());
  auto distance = [&](const std::vector<int>& profile) {
    int d = 0;
    for (std::size_t i = 0; i < along.size(); ++i) d += std::abs(along[i] - (i < profile.size() ? profile[i] : 0));
    return d;
  };
  EXPECT_LT(2 * distance(upward), distance(downward));

  // The maximum and minimum right of the border, in the text colour.
  const std::vector<POINT> numbers = g.canvas.painted(RECT{gw.y_label_col, 0, 400, 300});
  ASSERT_FALSE(numbers.empty());
  for (const POINT& p : numbers) {
    EXPECT_EQ(g.canvas.at(p.x, p.y), RGB(255, 0, 0));
    EXPECT_TRUE(p.y < gw.first_row + 2 * gw.y_margin || p.y >= gw.last_row + gw.y_margin - 16) << p.y;
  }
}
