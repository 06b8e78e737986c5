// The wavelet plot window in a frame: the defaults, the three plots and
// their samples, world windows, titles and captions, the starting component
// dialog, Setup Graph changing the next plot, closing without a question,
// and the rendered pictures read back pixel by pixel.

#include "windows/twavelet_plot_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "plot/vga_colors.h"
#include "plot/world_window.h"
#include "window_fixture.h"
#include "windows/twavelet_plot_window_manager.h"

namespace {

// Kept and screen pixels are compared with these two for exact equality, so a shade between them
// counts as neither background nor ink of the expected colour.
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);

// Runs a frame that offers the plot window alone and reads its kept picture back. A test calls
// open first, then sends a plot command. kept, picture and curve_through read memory_dc, so they
// mean something only once a plot has been drawn.
class plot_window : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    // With a single kind started, its manager has index 0, which is the index that open and the
    // closing test use.
    start({mdi_kinds[wavelet_plot_kind]});
  }
  // Opens a plot window with a client area of the given size and returns its object, or null if
  // the number of child windows did not change. The handle goes into hwnd, so a second call makes
  // later checks look at the newer window.
  twavelet_plot_window* open(int width = 640, int height = 480) {
    const int before = client_children();
    command(CM_OPEN_PLOT);
    if (client_children() == before) return nullptr;
    hwnd = active();
    size_client(hwnd, width, height);
    return child_object<twavelet_plot_window>(0, hwnd);
  }
  // Everything Setup Graph can turn on.
  static void all_on(twavelet_plot_window* w) {
    // The settings are changed in the window's own record, without the Setup Graph dialog. Nothing
    // is redrawn here, so the next plot command is what shows them. show_title is left as it is,
    // and a new window has it on.
    graph_setup_rec& s = w->setup_rec;
    s.label_x_axis = s.label_y_axis = 1;
    s.show_x_tic_marks = s.show_y_tic_marks = s.label_x_tic_marks = s.label_y_tic_marks = 1;
    s.show_x_grid_lines = s.show_y_grid_lines = 1;
    s.show_x_max_min = s.show_y_max_min = 1;
    std::snprintf(s.x_axis_label, sizeof s.x_axis_label, "Sample");
    std::snprintf(s.y_axis_label, sizeof s.y_axis_label, "Amplitude");
  }
  // The synthesized samples v[1..1024] of component `k` under `wavelet`.
  static std::vector<float> samples(twavelet& wavelet, int k) {
    // One element more than the 1024 samples, because they are counted from 1. Element 0 is not a
    // sample.
    std::vector<float> v(1025, 0.0f);
    // A single 1 among zeros makes the inverse transform return the basis function of component k.
    // For Haar and k = 11 that is a step up over samples 257 to 320 and down over 321 to 384.
    v[static_cast<std::size_t>(k)] = 1.0f;
    wavelet.inverse_transform(v.data(), 1024);
    return v;
  }
  // The kept picture's pixel (the picture stays selected into memory_dc).
  static COLORREF kept(twavelet_plot_window* w, int x, int y) { return GetPixel(w->memory_dc, x, y); }
  // Every pixel of the kept picture.
  static std::vector<COLORREF> picture(twavelet_plot_window* w) {
    // The client rectangle starts at 0, 0, so right and bottom serve as width and height. Pixels
    // go in row by row, which lets two pictures of an unresized window be compared as plain
    // vectors.
    const RECT& r = w->graph_window.client_rect;
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; ++y) {
      for (int x = 0; x < r.right; ++x) pixels.push_back(kept(w, x, y));
    }
    return pixels;
  }
  // The curve passes through the pixel of every drawn sample, but those
  // that share the last sample's pixel: a line's end point is painted only
  // as the start of the next segment.
  static ::testing::AssertionResult curve_through(twavelet_plot_window* w, const std::vector<float>& v,
                                                  COLORREF color) {
    // Entries 1 to 768 are used, the three quarters of the 1024 samples that the plot draws.
    std::vector<POINT> pixels(769);
    for (int i = 1; i <= 768; ++i) {
      int col = 0, row = 0;
      // The result is ignored on purpose: for a point outside the world window the call returns
      // false but still gives the position clamped to the edge, and that is where the curve is
      // expected.
      xy_to_window_col_row(&w->graph_window, static_cast<float>(i), v[static_cast<std::size_t>(i)], &col, &row);
      pixels[static_cast<std::size_t>(i)] = POINT{col, row};
    }
    // The walk starts on sample 768 itself, so at least that one is left out. If 767 falls on the
    // same pixel and 766 does not, last ends at 766. The bound of 1 stops the walk when all
    // samples share one pixel.
    int last = 768;
    while (last > 1 && pixels[static_cast<std::size_t>(last)].x == pixels[768].x &&
           pixels[static_cast<std::size_t>(last)].y == pixels[768].y) {
      --last;
    }
    for (int i = 1; i <= last; ++i) {
      const int col = pixels[static_cast<std::size_t>(i)].x, row = pixels[static_cast<std::size_t>(i)].y;
      if (kept(w, col, row) != color) {
        return ::testing::AssertionFailure() << "sample " << i << " at (" << col << ", " << row << ") shows "
                                             << std::hex << kept(w, col, row);
      }
    }
    return ::testing::AssertionSuccess();
  }
  // The window opened last, null until open has succeeded. Caption and screen checks use it.
  HWND hwnd = nullptr;
};

}  // namespace

TEST_F(plot_window, opens_blank_with_the_plot_defaults) {
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(caption_of(hwnd), "KOR Window");
  EXPECT_EQ(w->starting_component, 11);
  EXPECT_EQ(w->no_of_samples, 1024);
  const graph_setup_rec& s = w->setup_rec;
  EXPECT_EQ(s.scale_window_from_data, 1);
  EXPECT_EQ(s.y_min, -1.0f);
  EXPECT_EQ(s.y_max, 1.0f);
  // The flags are 0 or 1, so a sum of zero shows that all six are off at once.
  EXPECT_EQ(s.label_x_axis + s.label_y_axis + s.show_x_tic_marks + s.show_y_tic_marks + s.label_x_tic_marks +
                s.label_y_tic_marks,
            0);
  EXPECT_EQ(s.show_title, 1);
  EXPECT_EQ(s.use_nice_numbers, 1);
  EXPECT_EQ(s.back_color, white);
  EXPECT_EQ(w->hbitmap, nullptr);
  EXPECT_EQ(screen_pixel(hwnd, 320, 240), white);
  // The context is held only while a plot is being drawn, so it is null before the first one as
  // well as after each.
  EXPECT_EQ(w->graph_window.hdc, nullptr);
}

TEST_F(plot_window, haar_with_the_defaults) {
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  command(CM_PLOT_HAAR);
  // The expected samples are made apart from the window. The loop below first checks them against
  // the closed form, so that a wrong transform cannot agree with itself in the picture check.
  tHaar_wavelet haar;
  const std::vector<float> v = samples(haar, 11);
  // Components 9 to 16 are eight steps of 1024 / 8 = 128 samples each, and unit energy over 128
  // samples gives the height 1 / sqrt(128), about 0.0884. Component 11 is the third of them and
  // starts at 2 * 128 + 1 = 257.
  const float level = static_cast<float>(1.0 / std::sqrt(128.0));
  for (int i = 1; i <= 1024; ++i) {
    const float expected = i >= 257 && i <= 320 ? level : i >= 321 && i <= 384 ? -level : 0.0f;
    ASSERT_NEAR(v[static_cast<std::size_t>(i)], expected, 1e-6) << i;
  }
  // With scaling from the data on, the plot writes the ranges it found back into the settings: x
  // from 1 to 768, y from the lowest to the highest sample.
  const graph_setup_rec& s = w->setup_rec;
  EXPECT_EQ(s.x_min, 1.0f);
  EXPECT_EQ(s.x_max, 768.0f);
  EXPECT_NEAR(s.y_min, -level, 1e-6);
  EXPECT_NEAR(s.y_max, level, 1e-6);
  const graph_window_struct& gw = w->graph_window;
  // The world window is wider than the data by 5% of the range on each side. In x that is 0.05 *
  // 767 = 38.35, giving 1 - 38.35 and 768 + 38.35. In y it is 0.05 * 0.1768 = 0.0088 beyond
  // 0.0884.
  EXPECT_NEAR(gw.win_x_min, -37.35f, 1e-4);
  EXPECT_NEAR(gw.win_x_max, 806.35f, 1e-4);
  EXPECT_NEAR(gw.win_y_min, -0.0972f, 1e-4);
  EXPECT_NEAR(gw.win_y_max, 0.0972f, 1e-4);
  EXPECT_STREQ(s.graph_title, "Haar Wavelet");
  EXPECT_EQ(caption_of(hwnd), "Haar Wavelet: (11)");
  EXPECT_EQ(gw.hdc, nullptr);  // the picture is kept and the context given back
  EXPECT_TRUE(user.boxes().shown().empty());

  // The picture: border, curve through every sample, no tics, the title
  // above and the note at the left edge, nothing else.
  ASSERT_NE(w->hbitmap, nullptr);
  EXPECT_TRUE(curve_through(w, v, black));
  EXPECT_EQ(kept(w, gw.start_col, gw.start_row), black);
  EXPECT_EQ(kept(w, gw.end_col, gw.end_row), black);
  // A tic mark would reach outward from the right border, so white at this spot shows that none
  // was drawn.
  EXPECT_EQ(kept(w, gw.end_col + gw.x_tic_len, gw.mid_row), white);
  // Each pixel that is not background and lies outside the border is counted as title, note or
  // neither. The border rectangle is skipped with its edges, since the curve and the frame belong
  // there. The counts for title and note ask only for some ink, not for given letters, while a
  // single stray pixel fails the last check.
  int title_ink = 0, note_ink = 0, elsewhere = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (kept(w, x, y) == white) continue;
      const bool in_border = x >= gw.start_col && x <= gw.end_col && y >= gw.start_row && y <= gw.end_row;
      if (in_border) continue;
      if (y <= gw.title_row && x > gw.start_col) ++title_ink;
      else if (x < gw.start_col && y <= gw.first_row + 2 * gw.y_margin) ++note_ink;
      else ++elsewhere;
    }
  }
  EXPECT_GT(title_ink, 50);
  EXPECT_GT(note_ink, 30);
  EXPECT_EQ(elsewhere, 0);
  save_client_png(hwnd, picture_path("plot_window_haar_defaults"));

  // A repaint shows the kept picture.
  repaint(hwnd);
  // Sample 300 lies on the raised half of the step, so its pixel must be black on the screen too,
  // not only in the kept picture.
  int col = 0, row = 0;
  xy_to_window_col_row(&w->graph_window, 300.0f, level, &col, &row);
  EXPECT_EQ(screen_pixel(hwnd, col, row), black);
}

TEST_F(plot_window, first_and_last_components) {
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  tHaar_wavelet haar;

  // Component 1: the constant 1/32; a window one unit high from it up.
  w->starting_component = 1;
  command(CM_PLOT_HAAR);
  const std::vector<float> flat = samples(haar, 1);
  // Component 1 spreads unit energy evenly over 1024 samples: 1 / sqrt(1024) = 1/32.
  for (int i = 1; i <= 1024; ++i) ASSERT_NEAR(flat[static_cast<std::size_t>(i)], 1.0f / 32, 1e-7) << i;
  // Lowest and highest sample are equal here, which leaves no range to take 5% of. The window then
  // runs from the value itself to one above it, without a margin.
  EXPECT_NEAR(w->graph_window.win_y_min, 1.0f / 32, 1e-7);
  EXPECT_NEAR(w->graph_window.win_y_max, 1.0f / 32 + 1, 1e-6);
  EXPECT_EQ(caption_of(hwnd), "Haar Wavelet: (1)");
  EXPECT_TRUE(curve_through(w, flat, black));
  int col = 0, row = 0;
  xy_to_window_col_row(&w->graph_window, 1, 1.0f / 32, &col, &row);
  // The constant is the lower limit of the window, so the whole curve lies on the bottom row of
  // the plot.
  EXPECT_EQ(row, w->graph_window.last_row);

  // Component 1024: a pair at 1023 and 1024, outside the drawn samples; the
  // window spans its values, the curve lies flat on zero.
  w->starting_component = 1024;
  command(CM_PLOT_HAAR);
  const std::vector<float> pair = samples(haar, 1024);
  // The y range is taken from all 1024 samples, although only 768 are drawn. That is why it shows
  // 1 / sqrt(2) from a pair that never appears in the picture.
  EXPECT_NEAR(w->setup_rec.y_max, 0.7071068f, 1e-6);
  EXPECT_NEAR(w->setup_rec.y_min, -0.7071068f, 1e-6);
  for (int i = 1; i <= 768; ++i) ASSERT_EQ(pair[static_cast<std::size_t>(i)], 0.0f) << i;
  EXPECT_TRUE(curve_through(w, pair, black));
  EXPECT_EQ(caption_of(hwnd), "Haar Wavelet: (1024)");
}

TEST_F(plot_window, starting_component_dialog_and_the_component_kept_across_wavelets) {
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  // The answers are queued before the command, because the dialog opens and closes while the
  // command runs and the result is read straight after it.
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND d) {
        EXPECT_EQ(caption_of(d), "Starting Component");
        EXPECT_EQ(item_text(d, 200).find("11") != std::string::npos, true) << item_text(d, 200);
      })
      .set_text(200, "37")
      .press(IDOK);
  command(CM_STARTING_COMPONENT);
  EXPECT_EQ(w->starting_component, 37);
  EXPECT_EQ(w->hbitmap, nullptr);  // nothing drawn until a plot command

  // Out of range: the dialog refuses and the component stays.
  user.boxes().answer_all(IDOK);
  // 1025 is one more than the number of samples. The refused OK leaves the dialog open, so the
  // script needs Cancel to end it. The box that reports the refusal is answered by answer_all
  // above, which has to come first.
  user.expect_dialog("INPUT_DIALOG").set_text(200, "1025").press(IDOK).press(IDCANCEL);
  command(CM_STARTING_COMPONENT);
  EXPECT_EQ(w->starting_component, 37);
  EXPECT_FALSE(user.boxes().shown().empty());

  tDaub4_wavelet daub4;
  tDaub6_wavelet daub6;
  // Nothing sets the component again between the two plots, so 37 in both captions shows that it
  // belongs to the window and not to the wavelet.
  command(CM_PLOT_DAUB4);
  EXPECT_EQ(caption_of(hwnd), "Daub4 Wavelet: (37)");
  EXPECT_STREQ(w->setup_rec.graph_title, "Daub4 Wavelet");
  EXPECT_TRUE(curve_through(w, samples(daub4, 37), black));
  command(CM_PLOT_DAUB6);
  EXPECT_EQ(caption_of(hwnd), "Daub6 Wavelet: (37)");
  EXPECT_STREQ(w->setup_rec.graph_title, "Daub6 Wavelet");
  EXPECT_TRUE(curve_through(w, samples(daub6, 37), black));
}

TEST_F(plot_window, fixed_world_window_clamps_the_curve_to_the_border) {
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  graph_setup_rec& s = w->setup_rec;
  // With scaling off the limits are used exactly as entered: the window begins at 200, with no
  // margin added.
  s.scale_window_from_data = 0;
  s.x_min = 200;
  s.x_max = 400;
  s.y_min = -0.05f;
  s.y_max = 0.05f;
  s.line_color = RGB(0, 0, 255);
  command(CM_PLOT_HAAR);
  EXPECT_EQ(s.x_min, 200.0f);  // the settings are not replaced by the data
  const graph_window_struct& gw = w->graph_window;
  EXPECT_EQ(gw.win_x_min, 200.0f);
  EXPECT_EQ(gw.win_y_max, 0.05f);
  tHaar_wavelet haar;
  // Clamped samples are checked as well. Samples 401 to 768 are all zero and lie right of the
  // window, so they share one pixel on the right edge and curve_through leaves them out as the end
  // point.
  EXPECT_TRUE(curve_through(w, samples(haar, 11), RGB(0, 0, 255)));
  // +0.088 lies above the window: drawn along its top; sample 100 left of it
  // lies on its left edge.
  int col = 0, row = 0;
  EXPECT_FALSE(xy_to_window_col_row(&w->graph_window, 300, 0.0884f, &col, &row));
  EXPECT_EQ(row, gw.first_row);
  EXPECT_EQ(kept(w, col, gw.first_row), RGB(0, 0, 255));
  // The y window is symmetric about zero, so the zero samples left of 200 land on the middle row
  // of the first column.
  EXPECT_EQ(kept(w, gw.first_col, gw.mid_row), RGB(0, 0, 255));
  EXPECT_EQ(kept(w, gw.start_col, gw.mid_row), RGB(0, 0, 255));  // the border in the line colour
}

TEST_F(plot_window, text_colours_tic_numbers_in_the_context_colour_labels_in_the_text_colour) {
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  all_on(w);
  w->setup_rec.text_color = RGB(255, 0, 0);
  command(CM_PLOT_HAAR);
  const graph_window_struct& gw = w->graph_window;
  // Collects the colours in a rectangle, right and bottom edges excluded, without the white
  // background. Comparing the set with a single colour checks two things: no other colour is
  // there, and something was drawn, since an empty set would fail as well.
  auto colours_in = [&](const RECT& r) {
    std::set<COLORREF> seen;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) seen.insert(kept(w, x, y));
    }
    seen.erase(white);
    return seen;
  };
  // The title and the y tic numbers between the end numbers: black.
  EXPECT_EQ(colours_in(RECT{gw.start_col + 1, 0, gw.end_col, gw.title_row}), std::set<COLORREF>{black});
  // The rectangle starts beyond the tic marks and leaves out the top and bottom of the scale,
  // where the end numbers stand in the text colour.
  EXPECT_EQ(colours_in(RECT{gw.end_col + gw.x_tic_len + 1, gw.first_row + 2 * gw.y_margin, 640,
                            gw.last_row + gw.y_margin - gw.text_size.cy}),
            std::set<COLORREF>{black});
  // The x label on the bottom edge, the y label and the end numbers: red.
  EXPECT_EQ(colours_in(RECT{0, gw.end_row + gw.y_margin + gw.text_size.cy, 640, 480}),
            std::set<COLORREF>{RGB(255, 0, 0)});
  // The top is left out because the note stands there at the left edge; it is checked by itself
  // below.
  EXPECT_EQ(colours_in(RECT{0, gw.first_row + 2 * gw.y_margin + 1, gw.start_col, gw.end_row}),
            std::set<COLORREF>{RGB(255, 0, 0)});
  EXPECT_EQ(colours_in(RECT{gw.y_label_col, 0, 640, gw.first_row + 2 * gw.y_margin}),
            std::set<COLORREF>{RGB(255, 0, 0)});
  // The note: the text colour too.
  EXPECT_EQ(colours_in(RECT{0, 0, gw.start_col, gw.first_row + 2 * gw.y_margin}), std::set<COLORREF>{RGB(255, 0, 0)});
}

TEST_F(plot_window, every_setup_graph_parameter_shows_in_the_next_plot) {
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  using tchange = std::function<void(graph_setup_rec&)>;
  // Each row is plotted twice, with base alone and with base followed by change. The pictures must
  // differ, so base has to set up a plot in which the edited setting has a visible effect.
  struct tcase {
    const char* name;
    tchange base;    // on top of everything on, scaling off
    tchange change;  // what the user edits
  };
  const tchange none = [](graph_setup_rec&) {};
  // Used as a change in its own row and as the base of the rows for tic sizes, display lengths and
  // decimal places, so that both pictures of those rows are drawn with the entered values.
  const tchange nice_off = [](graph_setup_rec& s) { s.use_nice_numbers = 0; };
  const tcase cases[] = {
      {"X Min", none, [](graph_setup_rec& s) { s.x_min = 100; }},
      {"X Max", none, [](graph_setup_rec& s) { s.x_max = 600; }},
      {"Y Min", none, [](graph_setup_rec& s) { s.y_min = -0.2f; }},
      {"Y Max", none, [](graph_setup_rec& s) { s.y_max = 0.2f; }},
      {"Scale Window from Data?", none, [](graph_setup_rec& s) { s.scale_window_from_data = 1; }},
      {"Use Nice Numbers?", none, nice_off},
      {"Label X Axis?", none, [](graph_setup_rec& s) { s.label_x_axis = 0; }},
      {"Label Y Axis?", none, [](graph_setup_rec& s) { s.label_y_axis = 0; }},
      {"Show Title?", none, [](graph_setup_rec& s) { s.show_title = 0; }},
      {"X Axis Label", none, [](graph_setup_rec& s) { std::snprintf(s.x_axis_label, 21, "Index"); }},
      {"Y Axis Label", none, [](graph_setup_rec& s) { std::snprintf(s.y_axis_label, 21, "Value"); }},
      {"Show X Tic Marks?", none, [](graph_setup_rec& s) { s.show_x_tic_marks = 0; }},
      {"Show Y Tic Marks?", none, [](graph_setup_rec& s) { s.show_y_tic_marks = 0; }},
      {"Label X Tic Marks?", none, [](graph_setup_rec& s) { s.label_x_tic_marks = 0; }},
      {"Label Y Tic Marks?", none, [](graph_setup_rec& s) { s.label_y_tic_marks = 0; }},
      {"X Tic Size", nice_off, [](graph_setup_rec& s) { s.x_tic_size = 50; }},
      {"Y Tic Size", nice_off, [](graph_setup_rec& s) { s.y_tic_size = 0.05f; }},
      {"Show X Grid Lines?", none, [](graph_setup_rec& s) { s.show_x_grid_lines = 0; }},
      {"Show Y Grid Lines?", none, [](graph_setup_rec& s) { s.show_y_grid_lines = 0; }},
      // (from 0 to 800 the end numbers stand where the tic numbers 0 and 800 would)
      {"Show X Max-Min?", [](graph_setup_rec& s) { s.x_max = 810; }, [](graph_setup_rec& s) { s.show_x_max_min = 0; }},
      {"Show Y Max-Min?", none, [](graph_setup_rec& s) { s.show_y_max_min = 0; }},
      {"X Display Len", nice_off, [](graph_setup_rec& s) { s.x_display_len = 14; }},
      {"Y Display Len", nice_off, [](graph_setup_rec& s) { s.y_display_len = 8; }},
      {"X Display Dec Places", nice_off, [](graph_setup_rec& s) { s.x_display_dec_places = 1; }},
      {"Y Display Dec Places", nice_off, [](graph_setup_rec& s) { s.y_display_dec_places = 1; }},
      {"Line Color", none, [](graph_setup_rec& s) { s.line_color = RGB(0, 128, 0); }},
      {"Text Color", none, [](graph_setup_rec& s) { s.text_color = RGB(0, 0, 255); }},
      {"Back Color", none, [](graph_setup_rec& s) { s.back_color = RGB(255, 255, 224); }},
  };
  auto plot_with = [&](const tchange& base, const tchange& change) {
    all_on(w);
    graph_setup_rec& s = w->setup_rec;
    // Scaling from the data would replace the limits with those of the samples. An X Min of 100
    // would become 1 again and its row would compare two equal pictures.
    s.scale_window_from_data = 0;
    s.x_min = 0;
    s.x_max = 800;
    s.y_min = -0.1f;
    s.y_max = 0.1f;
    s.x_tic_size = s.y_tic_size = 0;
    s.x_display_len = s.y_display_len = 6;
    s.x_display_dec_places = s.y_display_dec_places = 3;
    s.use_nice_numbers = 1;
    s.line_color = s.text_color = black;
    s.back_color = white;
    // The order matters: base overrides the common values, and change comes last so that nothing
    // overwrites the edit before the plot is drawn.
    base(s);
    change(s);
    command(CM_PLOT_HAAR);
    return picture(w);
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<COLORREF> before = plot_with(c.base, none);
    const std::vector<COLORREF> after = plot_with(c.base, c.change);
    // The whole pictures are compared, so one differing pixel is enough. The row's name from
    // SCOPED_TRACE tells which setting had no effect.
    EXPECT_NE(before, after);
  }
  // The title is the wavelet's name, written by every plot command: an
  // edited Graph Title lasts until the next plot replaces it.
  std::snprintf(w->setup_rec.graph_title, 41, "Mine");
  command(CM_PLOT_DAUB4);
  EXPECT_STREQ(w->setup_rec.graph_title, "Daub4 Wavelet");
}

TEST_F(plot_window, closes_without_a_question_and_gives_back_what_it_held) {
  // Counted before the window exists, so that everything made for it must be gone again at the
  // end.
  const tlive_objects before = live_objects();
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  command(CM_PLOT_DAUB4);
  // The second plot replaces the picture of the first. A bitmap or context left over from that
  // exchange would show in the counts below.
  command(CM_PLOT_HAAR);
  click_close_box(hwnd);
  // Lets messages still waiting after the click be handled before the window and the counts are
  // looked at.
  pump_messages();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(user.boxes().shown().empty());
  EXPECT_EQ(managers[0]->child_list->get_count(), 0u);
  const tlive_objects after = live_objects();
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  EXPECT_EQ(after.device_contexts, before.device_contexts);
}

TEST_F(plot_window, no_context_for_the_plot_is_told_and_nothing_is_drawn) {
  twavelet_plot_window* w = open();
  ASSERT_NE(w, nullptr);
  // Counted with the window already open, so the comparison covers just the failed plot.
  const tlive_objects before = live_objects();
  user.boxes().expect("UWGRSET", "Problem getting DC for this window!");
  // Placed directly before the plot command so that no other call uses up the one failure. The
  // plot after it gets its context as usual.
  fail_next_call("GetDC");
  command(CM_PLOT_HAAR);
  EXPECT_EQ(w->hbitmap, nullptr);
  EXPECT_EQ(caption_of(hwnd), "KOR Window");
  const tlive_objects after = live_objects();
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  EXPECT_EQ(after.device_contexts, before.device_contexts);
  // The next plot works again.
  command(CM_PLOT_HAAR);
  EXPECT_NE(w->hbitmap, nullptr);
}

// A plain test without the fixture, because it only reads the table and needs no frame.
TEST(wavelet_plot_kind, row_in_the_kinds_table) {
  const tmdi_kind& row = mdi_kinds[wavelet_plot_kind];
  EXPECT_EQ(row.command_id, static_cast<int>(CM_OPEN_PLOT));
  EXPECT_STREQ(row.class_name, "WPLOTChild");
  EXPECT_STREQ(row.menu_name, "KORPLOTMenu");
  EXPECT_EQ(row.window_position, 4u);
  // Compares the function's address. The manager is not made here.
  EXPECT_EQ(row.make_manager, &make_wavelet_plot_window_manager);
}

TEST_F(plot_window, screenshots_with_everything_on) {
  const UINT plots[] = {CM_PLOT_HAAR, CM_PLOT_DAUB4, CM_PLOT_DAUB6};
  const char* names[] = {"haar", "daub4", "daub6"};
  const SIZE sizes[] = {{400, 300}, {1000, 750}};
  for (const SIZE& size : sizes) {
    // Each size gets a further window while the earlier one stays open. open replaces hwnd, so the
    // pictures come from the new one.
    twavelet_plot_window* w = open(size.cx, size.cy);
    ASSERT_NE(w, nullptr);
    all_on(w);
    for (int k = 0; k < 3; ++k) {
      command(plots[k]);
      // Only the width goes into the file name, which is enough because the two sizes differ in
      // it, as in plot_window_haar_400. The pictures are saved without any check of their pixels.
      save_client_png(hwnd, picture_path(std::string("plot_window_") + names[k] + "_" + std::to_string(size.cx)));
    }
  }
}
