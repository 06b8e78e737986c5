#pragma once
// The zerotree decoder window: made for one .koz file (its title is the
// file's name), it has no BMP. "&Decode Wavelet Zerotree File" (1750)
// decodes the file from its start, showing the rebuilt image after the last
// pass — or after every pass, with "Bit Plane: p of n", when "&Show
// Progressive Decoding" (1809) is checked. Its last decoded image is what
// "Show &Gray Image" shows and what a subtraction window compares.
//
// The decoding is the core's (zerotree/zerotree_decoding.h); the window sets
// the wait cursor, gives the display hook and keeps what the run leaves.

#include <memory>
#include <string>

#include "windows/twavelet_window.h"
#include "zerotree/tzerotree.h"

class tdecode_zerotree_window : public twavelet_window {
 public:
  // `zerotree_file` is the chosen .koz file.
  tdecode_zerotree_window(HWND hwnd, tmdi_manager* manager, const char* zerotree_file);

  // The graph window's creation and the gray palette, no BMP; the title
  // becomes the file name. 1.
  int respond_wm_create(HWND hwnd) override;
  // 1809; the rest, 1750 and 1706 among them, to the wavelet window.
  int respond_wm_command(WPARAM id, LPARAM lparam) override;
  // The kept picture once something was decoded; blank before.
  int respond_wm_paint() override;
  // The kind's menu swap, with the check marks of 1809 and 1705 in step.
  int respond_wm_mdiactivate(HWND hwnd, WPARAM wparam, LPARAM lparam) override;
  int respond_wm_destroy(HWND hwnd) override;
  // The image window's drawing, with the status lines before the pixels
  // while show_progressive is set; 1, or 0 when the image is empty or no
  // context can be had.
  int show_gray_image(timage* image) override;
  // The decoding command; always 1 (what went wrong was told).
  int get_wavelet_compressed_image() override;

  // Decodes zerotree_file_name into result_image; 1 when it holds a rebuilt
  // image (also one of the complete passes of a file whose data ends early),
  // 0 when nothing was decoded (Cancel on the header report among them: the
  // previous image stays).
  virtual int zerotree_decoding();
  ~tdecode_zerotree_window() override;

  std::unique_ptr<tzerotree> zerotree_map;  // of the last run
  std::string zerotree_file_name;
  int show_progressive;  // rebuild and show after every pass
  int bit_plane;         // passes in the last image shown
  int bit_plane_total;   // plane total of the last file read
};
