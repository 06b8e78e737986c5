#pragma once
// The image subtraction window: it compares an original gray image with a
// decoded one, both taken from windows open when it was made (its manager
// picks and checks them). The difference image and the PSNR are computed
// once, at creation; "&Run Image Subtraction" (1701) draws the difference
// inverted — white where the two agree — with the average pixel error, the
// PSNR and the two source titles under it, and shows the same four lines in
// a report box. The sources may close afterwards: nothing here refers to
// them after creation.

#include <memory>
#include <string>

#include "windows/timg_window.h"

class tsub_window : public timg_window {
 public:
  // `caption` is the window's caption; the titles are copied; the two
  // images are only read by respond_wm_create.
  tsub_window(HWND hwnd, tmdi_manager* manager, const char* caption, const char* original_title,
              const char* decoded_title, timage* original_image, timage* decoded_image);

  // The graph window's creation, then the difference image and the PSNR;
  // 0 (after "NULL Allocation for Difference Image!") when Δ cannot be had.
  int respond_wm_create(HWND hwnd) override;
  // The kept comparison, at natural size or stretched; blank before 1701.
  int respond_wm_paint() override;
  // 0: closing needs no confirmation.
  int respond_wm_close() override;
  int respond_wm_destroy(HWND hwnd) override;
  // "&Run Image Subtraction": show_difference_gray_image(difference_image); 1.
  int OnRun() override;

  // Draws Δ inverted at the top-left of plot_rect with the four lines under
  // it, keeps all of it as the window's picture and shows the report box;
  // 1, or 0 when Δ is empty or no context can be had.
  virtual int show_difference_gray_image(timage* image);
  ~tsub_window() override;

  timage* original_image;  // not owned; null after creation
  timage* decoded_image;   // not owned; null after creation
  std::unique_ptr<timage> difference_image;
  std::string original_title;
  std::string decoded_title;
  float psnr;

 private:
  // Makes the comparison — picture and lines, as drawn — the kept picture.
  int keep_comparison(const timage& shown, const std::string* lines, int line_count);
};
