/*
 * Computes the difference of two borrowed images when the window is created, then draws it on
 * request with four text lines beneath. Creation fills difference_image and psnr and lets the
 * borrowed pointers go, so a run works from the window's own members. A run turns the difference
 * into displayable grays, draws picture and lines into the window's context and, while that
 * context is still held, draws the same content into hbitmap. Later repaints are left to the image
 * window's paint handler.
 */
#include "windows/tsub_window.h"

#include <algorithm>

#include "compare/difference_image.h"
#include "compare/difference_picture.h"
#include "compare/subtraction_report.h"
#include "messages/message_box.h"
#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "plot/graph_primitives.h"
#include "windows/gray_pixels.h"

namespace {

constexpr const char* palette_caption = "subwin";
// This count sizes line_steps and the array of lines in show_difference_gray_image. The last step
// must stay the largest, because keep_comparison takes the bitmap height from it.
constexpr int report_lines = 4;
// The lines stand at plot_rect.top + rows + k·y_margin for these k.
constexpr int line_steps[report_lines] = {1, 5, 9, 13};

void text_at(HDC dc, int x, int y, const std::string& text) {
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

// A null title becomes an empty string, since building a std::string from a null pointer is
// undefined. The image pointers are just stored, so both images must live until respond_wm_create
// has run.
tsub_window::tsub_window(HWND hwnd_, tmdi_manager* manager_, const char* caption, const char* original_title_,
                         const char* decoded_title_, timage* original_image_, timage* decoded_image_)
    : timg_window(hwnd_, manager_, nullptr),
      original_image(original_image_),
      decoded_image(decoded_image_),
      original_title(original_title_ != nullptr ? original_title_ : ""),
      decoded_title(decoded_title_ != nullptr ? decoded_title_ : ""),
      psnr(0.0f) {
  // The caption is not a file: no BMP is ever read here.
  set_window_title(caption != nullptr ? caption : "");
}

tsub_window::~tsub_window() = default;

int tsub_window::respond_wm_create(HWND hwnd_) {
  tmdi_graph_window::respond_wm_create(hwnd_);
  difference_image = make_difference_image(original_image, decoded_image, &psnr);
  original_image = nullptr;
  decoded_image = nullptr;
  return difference_image ? 1 : 0;
}

int tsub_window::respond_wm_paint() { return timg_window::respond_wm_paint(); }

int tsub_window::respond_wm_close() { return 0; }

int tsub_window::respond_wm_destroy(HWND hwnd_) {
  difference_image.reset();
  original_title.clear();
  decoded_title.clear();
  return timg_window::respond_wm_destroy(hwnd_);
}

int tsub_window::OnRun() {
  if (difference_image) show_difference_gray_image(difference_image.get());
  return 1;
}

// An empty image or one without gray levels is turned away before graph_setup, so these exits have
// no context to release.
int tsub_window::show_difference_gray_image(timage* image) {
  if (image == nullptr || image->rows == 0 || image->gray_levels <= 0) return 0;
  if (graph_setup(&graph_window) == 0) return 0;
  if (!gray_palette) make_grayscale_palette();
  // Declared outside the block that holds the selection guard, so the palette object outlives the
  // guard. A failure is told, but drawing goes on without the palette.
  tgdi_object palette(gray_palette ? CreatePalette(gray_palette.get()) : nullptr);
  if (!palette) message_puts(4, palette_caption, "CreatePalette failed!");

  // The picture in palette grays: L − d limited to 0 … L − 1, scaled.
  timage shown(image->rows, image->cols, 256);
  // Zero rows mean the pixels could not be allocated. The context from graph_setup has to be given
  // back by hand on this path.
  if (shown.rows == 0) {
    release_dc(&graph_window);
    return 0;
  }
  // Pixel indices start at 1 and include rows and cols. With L = 256, a difference of 0 gives 256,
  // limited to 255, and a difference of 3 gives 253.
  for (int i = 1; i <= image->rows; ++i)
    for (int j = 1; j <= image->cols; ++j)
      shown.pixels[i][j] = static_cast<unsigned char>(difference_shown_gray(image->pixels[i][j], image->gray_levels));
  // The order matters: the first two entries are also handed to the report box as its error and
  // PSNR lines.
  const std::string lines[report_lines] = {
      average_pixel_error_line(average_pixel_error_percent(*image)), psnr_line(psnr), original_title, decoded_title};
  {
    tpalette_guard select(graph_window.hdc, static_cast<HPALETTE>(palette.get()));
    if (palette) {
      if (!select.selected()) message_puts(4, palette_caption, "SelectPalette failed!");
      else RealizePalette(graph_window.hdc);
    }
    clear_window(&graph_window);
    const RECT& p = graph_window.plot_rect;
    put_gray_image(graph_window.hdc, p.left, p.top, shown);
    // With 256 rows and a y_margin of 10, the lines start 266, 306, 346 and 386 pixels below
    // plot_rect.top.
    for (int k = 0; k < report_lines; ++k)
      text_at(graph_window.hdc, p.left, p.top + image->rows + line_steps[k] * graph_window.y_margin, lines[k]);
    // Picture and lines are kept whole, also where they reach past the window.
    keep_comparison(shown, lines, report_lines);
  }
  release_dc(&graph_window);
  // The drawing above is at natural size, so a stretched window needs a repaint. It must come
  // after keep_comparison has renewed the kept picture.
  if (stretch) InvalidateRect(hwnd, nullptr, TRUE);
  show_subtraction_report(tsubtraction_report{lines[0], lines[1]}, original_title.c_str(), decoded_title.c_str());
  return 1;
}

// Measures text with graph_window.hdc, so it must run between graph_setup and release_dc. The
// bitmap is as wide as the picture or the widest line, whichever is larger; line_count must lie
// between 1 and report_lines because it indexes line_steps.
int tsub_window::keep_comparison(const timage& shown, const std::string* lines, int line_count) {
  HDC dc = graph_window.hdc;
  int width = shown.cols;
  for (int k = 0; k < line_count; ++k) {
    SIZE extent{};
    if (GetTextExtentPoint32(dc, lines[k].c_str(), static_cast<int>(lines[k].size()), &extent))
      width = std::max(width, static_cast<int>(extent.cx));
  }
  // Room for the last line in full: 256 rows, a y_margin of 10 and a text height of 16 give 256 +
  // 130 + 16 = 402.
  const int height = shown.rows + line_steps[line_count - 1] * graph_window.y_margin + graph_window.text_size.cy;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) {
    message_puts(4, palette_caption, "Memory DC failed!");
    return 0;
  }
  // The old picture is deleted once a memory context exists, so a failure before this point leaves
  // it in place.
  if (hbitmap != nullptr) {
    DeleteObject(hbitmap);
    hbitmap = nullptr;
  }
  int kept = 0;
  // Made from the window's context: a new memory context holds a monochrome bitmap, and one
  // compatible with it would lose the grays.
  hbitmap = CreateCompatibleBitmap(dc, width, height);
  if (hbitmap == nullptr) {
    message_puts(4, palette_caption, "Problem creating hbitmap.");
  } else {
    tselect_guard select(memory, hbitmap);
    if (!select.selected()) {
      message_puts(4, palette_caption, "Problem with SelectObject.");
    } else {
      RECT all{0, 0, width, height};
      // A new bitmap has undefined contents, so the area beside and between the lines must be
      // painted first.
      FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      put_gray_image(memory, 0, 0, shown);
      for (int k = 0; k < line_count; ++k)
        text_at(memory, 0, shown.rows + line_steps[k] * graph_window.y_margin, lines[k]);
      kept = 1;
    }
  }
  DeleteDC(memory);
  return kept;
}
