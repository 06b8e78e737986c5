#pragma once
// The wavelet plot window: one wavelet basis function as an x-y graph. A
// vector of no_of_samples samples, zero but for a 1 at starting_component,
// goes through the inverse transform of the Haar, Daub4 or Daub6 wavelet
// (the Run menu), and its first three quarters are drawn against the sample
// index, with the axes as Setup Graph says. Each plot command draws
// everything afresh; the settings take effect at the next plot. The window
// closes without asking.
//
// Other windows plot their own figures in it (plot_points): points joined
// by a curve, each marked, which Setup Graph's OK draws again with the new
// settings until a wavelet plot replaces them.

#include <memory>
#include <string>
#include <vector>

#include "wavelet/twavelets.h"
#include "windows/tmdi_graph_window.h"

class twavelet_plot_window : public tmdi_graph_window {
 public:
  twavelet_plot_window(HWND hwnd, tmdi_manager* manager, const char* title);

  // 1801, 1802, 1803, 1804; the rest to the graph window.
  int respond_wm_command(WPARAM id, LPARAM lparam) override;
  // 0: closing needs no question.
  int respond_wm_close() override;
  // Drops the wavelets, then the graph window's objects.
  int respond_wm_destroy(HWND hwnd) override;
  ~twavelet_plot_window() override;

  // "Starting Component", 1 .. no_of_samples; used by the next plot. 1.
  virtual int set_starting_component();
  // Synthesizes the basis function of starting_component with `wavelet` and
  // draws it; a non-null `name` becomes the title and, with the component,
  // the caption. 1, also when nothing could be drawn (after a message).
  virtual int plot_wavelet(twavelet* wavelet, const char* name);
  virtual int OnPlotHaarWavelet();
  virtual int OnPlotDaub4Wavelet();
  virtual int OnPlotDaub6Wavelet();
  // Plots (x[i], y[i]) in order under `title` (at most 40 characters), with
  // `caption` as the window caption, and keeps them; 1, also when nothing
  // could be drawn (after a message).
  virtual int plot_points(const char* title, const std::string& caption, std::vector<float> x,
                          std::vector<float> y);
  // The graph window's list; after OK the kept points are drawn again.
  int respond_wm_graph_setup() override;

  int starting_component;
  int no_of_samples;
  std::unique_ptr<tHaar_wavelet> haar_wavelet;
  std::unique_ptr<tDaub4_wavelet> daub4_wavelet;
  std::unique_ptr<tDaub6_wavelet> daub6_wavelet;

 private:
  // Draws the kept points; 1.
  int draw_points();

  char caption_[80];  // "%s: (%d)"
  std::vector<float> point_x_;  // the kept points of plot_points; empty for a wavelet plot
  std::vector<float> point_y_;
  std::string points_caption_;
};
