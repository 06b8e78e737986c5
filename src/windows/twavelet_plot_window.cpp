/*
 * Draws x-y graphs in a window, either of a wavelet basis function computed on the spot or of
 * points supplied by a caller. Both paths renew the device context, fit the axis limits to the
 * data if asked, draw the frame before the curve, and then save the picture to a bitmap through a
 * fresh context. The kept points decide what happens after Setup Graph: a wavelet plot empties
 * them, so they are redrawn just while they are the current figure.
 */
#include "windows/twavelet_plot_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/input_functions.h"
#include "framework/commands.h"
#include "image/vectors.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "plot/graph_primitives.h"
#include "plot/graph_text.h"
#include "plot/world_window.h"
#include "plot/text_align_guard.h"
#include "plot/typed_data.h"
#include "plot/xy_graph.h"
#include "windows/wait_cursor.h"

namespace {

constexpr int default_starting_component = 11;
constexpr int default_no_of_samples = 1024;
constexpr const char* haar_name = "Haar Wavelet";
constexpr const char* daub4_name = "Daub4 Wavelet";
constexpr const char* daub6_name = "Daub6 Wavelet";
// Half the side of the square that marks each kept point.
constexpr int point_mark = 2;

}  // namespace

twavelet_plot_window::twavelet_plot_window(HWND hwnd_, tmdi_manager* manager_, const char* title_)
    : tmdi_graph_window(hwnd_, manager_, title_),
      starting_component(default_starting_component),
      no_of_samples(default_no_of_samples),
      haar_wavelet(std::make_unique<tHaar_wavelet>()),
      daub4_wavelet(std::make_unique<tDaub4_wavelet>()),
      daub6_wavelet(std::make_unique<tDaub6_wavelet>()),
      caption_{} {
  // A fresh plot shows the border, the title, the curve and the component
  // note; tic marks, numbers and labels come with Setup Graph.
  setup_rec.scale_window_from_data = 1;
  // A plot overwrites these four limits with ones taken from its data while scale_window_from_data
  // is on; they count as they stand when it is off.
  setup_rec.x_min = 0.0f;
  setup_rec.x_max = 1.0f;
  setup_rec.y_min = -1.0f;
  setup_rec.y_max = 1.0f;
  setup_rec.label_x_axis = 0;
  setup_rec.label_y_axis = 0;
  setup_rec.show_x_tic_marks = 0;
  setup_rec.show_y_tic_marks = 0;
  setup_rec.label_x_tic_marks = 0;
  setup_rec.label_y_tic_marks = 0;
  setup_rec.back_color = RGB(255, 255, 255);
  setup_rec.text_color = RGB(0, 0, 0);
  setup_rec.line_color = RGB(0, 0, 0);
}

twavelet_plot_window::~twavelet_plot_window() = default;

int twavelet_plot_window::respond_wm_command(WPARAM id, LPARAM lparam) {
  switch (id) {
    case CM_PLOT_HAAR: return OnPlotHaarWavelet();
    case CM_PLOT_DAUB4: return OnPlotDaub4Wavelet();
    case CM_PLOT_DAUB6: return OnPlotDaub6Wavelet();
    case CM_STARTING_COMPONENT: return set_starting_component();
    default: return tmdi_graph_window::respond_wm_command(id, lparam);
  }
}

int twavelet_plot_window::respond_wm_close() { return 0; }

int twavelet_plot_window::respond_wm_destroy(HWND hwnd_) {
  haar_wavelet.reset();
  daub4_wavelet.reset();
  daub6_wavelet.reset();
  return tmdi_graph_window::respond_wm_destroy(hwnd_);
}

// The dialog edits a copy, so cancelling leaves the component unchanged. The upper limit is passed
// before the lower one.
int twavelet_plot_window::set_starting_component() {
  int value = starting_component;
  if (numeric_dialog(hwnd, "Starting Component", "Enter new starting component", 5, 0, int_type, 1,
                     static_cast<float>(no_of_samples), 1.0f, &value)) {
    starting_component = value;
  }
  return 1;
}

int twavelet_plot_window::plot_wavelet(twavelet* wavelet, const char* name) {
  // Emptied before the checks below, so Setup Graph stops redrawing the old points even when this
  // plot is turned down.
  point_x_.clear();
  point_y_.clear();
  const int n = no_of_samples;
  // With 1024 samples this is 768; the last quarter is computed but not drawn.
  const int plotted = static_cast<int>(0.75 * n);
  if (wavelet == nullptr || starting_component < 1 || starting_component > n) return 1;
  release_dc(&graph_window);
  if (graph_setup(&graph_window) == 0) return 1;
  float* v = allocate_f_vector(1, n);
  if (v == nullptr) return 1;
  {
    twait_cursor wait;
    for (int i = 0; i <= n; ++i) v[i] = 0.0f;
    // The inverse transform of a vector with a single 1 is the basis function belonging to that
    // position. With the default settings, v[11] is the 1 among 1024 samples, and the transform
    // overwrites v with the curve.
    v[starting_component] = 1.0f;
    wavelet->inverse_transform(v, n);

    if (name != nullptr) {
      // strncpy writes no terminator when the name fills the field, so the last character is set
      // by hand.
      std::strncpy(setup_rec.graph_title, name, sizeof setup_rec.graph_title - 1);
      setup_rec.graph_title[sizeof setup_rec.graph_title - 1] = '\0';
    }
    if (setup_rec.scale_window_from_data) {
      // With 1024 samples the x axis runs from 1 to 768, while the y limits are taken over all
      // 1024 samples, the undrawn ones included. The limits must be set before the frame is drawn
      // from them.
      setup_rec.x_min = 1.0f;
      setup_rec.x_max = static_cast<float>(plotted);
      setup_rec.y_min = setup_rec.y_max = v[1];
      for (int i = 2; i <= n; ++i) {
        if (v[i] < setup_rec.y_min) setup_rec.y_min = v[i];
        if (v[i] > setup_rec.y_max) setup_rec.y_max = v[i];
      }
    }
    draw_graph_frame(&setup_rec, &graph_window);

    // Pairs sample numbers with values: index[0] is 1 and belongs to v[1]. Passing v + 1 turns the
    // one-based vector into the zero-based array the curve routine is given beside index.
    std::vector<float> index(static_cast<std::size_t>(plotted));
    for (int i = 0; i < plotted; ++i) index[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    draw_xy_curve(&graph_window, index.data(), v + 1, plotted, setup_rec.line_color);

    SetTextColor(graph_window.hdc, setup_rec.text_color);
    char note[32];
    std::snprintf(note, sizeof note, "Comp: %d", starting_component);
    // With bottom alignment the row passed below is the lower edge of the note, so the text
    // extends upward from it.
    ttext_align_guard align(graph_window.hdc, TA_LEFT | TA_BOTTOM);
    write_text(graph_window.hdc, graph_window.iter_col, graph_window.first_row + 2 * graph_window.y_margin, note);
  }
  // The lower bound must be the one given to allocate_f_vector. The vector is freed here because
  // the curve above still reads it.
  free_f_vector(v, 1);

  // The picture is taken through a context of its own, as every save is.
  set_dc_and_mode(&graph_window);
  save_image_to_bitmap();

  if (name != nullptr) {
    // For the Haar wavelet and component 11 the caption reads "Haar Wavelet: (11)".
    std::snprintf(caption_, sizeof caption_, "%s: (%d)", name, starting_component);
    SetWindowText(hwnd, caption_);
  }
  return 1;
}

// After respond_wm_destroy the three wavelet pointers are null, and plot_wavelet then returns
// without drawing.
int twavelet_plot_window::OnPlotHaarWavelet() { return plot_wavelet(haar_wavelet.get(), haar_name); }
int twavelet_plot_window::OnPlotDaub4Wavelet() { return plot_wavelet(daub4_wavelet.get(), daub4_name); }
int twavelet_plot_window::OnPlotDaub6Wavelet() { return plot_wavelet(daub6_wavelet.get(), daub6_name); }

int twavelet_plot_window::plot_points(const char* title, const std::string& caption, std::vector<float> x,
                                      std::vector<float> y) {
  // Lists of unequal length are dropped before anything is stored, so the earlier figure and its
  // caption stay. The result is 1 here too, so the caller cannot tell the difference.
  if (x.size() != y.size()) return 1;
  point_x_ = std::move(x);
  point_y_ = std::move(y);
  points_caption_ = caption;
  if (title != nullptr) {
    std::strncpy(setup_rec.graph_title, title, sizeof setup_rec.graph_title - 1);
    setup_rec.graph_title[sizeof setup_rec.graph_title - 1] = '\0';
  }
  return draw_points();
}

// Works from the kept members alone, which lets plot_points and the Setup Graph handler share it.
int twavelet_plot_window::draw_points() {
  const int count = static_cast<int>(point_x_.size());
  release_dc(&graph_window);
  if (graph_setup(&graph_window) == 0) return 1;
  // An empty list has no first point to start from, so the limits then stay as they were.
  if (setup_rec.scale_window_from_data && count > 0) {
    // The first point seeds both ranges and the loop widens them: x values 2, 5, 3 give limits 2
    // and 5.
    setup_rec.x_min = setup_rec.x_max = point_x_[0];
    setup_rec.y_min = setup_rec.y_max = point_y_[0];
    for (int i = 1; i < count; ++i) {
      setup_rec.x_min = std::min(setup_rec.x_min, point_x_[static_cast<std::size_t>(i)]);
      setup_rec.x_max = std::max(setup_rec.x_max, point_x_[static_cast<std::size_t>(i)]);
      setup_rec.y_min = std::min(setup_rec.y_min, point_y_[static_cast<std::size_t>(i)]);
      setup_rec.y_max = std::max(setup_rec.y_max, point_y_[static_cast<std::size_t>(i)]);
    }
  }
  // The frame comes first because it is given setup_rec with the new limits; the curve and the
  // marks below are given graph_window without them.
  draw_graph_frame(&setup_rec, &graph_window);
  draw_xy_curve(&graph_window, point_x_.data(), point_y_.data(), count, setup_rec.line_color);
  for (int i = 0; i < count; ++i) {
    int col = 0, row = 0;
    xy_to_window_col_row(&graph_window, point_x_[static_cast<std::size_t>(i)], point_y_[static_cast<std::size_t>(i)],
                         &col, &row);
    // A point at column 100, row 50 is marked by the rectangle from (98, 48) to (102, 52).
    color_rect(graph_window.hdc, col - point_mark, row - point_mark, col + point_mark, row + point_mark,
               setup_rec.line_color);
  }
  set_dc_and_mode(&graph_window);
  save_image_to_bitmap();
  SetWindowText(hwnd, points_caption_.c_str());
  return 1;
}

int twavelet_plot_window::respond_wm_graph_setup() {
  const int ok = tmdi_graph_window::respond_wm_graph_setup();
  // Redraws after an accepted dialog if points are kept. A wavelet plot keeps none, so its new
  // settings wait for the next plot command.
  if (ok && !point_x_.empty()) draw_points();
  return ok;
}
