/*
 * Computes a rate-distortion table and hands it to a newly opened plot window. The computation
 * works through a temporary file that lives until the function returns. Plotting goes through the
 * frame's own menu command, then finds the new window by asking the MDI client which child is
 * active. The axis and label settings are written into that window before the points are passed
 * on.
 */
#include "windows/rate_distortion_plot.h"

#include <cstring>
#include <vector>

#include "framework/commands.h"
#include "framework/mdi_types.h"
#include "messages/file_replacement.h"
#include "messages/message_box.h"
#include "platform/win_user.h"
#include "windows/quiet_reports.h"
#include "windows/twavelet_plot_window.h"
#include "windows/twavelet_plot_window_manager.h"

namespace {

void set_label(char* field, std::size_t size, const char* text) {
  // strncpy writes no terminator when the text fills the field, so the last byte is set by hand;
  // size must be at least 1.
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

}  // namespace

int compute_rate_distortion(const timage& source, const tzerotree_encoder_settings& settings, int max_planes,
                            trate_distortion& table) {
  ttemp_file scratch;
  if (!scratch.open()) {
    message_printf(4, rate_distortion_caption, "Problem making a temporary file in %s: %s.", temp_folder().c_str(),
                   std::strerror(scratch.error()));
    return 0;
  }
  // Silences information boxes until the return, when its destructor puts the previous answerer
  // back.
  tquiet_reports quiet;
  return rate_distortion_table(source, settings, max_planes, scratch.path().c_str(), table);
}

int plot_rate_distortion(HWND frame, HWND client, const trate_distortion& table, const char* title,
                         const std::string& caption) {
  const HWND before = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
  SendMessage(frame, WM_COMMAND, CM_OPEN_PLOT, 0);
  const HWND opened = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
  twavelet_plot_window* plot = nullptr;
  // SendMessage returns after the command was handled. If the active child is still the earlier
  // one, nothing was opened, and that window must not receive the plot.
  if (opened != nullptr && opened != before && the_wavelet_plot_window_manager != nullptr) {
    unsigned int position = 0;
    child_window_struct* record = the_wavelet_plot_window_manager->get_child_window(opened, &position);
    // The cast gives null for another kind of window, which ends in the same message as no window.
    if (record != nullptr) plot = dynamic_cast<twavelet_plot_window*>(record->window.get());
  }
  if (plot == nullptr) {
    message_puts(4, rate_distortion_caption, "No plot window could be opened.");
    return 0;
  }
  graph_setup_rec& s = plot->setup_rec;
  s.scale_window_from_data = 1;
  s.use_nice_numbers = 1;
  s.label_x_axis = s.label_y_axis = 1;
  set_label(s.x_axis_label, sizeof s.x_axis_label, rate_distortion_x_label);
  set_label(s.y_axis_label, sizeof s.y_axis_label, rate_distortion_y_label);
  s.show_x_tic_marks = s.show_y_tic_marks = 1;
  s.label_x_tic_marks = s.label_y_tic_marks = 1;
  s.show_x_grid_lines = s.show_y_grid_lines = 1;
  // Parallel lists: entry i of both belongs to table row i.
  std::vector<float> bpp, psnr;
  for (const trate_row& row : table.rows) {
    bpp.push_back(static_cast<float>(row.bpp));
    psnr.push_back(row.psnr);
  }
  plot->plot_points(title, caption, std::move(bpp), std::move(psnr));
  return 1;
}
