#pragma once
// The zerotree encoder window: a wavelet compression window whose "Wavelet
// &Zerotree Encoding..." (1750) codes the gray image of its BMP into a .koz
// file chosen in a save dialog, bit plane by bit plane, showing the map
// picture of the last pass — or of every pass, with "Show &Bit Planes During
// Encoding" (1812) — together with the pass number and a legend of the map
// values in the left margin. "Set Max &Bit Plane..." (1811) caps the number
// of passes coded.
//
// The coding is the core's (zerotree/zerotree_encoding.h); the window hands
// it the settings, the cap and the display hook, and keeps what the run
// leaves: the map, the last pass number and the plane total. The caption
// after a run is that of the compression pipeline. After a run that wrote
// its file, the margin also shows the file's size, bits per pixel and ratio
// under the status lines (encoding_figures.h), and "Plot &Rate-Distortion"
// (1813) plots PSNR against bits per pixel for that encoding, one point per
// plane, in a new plot window (rate_distortion_plot.h).

#include <memory>
#include <string>

#include "windows/twavelet_window.h"
#include "zerotree/tzerotree.h"
#include "zerotree/zerotree_encoding.h"

class twavelet_zerotree_window : public twavelet_window {
 public:
  twavelet_zerotree_window(HWND hwnd, tmdi_manager* manager, const char* name);

  // 1706, 1799 (without the header), 1812, 1811, 1813; the rest, 1750
  // among them, to the wavelet window.
  int respond_wm_command(WPARAM id, LPARAM lparam) override;
  // The kept picture once something was drawn, else the BMP.
  int respond_wm_paint() override;
  // The kind's menu swap, with the check marks of 1812 and 1705 in step.
  int respond_wm_mdiactivate(HWND hwnd, WPARAM wparam, LPARAM lparam) override;
  int respond_wm_destroy(HWND hwnd) override;
  // The image window's drawing, with the status lines and the legend before
  // the pixels while show_legend is set; 1, or 0 when the image is empty or
  // no context can be had.
  int show_gray_image(timage* image) override;
  // The encoder run; always 1 (what went wrong was told).
  int get_wavelet_compressed_image() override;

  // Asks for the output file and codes the gray image into it; 1 when the
  // file was written, 0 after the user was told or cancelled.
  virtual int zerotree_encoding();
  // The cap dialog ("Max Bit Plane", 0 … 32); Cancel keeps the cap; 1.
  virtual int get_max_bit_plane();
  ~twavelet_zerotree_window() override;
  // The rate–distortion plot of the last encoding that wrote its file; 1.
  virtual int OnPlotRateDistortion();
  // The kept picture, made whole first if a run left it unkept.
  bool picture_to_save(trgb_picture& picture) override;

  std::unique_ptr<tzerotree> zerotree_map;  // of the last run
  int show_legend;       // show_gray_image draws the status lines and the legend
  int show_bit_planes;   // show the map picture after every pass
  int bit_plane;         // current / last pass
  int bit_plane_total;   // plane total of the last run
  int gray_step;         // map picture gray per map value
  int max_bit_plane;     // the cap; 0: every plane
  long long file_bytes;  // size of the file the last run wrote; -1 when there is none

 private:
  long long source_pixels() const;
  // What the last run that wrote its file was run with.
  bool encoded_ = false;
  tzerotree_encoder_settings encoded_settings_;
  int encoded_max_bit_plane_ = 0;
  std::string encoded_title_;  // "Daub4 Wavelet ( 0.00%)"
};
