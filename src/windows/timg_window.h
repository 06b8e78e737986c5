#pragma once
// The MDI child that shows one picture file (any BMP the reader takes, or a
// PNG) and the gray image made from it, and the base of every
// image-processing window (wavelet compression, zerotree encoder and decoder,
// subtraction).
//
// It reads the picture into a device bitmap and, for a palette picture, a
// logical palette (showing them until a gray image has been drawn; a
// true-colour picture is shown in its own colours without a palette),
// computes the gray image from the picture's own pixels (indices and colour
// table, or colours), draws gray images at the top-left of
// plot_rect and keeps the whole drawn image in hbitmap, from which it
// repaints — at natural size or stretched over plot_rect ("St&retch Bitmap").
// Closing asks no question.

#include <string>

#include <memory>

#include "image/bmp_file.h"
#include "image/timage.h"
#include "windows/logical_palette.h"
#include "windows/tmdi_graph_window.h"

class timg_window : public tmdi_graph_window {
 public:
  // `name` is the chosen BMP file; it becomes the caption.
  timg_window(HWND hwnd, tmdi_manager* manager, const char* name);

  // Makes the gray palette and the memory context, reads the BMP; 1 always
  // (a file that cannot be read leaves the window open and empty).
  int respond_wm_create(HWND hwnd) override;
  // 1701 OnRun, 1703 show_bitmap_info, 1705 OnStretch, 1706 get_gray_image;
  // the rest to the graph window base.
  int respond_wm_command(WPARAM id, LPARAM lparam) override;
  // The kept gray drawing if there is one, else the BMP.
  int respond_wm_paint() override;
  // The kind's menu swap, with the check mark of 1705 kept in step.
  int respond_wm_mdiactivate(HWND hwnd, WPARAM wparam, LPARAM lparam) override;
  // 0: closing needs no confirmation.
  int respond_wm_close() override;
  int respond_wm_destroy(HWND hwnd) override;

  // "&Show Gray Image": the gray image, computed once, drawn.
  virtual int OnRun();
  virtual int make_grayscale_palette();
  // Replaces the BMP data by the picture file's (BMP or PNG); 1 when read
  // (also when only the device bitmap could not be made), 0 after a "Read
  // BMP" or "Read PNG" message. bmp_palette stays empty for true colour.
  virtual int read_BMP_file(HWND window, const char* path);
  virtual int show_bitmap_info();
  // Fills the allocated `image` (its rows x cols) with the gray conversion of
  // the BMP's pixels, whatever the window shows; 1.
  virtual int get_gray_image(timage* image);
  // Draws `image` at the top-left of plot_rect and keeps all of it in
  // hbitmap; 1, or 0 when the image is empty or no context can be had.
  virtual int show_gray_image(timage* image);
  // Copies a window area into a new hbitmap; 1, or 0 after a message.
  virtual int get_bitmap_from_screen(int x, int y, int width, int height);
  // Paints `bitmap` through `palette` at the top-left of plot_rect, or
  // stretched over it; the picture of a true-colour file needs no palette.
  virtual int show_bitmap_image(HDC dc, HBITMAP bitmap, const tlogical_palette& palette);
  virtual int OnStretch();
  ~timg_window() override;
  // The kept gray (or result) image, whole; before any, the picture read
  // from the file, in its own colours.
  bool picture_to_save(trgb_picture& picture) override;

  timage* current_image;  // owned_image, or an image a subclass owns
  std::string file_name;
  HBITMAP bmp_bitmap;  // owned
  tlogical_palette bmp_palette;
  long bmp_width;
  long bmp_height;
  long bmp_image_size;
  unsigned short bmp_bit_count;
  tlogical_palette gray_palette;
  int stretch;

 protected:
  // Sets the window title (the caption) to `text`, whole.
  void set_window_title(const std::string& text);
  // Makes `image` the kept picture: a bitmap of its size holding all of it.
  int keep_gray_image(const timage& image);

  std::unique_ptr<timage> owned_image;  // the image made at construction; a subclass may drop it
  tbmp_file bmp;  // the picture as read: the source of the gray image
  std::string window_title;  // what `title` points at
};
