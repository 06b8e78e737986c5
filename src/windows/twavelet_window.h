#pragma once
// The wavelet compression window: the BMP, its gray image, the map of the
// wavelet coefficients that survive the threshold percent, and the image
// rebuilt from the compression percent of the coefficients, with the three
// settings (wavelet type, threshold percent, compression percent) and their
// dialogs. The computing is the core's (wavelet/compression_pipeline.h); the
// window fills the source from its BMP, shows what comes back and sets its
// caption. The zerotree encoder and decoder windows derive from it.
//
// A BMP that cannot be read takes the window away again.

#include <functional>
#include <memory>

#include "wavelet/twavelet.h"
#include "wavelet/wavelet_settings.h"
#include "windows/timg_window.h"

class twavelet_window : public timg_window {
 public:
  twavelet_window(HWND hwnd, tmdi_manager* manager, const char* name);

  // 1 when the BMP was read, else 0 (the manager removes the window).
  int respond_wm_create(HWND hwnd) override;
  // 1706, 1799, 1750, 1805, 1806, 1710; the rest to the image window.
  int respond_wm_command(WPARAM id, LPARAM lparam) override;
  // As the image window until a result exists, then the kept result.
  int respond_wm_paint() override;
  int respond_wm_destroy(HWND hwnd) override;
  // "Show &Gray Image": the latest result if there is one, else the source.
  int OnRun() override;

  virtual int get_compression_percent();
  virtual int get_transform_threshold();
  virtual void set_wavelet_name(int type);
  virtual int get_wavelet_type();
  // The compression pipeline with the selected wavelet (the zerotree
  // windows replace it).
  virtual int get_wavelet_compressed_image();
  virtual int wavelet_compression(twavelet* wavelet);
  virtual int show_wavelet_transform();
  virtual int wavelet_transform(twavelet* wavelet);
  ~twavelet_window() override;

  std::unique_ptr<timage> source_image;
  std::unique_ptr<timage> result_image;
  std::unique_ptr<twavelet> haar_wavelet;   // each held for one pipeline call
  std::unique_ptr<twavelet> daub4_wavelet;
  std::unique_ptr<twavelet> daub6_wavelet;
  short wavelet_type;
  float compression_percent;
  float threshold_percent;
  char wavelet_name[wavelet_name_size];

 protected:
  // Fills source_image from the BMP the first time; false when it cannot
  // be allocated (after the allocator's message).
  bool prepare_source_image();
  // The wavelet of the selected type, held in its field for one call.
  twavelet* make_selected_wavelet();
  void drop_wavelets();
  // After a pipeline: show the result and set the caption.
  void show_result(const std::string& caption);
  // What wavelet_compression and wavelet_transform share: `pipeline` (from
  // source_image into result_image; 1 when done) under the wait cursor, then
  // show_result with `caption`. A refusal (an extension too large for a
  // matrix, no memory) was told; the picture and the caption stay. 1.
  int run_pipeline(const std::function<int()>& pipeline, const std::function<std::string()>& caption);

  // The zerotree windows' show_gray_image: the margin around the picture
  // cleared and `draw_margin` drawn into it through the gray palette, then
  // `image` at the top-left of plot_rect as far as the window shows it; 1, or
  // 0 when the image is empty or no context can be had.
  int show_gray_image_with_margin(timage* image, const std::function<void()>& draw_margin);
  // The display hook of a zerotree run: `image` (result_image, or what
  // becomes it at the end of the run) is shown.
  void show_pass(const timage& image);
  // Makes the picture shown last during a run the kept one, whole.
  void keep_shown_picture();
  // Draws `picture` over every pixel of the kept bitmap when that has its
  // size (a run after a run of the same size), which keeps the same pixels
  // as a new bitmap without freeing and mapping one per run; false when it
  // has not, or drawing failed.
  bool redraw_kept_bitmap(const timage& picture);

  // During a zerotree run each pass is drawn only as far as the window shows
  // it; the last one is kept whole when the run ends, or before a paint needs
  // it (while the run lasts, the picture it points at is the run's).
  bool running_ = false;
  const timage* unkept_picture_ = nullptr;
};
