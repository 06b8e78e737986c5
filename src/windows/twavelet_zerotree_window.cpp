/*
 * Runs the zerotree encoder on the gray image of one window's BMP and keeps what the run leaves
 * for later painting, saving and plotting. zerotree_encoding lends the core the kept map and two
 * hooks; the pictures the core shows come back through the second hook, and keep_shown_picture
 * makes the last one whole before a paint or a save uses it. The commands steer the margin text by
 * clearing show_legend around a drawing call. A run that wrote its file also stores its settings
 * in the encoded_ fields, and the rate-distortion plot is computed from those, not from the
 * current settings.
 */
#include "windows/twavelet_zerotree_window.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <vector>

#include "dialogs/input_functions.h"
#include "framework/commands.h"
#include "framework/mdi_manager.h"
#include "messages/message_box.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "plot/graph_primitives.h"
#include "wavelet/compression_pipeline.h"
#include "windows/bit_plane_header.h"
#include "windows/encoding_figures.h"
#include "windows/rate_distortion_plot.h"
#include "windows/wait_cursor.h"
#include "zerotree/bit_planes.h"
#include "zerotree/koz_header.h"
#include "zerotree/zerotree_encoding.h"

// file_bytes starts at -1 because the drawing code takes any value from 0 up as the size of a
// written file. The percentage is assigned in the body since the field belongs to the base class.
twavelet_zerotree_window::twavelet_zerotree_window(HWND hwnd_, tmdi_manager* manager_, const char* name)
    : twavelet_window(hwnd_, manager_, name),
      show_legend(1),
      show_bit_planes(0),
      bit_plane(0),
      bit_plane_total(0),
      gray_step(64),
      max_bit_plane(0),
      file_bytes(-1) {
  // An encoding keeps every coefficient until the user chooses a percentage.
  compression_percent = 0.0f;
}

twavelet_zerotree_window::~twavelet_zerotree_window() = default;

int twavelet_zerotree_window::respond_wm_command(WPARAM id, LPARAM lparam) {
  switch (id) {
    case CM_SHOW_GRAY_IMAGE:
      // Before any encoding there is no pass to tell of.
      if (!zerotree_map) show_legend = 0;
      OnRun();
      // Set back to 1 whatever the command did: between commands the flag is 1, and the end of an
      // encoding tests it before drawing the file's figures.
      show_legend = 1;
      return 1;
    case CM_SHOW_TRANSFORM:
      // The transform picture belongs to no pass, so the pass number and the map legend stay out
      // of its margin.
      show_legend = 0;
      show_wavelet_transform();
      show_legend = 1;
      return 1;
    case CM_SHOW_BIT_PLANES:
      show_bit_planes = show_bit_planes ? 0 : 1;
      CheckMenuItem(manager->hmenu, CM_SHOW_BIT_PLANES, MF_BYCOMMAND | (show_bit_planes ? MF_CHECKED : MF_UNCHECKED));
      return twavelet_window::respond_wm_command(id, lparam);
    case CM_MAX_BIT_PLANE:
      return get_max_bit_plane();
    case CM_PLOT_RATE_DISTORTION:
      return OnPlotRateDistortion();
    default:
      return twavelet_window::respond_wm_command(id, lparam);
  }
}

int twavelet_zerotree_window::respond_wm_paint() {
  // Has to come before the test of hbitmap, so that a picture a run left unkept is painted from
  // the kept bitmap instead of the BMP.
  keep_shown_picture();
  if (hbitmap != nullptr) return twavelet_window::respond_wm_paint();
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (dc != nullptr && bmp_bitmap != nullptr) show_bitmap_image(dc, bmp_bitmap, bmp_palette);
  // Called even when nothing was drawn, since each BeginPaint needs its EndPaint.
  EndPaint(hwnd, &paint);
  return 1;
}

int twavelet_zerotree_window::respond_wm_mdiactivate(HWND hwnd_, WPARAM wparam, LPARAM lparam) {
  // The menu is the kind's, shared by its windows: its marks are set from
  // the window that becomes active.
  CheckMenuItem(manager->hmenu, CM_SHOW_BIT_PLANES, MF_BYCOMMAND | (show_bit_planes ? MF_CHECKED : MF_UNCHECKED));
  return twavelet_window::respond_wm_mdiactivate(hwnd_, wparam, lparam);
}

int twavelet_zerotree_window::respond_wm_destroy(HWND hwnd_) {
  zerotree_map.reset();
  return twavelet_window::respond_wm_destroy(hwnd_);
}

int twavelet_zerotree_window::show_gray_image(timage* image) {
  return show_gray_image_with_margin(image, [this] {
    if (!show_legend) return;
    draw_bit_plane_status(&graph_window, setup_rec.text_color, bit_plane, bit_plane_total);
    draw_map_legend(&graph_window, setup_rec.text_color, gray_step);
    // zerotree_encoding sets file_bytes to -1 before the run, so the passes drawn meanwhile show
    // no figures of an earlier file.
    if (file_bytes >= 0) draw_encoding_figures(&graph_window, setup_rec.text_color, file_bytes, source_pixels());
  });
}

int twavelet_zerotree_window::get_wavelet_compressed_image() {
  zerotree_encoding();
  return 1;
}

// A failed allocation or a cancelled dialog returns before any state of the last run is touched,
// so its map, pass numbers and figures stay valid.
int twavelet_zerotree_window::zerotree_encoding() {
  if (!prepare_source_image()) return 0;
  std::vector<char> name(PATH_MAX, '\0');
  if (get_file_name_dlg(hwnd, koz_file_pattern, koz_save_title, name.data(), PATH_MAX - 1, file_dlg_save) == 0)
    return 0;

  tzerotree_encoder_settings settings;
  settings.wavelet_type = wavelet_type;
  settings.compression_percent = compression_percent;
  settings.show_bit_planes = show_bit_planes;
  settings.gray_step = gray_step;
  tzerotree_encoder_hooks hooks;
  // Reads the member at the moment the core asks, not a copy taken here.
  hooks.max_bit_plane = [this] { return max_bit_plane; };
  hooks.show = [this](const timage& picture, int pass, int total) {
    // The pass numbers are stored before the picture is shown because the margin drawing reads
    // them from these fields.
    bit_plane = pass;
    bit_plane_total = total;
    show_pass(picture);
  };
  // A run that stops before its map is made leaves the last run's state.
  tzerotree_encoder_state state;
  // The map is lent to the run: zerotree_map is null until the state is moved back below, on
  // success and on refusal alike.
  state.zerotree_map = std::move(zerotree_map);
  state.bit_plane = bit_plane;
  state.bit_plane_total = bit_plane_total;
  int written = 0;
  file_bytes = -1;  // the figures shown are those of the file this run writes
  {
    twait_cursor wait;
    running_ = true;
    written = ::zerotree_encoding(*source_image, settings, name.data(), *result_image, state, hooks);
    running_ = false;
  }
  // What was shown last is the run's result now (or, after a refusal, was
  // never the run's): keep result_image.
  if (unkept_picture_ != nullptr) unkept_picture_ = result_image.get();
  keep_shown_picture();
  zerotree_map = std::move(state.zerotree_map);
  bit_plane = state.bit_plane;
  bit_plane_total = state.bit_plane_total;
  if (written) {
    set_window_title(compression_caption(wavelet_name, compression_percent, file_name.c_str()));
    encoded_ = true;
    encoded_settings_ = settings;
    encoded_max_bit_plane_ = max_bit_plane;
    char title[64];
    std::snprintf(title, sizeof title, "%s (%5.2f%%)", wavelet_name, static_cast<double>(compression_percent));
    encoded_title_ = title;
    struct stat status {};
    // If stat fails, file_bytes stays -1 and the figures are left out, though the run still counts
    // as written.
    if (::stat(name.data(), &status) == 0) file_bytes = static_cast<long long>(status.st_size);
    // The last pass was drawn while the size was still unknown, so the figures are added here on
    // their own. The context graph_setup obtained is given back by release_dc.
    if (file_bytes >= 0 && show_legend && graph_setup(&graph_window) != 0) {
      draw_encoding_figures(&graph_window, setup_rec.text_color, file_bytes, source_pixels());
      release_dc(&graph_window);
    }
  }
  return written;
}

long long twavelet_zerotree_window::source_pixels() const {
  // The cast precedes the multiplication so that the product is formed in 64 bits: 65536 by 65536
  // gives 4294967296, which a 32-bit int cannot hold.
  return static_cast<long long>(source_image->rows) * source_image->cols;
}

int twavelet_zerotree_window::OnPlotRateDistortion() {
  if (!encoded_) {
    message_puts(4, rate_distortion_caption, "There is no encoding to plot: run \"Wavelet Zerotree Encoding\" first.");
    return 1;
  }
  trate_distortion table;
  int computed = 0;
  {
    twait_cursor wait;
    // Takes the settings and cap stored by the last written encoding, so changing the wavelet type
    // or a percentage since then does not alter the plot.
    computed = compute_rate_distortion(*source_image, encoded_settings_, encoded_max_bit_plane_, table);
  }
  if (computed) {
    plot_rate_distortion(manager->hwnd_frame, manager->hwnd_client, table, encoded_title_.c_str(),
                         "Rate-Distortion: " + file_name);
  }
  return 1;
}

bool twavelet_zerotree_window::picture_to_save(trgb_picture& picture) {
  keep_shown_picture();
  return twavelet_window::picture_to_save(picture);
}

int twavelet_zerotree_window::get_max_bit_plane() {
  // The dialog edits a copy, and the cap changes only when it is accepted.
  int value = max_bit_plane;
  if (numeric_dialog(hwnd, max_bit_plane_caption, max_bit_plane_prompt, 2, 0, 1, 1,
                     static_cast<float>(max_bit_plane_cap), 0.0f, &value)) {
    max_bit_plane = value;
  }
  return 1;
}

