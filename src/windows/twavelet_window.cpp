#include "windows/twavelet_window.h"

#include <cstring>

#include "dialogs/input_functions.h"
#include "framework/commands.h"
#include "messages/message_box.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "wavelet/compression_pipeline.h"
#include "wavelet/twavelets.h"
#include "windows/twave_dialog.h"
#include "windows/wait_cursor.h"

twavelet_window::twavelet_window(HWND hwnd_, tmdi_manager* manager_, const char* name)
    : timg_window(hwnd_, manager_, name),
      source_image(std::make_unique<timage>(256)),
      result_image(std::make_unique<timage>(256)),
      wavelet_type(HAAR_WAVELET),
      compression_percent(10.0f),
      threshold_percent(50.0f),
      wavelet_name{} {
  owned_image.reset();
  current_image = source_image.get();
  bmp_palette.reset();
  set_wavelet_name(HAAR_WAVELET);
}

twavelet_window::~twavelet_window() = default;

int twavelet_window::respond_wm_create(HWND hwnd_) {
  // As the image window, but a file that cannot be read takes the window away.
  if (!gray_palette) make_grayscale_palette();
  tmdi_graph_window::respond_wm_create(hwnd_);
  return read_BMP_file(hwnd_, file_name.c_str()) ? 1 : 0;
}

int twavelet_window::respond_wm_command(WPARAM id, LPARAM lparam) {
  switch (id) {
    case CM_SHOW_GRAY_IMAGE: return OnRun();
    case CM_SHOW_TRANSFORM: return show_wavelet_transform();
    case CM_WAVELET_COMPRESS: return get_wavelet_compressed_image();
    case CM_WAVELET_TYPE: return get_wavelet_type();
    case CM_THRESHOLD_PERCENT: return get_transform_threshold();
    case CM_COMPRESSION_PERCENT: return get_compression_percent();
    default: return timg_window::respond_wm_command(id, lparam);
  }
}

int twavelet_window::respond_wm_paint() {
  if (result_image->rows == 0) return timg_window::respond_wm_paint();
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (dc != nullptr) {
    if (hbitmap == nullptr) message_puts(4, "Wavelet", "hbitmap is 0!");
    // Drawn in true colour, the kept result looks the same through either palette.
    show_bitmap_image(dc, hbitmap, bmp_palette ? bmp_palette : gray_palette);
  }
  EndPaint(hwnd, &paint);
  return 1;
}

int twavelet_window::respond_wm_destroy(HWND hwnd_) {
  bmp_palette.reset();
  if (bmp_bitmap != nullptr) {
    DeleteObject(bmp_bitmap);
    bmp_bitmap = nullptr;
  }
  current_image = nullptr;
  source_image.reset();
  result_image.reset();
  return timg_window::respond_wm_destroy(hwnd_);
}

int twavelet_window::OnRun() {
  if (result_image->rows != 0) {
    show_gray_image(result_image.get());
    return 1;
  }
  if (!prepare_source_image()) return 1;
  show_gray_image(source_image.get());
  return 1;
}

bool twavelet_window::prepare_source_image() {
  if (source_image->rows != 0) return true;
  if (!source_image->allocate_image_struct(static_cast<int>(bmp_height), static_cast<int>(bmp_width))) return false;
  get_gray_image(source_image.get());
  return true;
}

int twavelet_window::get_compression_percent() {
  const tpercent_prompt& p = compression_percent_prompt;
  float value = compression_percent;
  if (numeric_dialog(hwnd, p.caption, p.prompt, p.width, p.decimals, 0, 1, static_cast<float>(p.maximum),
                     static_cast<float>(p.minimum), &value)) {
    compression_percent = value;
  }
  return 1;
}

int twavelet_window::get_transform_threshold() {
  const tpercent_prompt& p = transform_threshold_prompt;
  float value = threshold_percent;
  if (numeric_dialog(hwnd, p.caption, p.prompt, p.width, p.decimals, 0, 1, static_cast<float>(p.maximum),
                     static_cast<float>(p.minimum), &value)) {
    threshold_percent = value;
  }
  return 1;
}

void twavelet_window::set_wavelet_name(int type) {
  std::strncpy(wavelet_name, wavelet_display_name(type), wavelet_name_size - 1);
  wavelet_name[wavelet_name_size - 1] = '\0';
}

int twavelet_window::get_wavelet_type() {
  twave_dialog dialog(hwnd, wavelet_type);
  if (dialog.exec_dialog() == 1) wavelet_type = static_cast<short>(dialog.wavelet_type);
  set_wavelet_name(wavelet_type);
  return 1;
}

twavelet* twavelet_window::make_selected_wavelet() {
  switch (wavelet_type) {
    case DAUB4_WAVELET:
      daub4_wavelet = std::make_unique<tDaub4_wavelet>();
      return daub4_wavelet.get();
    case DAUB6_WAVELET:
      daub6_wavelet = std::make_unique<tDaub6_wavelet>();
      return daub6_wavelet.get();
    default:
      haar_wavelet = std::make_unique<tHaar_wavelet>();
      return haar_wavelet.get();
  }
}

void twavelet_window::drop_wavelets() {
  haar_wavelet.reset();
  daub4_wavelet.reset();
  daub6_wavelet.reset();
}

int twavelet_window::get_wavelet_compressed_image() {
  wavelet_compression(make_selected_wavelet());
  drop_wavelets();
  return 1;
}

int twavelet_window::show_wavelet_transform() {
  wavelet_transform(make_selected_wavelet());
  drop_wavelets();
  return 1;
}

void twavelet_window::show_result(const std::string& caption) {
  current_image = result_image.get();
  show_gray_image(current_image);
  set_window_title(caption);
}

int twavelet_window::wavelet_compression(twavelet* wavelet) {
  if (!prepare_source_image()) return 1;
  int done = 0;
  {
    twait_cursor wait;
    done = ::wavelet_compression(*source_image, *wavelet, compression_percent, *result_image);
  }
  // A refusal (an extension too large for a matrix, no memory) was told;
  // the picture and the caption stay.
  if (done) show_result(compression_caption(wavelet_name, compression_percent, file_name.c_str()));
  return 1;
}

int twavelet_window::wavelet_transform(twavelet* wavelet) {
  if (!prepare_source_image()) return 1;
  int done = 0;
  {
    twait_cursor wait;
    done = ::wavelet_transform(*source_image, *wavelet, threshold_percent, *result_image);
  }
  if (done) show_result(transform_caption(wavelet_name, threshold_percent, file_name.c_str()));
  return 1;
}
