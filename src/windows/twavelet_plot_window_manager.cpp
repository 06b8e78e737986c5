/*
 * Creates a wavelet plot window for each new MDI child and routes the messages of that window
 * class through one global manager pointer.
 */
#include "windows/twavelet_plot_window_manager.h"

#include "windows/twavelet_plot_window.h"

twavelet_plot_window_manager* the_wavelet_plot_window_manager = nullptr;

// The pointer is not tested, so a manager must exist before a window of this class receives a
// message.
LRESULT WaveletPlotWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return the_wavelet_plot_window_manager->handle_message(hwnd, msg, wparam, lparam);
}

twavelet_plot_window_manager::twavelet_plot_window_manager(HINSTANCE instance, tmdi_frame_window* frame,
                                                           const char* class_name, const char* icon_name)
    : tmdi_manager(instance, frame, WaveletPlotWndProc, 0, nullptr, "Wavelet Plot Window", class_name, icon_name) {
  // Set during construction, so the window procedure has its target before this manager creates a
  // window. A manager constructed later takes the pointer over.
  the_wavelet_plot_window_manager = this;
}

void twavelet_plot_window_manager::set_global_ptr() { the_wavelet_plot_window_manager = this; }

int twavelet_plot_window_manager::respond_wm_create(HWND hwnd_) {
  set_parent_windows(hwnd_);
  return register_child(hwnd_, std::make_unique<twavelet_plot_window>(hwnd_, this, title));
}

std::unique_ptr<tmdi_manager> make_wavelet_plot_window_manager(const tmanager_context& context) {
  return std::make_unique<twavelet_plot_window_manager>(context.instance, context.frame, "WPLOTChild", "KOR_ICON");
}
