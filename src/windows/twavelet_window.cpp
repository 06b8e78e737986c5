/*
 * Shows a bitmap file as a gray image and replaces the view with a compressed or transformed
 * version on command. The source image is built from the bitmap on first need and kept, so each
 * run starts from the original grays and not from the last result. A command creates the selected
 * wavelet, runs a pipeline into result_image, shows it if the pipeline succeeded, and drops the
 * wavelet. A picture drawn while running_ is set is merely remembered, and keep_shown_picture
 * later stores it in hbitmap.
 */
#include "windows/twavelet_window.h"

#include <cstring>

#include "dialogs/input_functions.h"
#include "framework/commands.h"
#include "messages/message_box.h"
#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "wavelet/compression_pipeline.h"
#include "wavelet/twavelets.h"
#include "windows/gray_pixels.h"
#include "windows/twave_dialog.h"
#include "windows/visible_gray_image.h"
#include "windows/wait_cursor.h"

twavelet_window::twavelet_window(HWND hwnd_, tmdi_manager* manager_, const char* name)
    : timg_window(hwnd_, manager_, name),
      source_image(std::make_unique<timage>(256)),
      result_image(std::make_unique<timage>(256)),
      wavelet_type(HAAR_WAVELET),
      compression_percent(10.0f),
      threshold_percent(50.0f),
      wavelet_name{} {
  // The base's own image is given up and current_image redirected, so readers of current_image,
  // such as the subtraction window's manager, get this window's image. It stays empty until
  // prepare_source_image fills it.
  owned_image.reset();
  current_image = source_image.get();
  bmp_palette.reset();
  set_wavelet_name(HAAR_WAVELET);
}

twavelet_window::~twavelet_window() = default;

int twavelet_window::respond_wm_create(HWND hwnd_) {
  // As the image window, but a file that cannot be read takes the window away.
  if (!gray_palette) make_grayscale_palette();
  // Calls the graph window's creation step, passing over the direct base timg_window, because the
  // file is read here and its failure decides the result.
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

// Without a result the base class paints. With one, EndPaint must follow BeginPaint on each path,
// since it marks the area as painted; otherwise WM_PAINT would keep coming.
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
  // Cleared before the images are freed, because it points at one of them.
  current_image = nullptr;
  source_image.reset();
  result_image.reset();
  return timg_window::respond_wm_destroy(hwnd_);
}

// A result takes precedence over the source, so this command does not bring the original back once
// a run has succeeded.
int twavelet_window::OnRun() {
  if (result_image->rows != 0) {
    show_gray_image(result_image.get());
    return 1;
  }
  if (!prepare_source_image()) return 1;
  show_gray_image(source_image.get());
  return 1;
}

// A nonzero row count marks the source as ready, so the conversion from the bitmap happens once.
// False means the pixels could not be allocated.
bool twavelet_window::prepare_source_image() {
  if (source_image->rows != 0) return true;
  if (!source_image->allocate_image_struct(static_cast<int>(bmp_height), static_cast<int>(bmp_width))) return false;
  get_gray_image(source_image.get());
  return true;
}

int twavelet_window::get_compression_percent() {
  const tpercent_prompt& p = compression_percent_prompt;
  // The dialog edits a copy, so cancelling changes nothing. A new value is used by the next
  // compression; the picture on display is not recomputed.
  float value = compression_percent;
  if (numeric_dialog(hwnd, p.caption, p.prompt, p.width, p.decimals, 0, 1, static_cast<float>(p.maximum),
                     static_cast<float>(p.minimum), &value)) {
    compression_percent = value;
  }
  return 1;
}

int twavelet_window::get_transform_threshold() {
  const tpercent_prompt& p = transform_threshold_prompt;
  // Handled like the compression percentage, but read by the transform command.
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
  // A result other than 1 keeps the old type. The name is refreshed below in either case, so it
  // matches the type when a later run builds its caption.
  if (dialog.exec_dialog() == 1) wavelet_type = static_cast<short>(dialog.wavelet_type);
  set_wavelet_name(wavelet_type);
  return 1;
}

// The member that matches the type owns the new object, and the returned pointer is valid until
// drop_wavelets. A type other than the two Daub codes gives Haar.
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
  // The wavelet must outlive the whole run, so it is dropped after the pipeline has returned and
  // its result is on display.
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

// The caption comes as a function so that it is built after a successful run and not for a refused
// one. The wait cursor's block ends before the result is drawn.
int twavelet_window::run_pipeline(const std::function<int()>& pipeline,
                                  const std::function<std::string()>& caption) {
  if (!prepare_source_image()) return 1;
  int done = 0;
  {
    twait_cursor wait;
    done = pipeline();
  }
  // A refusal (an extension too large for a matrix, no memory) was told;
  // the picture and the caption stay.
  if (done) show_result(caption());
  return 1;
}

int twavelet_window::wavelet_compression(twavelet* wavelet) {
  // The leading :: is needed: inside the class the plain name finds this one-argument member and
  // hides the free function. The lambdas capture by reference, which holds because run_pipeline
  // calls them before it returns. The transform below follows the same pattern.
  return run_pipeline(
      [&] { return ::wavelet_compression(*source_image, *wavelet, compression_percent, *result_image); },
      [&] { return compression_caption(wavelet_name, compression_percent, file_name.c_str()); });
}

int twavelet_window::wavelet_transform(twavelet* wavelet) {
  return run_pipeline(
      [&] { return ::wavelet_transform(*source_image, *wavelet, threshold_percent, *result_image); },
      [&] { return transform_caption(wavelet_name, threshold_percent, file_name.c_str()); });
}

// Draws the image at the top-left of plot_rect and lets the caller add to the margin. draw_margin
// runs after the surroundings are cleared, so its output is not wiped, and while the context is
// held and the palette guard is active.
int twavelet_window::show_gray_image_with_margin(timage* image, const std::function<void()>& draw_margin) {
  constexpr const char* palette_caption = "korzwin";
  if (image == nullptr || image->rows == 0 || image->gray_levels <= 0) return 0;
  if (graph_setup(&graph_window) == 0) return 0;
  clear_around_picture(&graph_window, image->cols, image->rows);
  if (!gray_palette) make_grayscale_palette();
  tgdi_object palette(gray_palette ? CreatePalette(gray_palette.get()) : nullptr);
  if (!palette) message_puts(4, palette_caption, "CreatePalette failed!");
  {
    tpalette_guard select(graph_window.hdc, static_cast<HPALETTE>(palette.get()));
    if (palette) {
      if (!select.selected()) message_puts(4, palette_caption, "SelectPalette failed!");
      else RealizePalette(graph_window.hdc);
    }
    draw_margin();
    put_visible_gray_image(graph_window.hdc, graph_window.plot_rect.left, graph_window.plot_rect.top, *image,
                           graph_window.client_rect);
    // The whole picture is kept, also where it reaches past the window (the
    // margin with its header is not part of it); during a run only the last.
    if (running_) unkept_picture_ = image;
    else keep_gray_image(*image);
  }
  release_dc(&graph_window);
  // A stretched view cannot use the natural-size drawing above, so the window is repainted.
  if (stretch) InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

// Stores the picture put off during a run. The remembered pointer is borrowed, so that image must
// still exist when this is called. The pointer is cleared before anything can fail, so a second
// call does nothing, even if no context could be had.
void twavelet_window::keep_shown_picture() {
  if (unkept_picture_ == nullptr) return;
  const timage* picture = unkept_picture_;
  unkept_picture_ = nullptr;
  // The caller may already hold the context. One obtained here is released again, while one held
  // before is left to its holder.
  const bool held = graph_window.hdc != nullptr;
  if (!held && set_dc_and_mode(&graph_window) == 0) return;
  // Drawing into the existing bitmap is tried first; a new one is made if that fails.
  if (!redraw_kept_bitmap(*picture)) keep_gray_image(*picture);
  if (!held) release_dc(&graph_window);
}

bool twavelet_window::redraw_kept_bitmap(const timage& picture) {
  BITMAP shape{};
  if (hbitmap == nullptr || GetObject(hbitmap, sizeof shape, &shape) == 0) return false;
  // The size must match exactly: a picture of 512 by 512 does not reuse a bitmap of 512 by 480,
  // and the caller then makes a new one.
  if (shape.bmWidth != picture.cols || shape.bmHeight != picture.rows) return false;
  HDC memory = CreateCompatibleDC(graph_window.hdc);
  if (memory == nullptr) return false;
  bool drawn = false;
  {
    // The guard's block ends before DeleteDC, so it still has a live context when it finishes.
    // Drawing is skipped if the bitmap could not be selected.
    tselect_guard select(memory, hbitmap);
    drawn = select.selected() && put_gray_image(memory, 0, 0, picture);
  }
  DeleteDC(memory);
  return drawn;
}

void twavelet_window::show_pass(const timage& image) {
  // Points at the member and not at the image passed in, which may be a copy that ends with the
  // run.
  current_image = result_image.get();
  // The run may hand over its own copy of what becomes result_image at its
  // end; drawing only reads it.
  show_gray_image(const_cast<timage*>(&image));
}
