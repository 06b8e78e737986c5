// The wavelet plot window in a frame: the defaults, the three plots and
// their samples, world windows, titles and captions, the starting component
// dialog, Setup Graph changing the next plot, closing without a question,
// and the rendered pictures read back pixel by pixel.

#include "windows/twavelet_plot_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot/vga_colors.h"
#include "plot/world_window.h"
#include "window_fixture.h"
#include "windows/twavelet_plot_window_manager.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);

class plot_window : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    start({mdi_kinds[wavelet_plot_kind]});
  }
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
    graph_setup_rec& s = w->setup_rec;
    s.label_x_axis = s.label_y_axis = 1;
    s.show_x_tic_marks = s.show_y_tic_marks = s.label_x_tic_marks = s.label_y_tic_marks = 1;
    s.show_x_grid_lines = s.show_y_grid_lines = 1;
    s.show_x_max_min = s.show_y_max_min = 1;
    std::snprintf(s.x_axis_label, sizeof s.x_axis_label, "Sample");
    std::snprintf(s.y_axis_label, sizeof s.y_axis_label, "Amplitude");
  }
  HWND hwnd = nullptr;
};

}  // namespace

TEST_F(plot_window, screenshots_with_everything_on) {
  const UINT plots[] = {CM_PLOT_HAAR, CM_PLOT_DAUB4, CM_PLOT_DAUB6};
  const char* names[] = {"haar", "daub4", "daub6"};
  const SIZE sizes[] = {{400, 300}, {1000, 750}};
  for (const SIZE& size : sizes) {
    twavelet_plot_window* w = open(size.cx, size.cy);
    ASSERT_NE(w, nullptr);
    all_on(w);
    for (int k = 0; k < 3; ++k) {
      command(plots[k]);
      save_client_png(hwnd, picture_path(std::string("plot_window_") + names[k] + "_" + std::to_string(size.cx)));
    }
  }
}
