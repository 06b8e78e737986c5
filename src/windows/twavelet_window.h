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
};
