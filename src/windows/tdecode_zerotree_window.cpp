/*
 * Runs the decoder for one file and shows its passes in a wavelet window. A run lends the window's
 * map, wavelet type and plane counts to a state record and takes them back afterwards. Meanwhile a
 * display hook updates the counts and shows each image it is handed. The progressive flag decides
 * both how the decoder is called and whether the status lines are drawn.
 */
#include "windows/tdecode_zerotree_window.h"

#include "framework/commands.h"
#include "framework/mdi_manager.h"
#include "messages/message_box.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "plot/graph_primitives.h"
#include "windows/bit_plane_header.h"
#include "windows/wait_cursor.h"
#include "zerotree/zerotree_decoding.h"

tdecode_zerotree_window::tdecode_zerotree_window(HWND hwnd_, tmdi_manager* manager_, const char* zerotree_file)
    : twavelet_window(hwnd_, manager_, nullptr),
      zerotree_file_name(zerotree_file != nullptr ? zerotree_file : ""),
      show_progressive(0),
      bit_plane(0),
      bit_plane_total(0) {}

tdecode_zerotree_window::~tdecode_zerotree_window() = default;

int tdecode_zerotree_window::respond_wm_create(HWND hwnd_) {
  // The image window's creation: with no file name it reads nothing.
  timg_window::respond_wm_create(hwnd_);
  set_window_title(zerotree_file_name);
  return 1;
}

int tdecode_zerotree_window::respond_wm_command(WPARAM id, LPARAM lparam) {
  if (id == CM_PROGRESSIVE_DECODING) {
    show_progressive = show_progressive ? 0 : 1;
    // The menu's check mark follows the flag at once; the command then still goes on to the base
    // class.
    CheckMenuItem(manager->hmenu, CM_PROGRESSIVE_DECODING,
                  MF_BYCOMMAND | (show_progressive ? MF_CHECKED : MF_UNCHECKED));
  }
  return twavelet_window::respond_wm_command(id, lparam);
}

int tdecode_zerotree_window::respond_wm_paint() {
  keep_shown_picture();
  return timg_window::respond_wm_paint();
}

int tdecode_zerotree_window::respond_wm_mdiactivate(HWND hwnd_, WPARAM wparam, LPARAM lparam) {
  // The flag belongs to the window but the check mark to the manager's menu, so it is set again on
  // each activation message.
  CheckMenuItem(manager->hmenu, CM_PROGRESSIVE_DECODING,
                MF_BYCOMMAND | (show_progressive ? MF_CHECKED : MF_UNCHECKED));
  return twavelet_window::respond_wm_mdiactivate(hwnd_, wparam, lparam);
}

int tdecode_zerotree_window::respond_wm_destroy(HWND hwnd_) {
  zerotree_map.reset();
  return twavelet_window::respond_wm_destroy(hwnd_);
}

int tdecode_zerotree_window::show_gray_image(timage* image) {
  // The margin drawing is passed as a callback and reads the counts when it is called, not when it
  // is made.
  return show_gray_image_with_margin(image, [this] {
    if (show_progressive) draw_bit_plane_status(&graph_window, setup_rec.text_color, bit_plane, bit_plane_total);
  });
}

int tdecode_zerotree_window::get_wavelet_compressed_image() {
  zerotree_decoding();
  return 1;
}

int tdecode_zerotree_window::zerotree_decoding() {
  tzerotree_decoder_state state;
  // Moved, not copied: zerotree_map is null until the state is taken back below, so code run by
  // the hook must not use it.
  state.zerotree_map = std::move(zerotree_map);
  state.wavelet_type = wavelet_type;
  state.bit_plane = bit_plane;
  state.bit_plane_total = bit_plane_total;
  const tzerotree_display show = [this](const timage& image, int planes, int total) {
    // Both counts are set before show_pass, so that status lines drawn for this image carry its
    // own numbers.
    bit_plane = planes;
    bit_plane_total = total;
    show_pass(image);
  };
  int decoded = 0;
  {
    // The block limits the wait cursor and running_ to the decoding itself; what follows runs with
    // both ended.
    twait_cursor wait;
    running_ = true;
    decoded = zerotree_decode_file(zerotree_file_name.c_str(), show_progressive, *result_image, state, show);
    running_ = false;
  }
  // What was shown last is the run's result now (or, after a refusal, was
  // never the run's): keep result_image.
  if (unkept_picture_ != nullptr) unkept_picture_ = result_image.get();
  keep_shown_picture();
  // The state is taken back whatever `decoded` says, since the map was moved out before the call.
  zerotree_map = std::move(state.zerotree_map);
  wavelet_type = state.wavelet_type;
  set_wavelet_name(wavelet_type);
  bit_plane = state.bit_plane;
  bit_plane_total = state.bit_plane_total;
  set_window_title(zerotree_file_name);
  return decoded;
}

