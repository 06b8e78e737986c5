#pragma once
// The manager of the wavelet plot windows ("WPLOTChild"): each new window
// gets a twavelet_plot_window with the manager's title; no file is asked for.

#include <memory>

#include "framework/mdi_kind.h"
#include "framework/mdi_manager.h"

class twavelet_plot_window_manager : public tmdi_manager {
 public:
  twavelet_plot_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* class_name,
                               const char* icon_name);

  void set_global_ptr() override;
  int respond_wm_create(HWND hwnd) override;
};

extern twavelet_plot_window_manager* the_wavelet_plot_window_manager;
LRESULT WaveletPlotWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

std::unique_ptr<tmdi_manager> make_wavelet_plot_window_manager(const tmanager_context& context);
