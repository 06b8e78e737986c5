/*
 * Shows a picture file in an MDI child and derives a gray image from it. Reading fills bmp with
 * the decoded file and makes bmp_bitmap for display; the gray image is computed from bmp, drawn,
 * and kept whole in hbitmap. Painting prefers hbitmap and falls back on bmp_bitmap, so the first
 * gray drawing replaces the file's picture on screen. Code that draws or copies through
 * graph_window.hdc needs graph_setup to have succeeded first and release_dc afterwards. The
 * stretch flag changes only how a kept bitmap is painted, not its contents.
 */
#include "windows/timg_window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/commands.h"
#include "framework/mdi_manager.h"
#include "image/bmp_gray_image.h"
#include "image/bmp_info.h"
#include "image/picture_reader.h"
#include "image/gray_conversion.h"
#include "messages/message_box.h"
#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "plot/graph_primitives.h"
#include "plot/vga_colors.h"
#include "windows/gray_pixels.h"
#include "windows/wait_cursor.h"

namespace {

constexpr const char* read_caption = "Read BMP";
constexpr const char* img_caption = "imgwin";
constexpr const char* screen_caption = "timg_window::get_bitmap_from_screen";
constexpr const char* show_caption = "imgwin:show_bitmap_image";

// The device bitmap's description: the info header the reader parsed, then
// the colour table as RGB values.
std::vector<unsigned char> bitmap_info_bytes(const tbmp_file& bmp) {
  // One block holds header and table back to back, the layout BITMAPINFO requires. A 16-colour
  // table gives 40 + 16 * 4 = 104 bytes; an empty table leaves just the header.
  std::vector<unsigned char> bytes(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * bmp.colour_table.size());
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = bmp.header.width;
  header.biHeight = bmp.header.height;
  header.biPlanes = 1;
  header.biBitCount = bmp.header.bit_count;
  header.biCompression = bmp.header.compression;
  header.biSizeImage = bmp.header.image_size;
  header.biXPelsPerMeter = bmp.header.x_pixels_per_metre;
  header.biYPelsPerMeter = bmp.header.y_pixels_per_metre;
  // The real table length is stated here because 0 would mean a full table for the bit depth, and
  // GDI would then read past a shorter one.
  header.biClrUsed = static_cast<DWORD>(bmp.colour_table.size());
  header.biClrImportant = bmp.header.important_colours;
  std::memcpy(bytes.data(), &header, sizeof header);
  auto* table = reinterpret_cast<RGBQUAD*>(bytes.data() + sizeof header);
  for (std::size_t i = 0; i < bmp.colour_table.size(); ++i) {
    const tbmp_colour& c = bmp.colour_table[i];
    table[i] = RGBQUAD{c.blue, c.green, c.red, 0};
  }
  return bytes;
}

}  // namespace

timg_window::timg_window(HWND hwnd_, tmdi_manager* manager_, const char* name)
    : tmdi_graph_window(hwnd_, manager_, name != nullptr ? name : ""),
      current_image(nullptr),
      file_name(name != nullptr ? name : ""),
      bmp_bitmap(nullptr),
      bmp_width(0),
      bmp_height(0),
      bmp_image_size(0),
      bmp_bit_count(0),
      stretch(0) {
  // These replace the defaults that the base constructor has already put into setup_rec.
  setup_rec.x_min = -0.65f;
  setup_rec.x_max = 0.65f;
  setup_rec.y_min = -0.05f;
  setup_rec.y_max = 1.25f;
  setup_rec.scale_window_from_data = 0;
  setup_rec.line_color = vga_to_rgb_color(0);
  setup_rec.text_color = vga_to_rgb_color(0);
  setup_rec.back_color = vga_to_rgb_color(0);
  // The image starts with 256 gray levels and no pixels; OnRun allocates them once the size of the
  // picture is known.
  owned_image = std::make_unique<timage>(256);
  current_image = owned_image.get();
  set_window_title(file_name);
}

// respond_wm_destroy sets bmp_bitmap to null after deleting it, so the bitmap is not deleted a
// second time here.
timg_window::~timg_window() {
  if (bmp_bitmap != nullptr) DeleteObject(bmp_bitmap);
}

void timg_window::set_window_title(const std::string& text) {
  window_title = text;
  // title points into window_title, and assigning the string may move its characters, so the
  // pointer has to be taken again after each change.
  title = window_title.c_str();
  if (hwnd != nullptr) SetWindowText(hwnd, title);
}

int timg_window::respond_wm_create(HWND hwnd_) {
  if (!gray_palette) make_grayscale_palette();
  tmdi_graph_window::respond_wm_create(hwnd_);
  // The file is read after the palette and the base's memory context have been set up; without a
  // name the window stays empty.
  if (!file_name.empty()) read_BMP_file(hwnd_, file_name.c_str());
  return 1;
}

int timg_window::respond_wm_command(WPARAM id, LPARAM lparam) {
  switch (id) {
    case CM_RUN: return OnRun();
    case CM_BITMAP_INFO: return show_bitmap_info();
    case CM_STRETCH: return OnStretch();
    case CM_SHOW_GRAY_IMAGE: return get_gray_image(current_image);
    default: return tmdi_graph_window::respond_wm_command(id, lparam);
  }
}

int timg_window::respond_wm_paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (dc != nullptr) {
    // The palette has to match the bitmap: gray_palette goes with the kept drawing, bmp_palette
    // with the file's picture. BeginPaint and EndPaint run even when there is nothing to show,
    // since otherwise Windows would keep sending WM_PAINT.
    if (hbitmap != nullptr) show_bitmap_image(dc, hbitmap, gray_palette);
    else if (bmp_bitmap != nullptr) show_bitmap_image(dc, bmp_bitmap, bmp_palette);
  }
  EndPaint(hwnd, &paint);
  return 1;
}

int timg_window::respond_wm_mdiactivate(HWND hwnd_, WPARAM, LPARAM lparam) {
  // lparam names the window being activated, so the same handler serves both the window gaining
  // the focus and the one losing it.
  const bool activated = reinterpret_cast<HWND>(lparam) == hwnd_;
  if (activated) {
    SendMessage(manager->hwnd_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(manager->hmenu),
                reinterpret_cast<LPARAM>(manager->hmenu_window));
  }
  // The menu belongs to the manager and is shared by its windows, while stretch belongs to one
  // window; the check mark must therefore be set again at each switch.
  CheckMenuItem(manager->hmenu, CM_STRETCH, MF_BYCOMMAND | (stretch ? MF_CHECKED : MF_UNCHECKED));
  if (!activated) {
    SendMessage(manager->hwnd_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(manager->hmenu_frame),
                reinterpret_cast<LPARAM>(manager->hmenu_frame_window));
  }
  // WM_MDISETMENU does not redraw the menu bar by itself.
  DrawMenuBar(manager->hwnd_frame);
  return 1;
}

int timg_window::respond_wm_close() { return 0; }

int timg_window::respond_wm_destroy(HWND hwnd_) {
  release_dc(&graph_window);
  owned_image.reset();
  // current_image may point at the image just freed, so it is cleared too; OnRun and
  // get_gray_image both test it for null.
  current_image = nullptr;
  gray_palette.reset();
  // The BMP goes with the window (a subclass may have let it go already).
  if (bmp_bitmap != nullptr) {
    DeleteObject(bmp_bitmap);
    bmp_bitmap = nullptr;
  }
  bmp_palette.reset();
  // The base comes last and releases memory_dc and hbitmap.
  return tmdi_graph_window::respond_wm_destroy(hwnd_);
}

int timg_window::OnRun() {
  if (current_image == nullptr) return 1;
  // No rows means the gray image has not been computed yet. It gets the size of the picture and is
  // filled once; later runs only draw it again.
  if (current_image->rows == 0) {
    if (!current_image->allocate_image_struct(static_cast<int>(bmp_height), static_cast<int>(bmp_width))) return 1;
    get_gray_image(current_image);
  }
  show_gray_image(current_image);
  return 1;
}

int timg_window::make_grayscale_palette() {
  gray_palette = tlogical_palette::gray_ramp();
  if (!gray_palette) {
    message_puts(4, img_caption, "Palette allocation problem!");
    return 0;
  }
  return 1;
}

int timg_window::read_BMP_file(HWND window, const char* path) {
  // The old picture is dropped before the new one is read, so a failed read leaves no bitmap of
  // the previous file on show.
  if (bmp_bitmap != nullptr) {
    DeleteObject(bmp_bitmap);
    bmp_bitmap = nullptr;
  }
  bmp_palette.reset();
  bmp_image_size = bmp_height = bmp_width = 0;
  bmp = tbmp_file{};

  twait_cursor wait;
  const int read = read_picture_file(path, bmp);
  // The header fields are copied before the result is tested, so show_bitmap_info can report what
  // was parsed even when the read failed.
  bmp_width = bmp.header.width;
  bmp_height = bmp.header.height;
  bmp_bit_count = bmp.header.bit_count;
  bmp_image_size = bmp.header.image_size;
  if (!read) return 0;

  // A true-colour picture carries its colours in its pixels: no palette.
  tgdi_object palette;
  if (!bmp_is_true_colour(bmp)) {
    bmp_palette = tlogical_palette::from_colour_table(bmp.colour_table);
    palette.reset(bmp_palette ? CreatePalette(bmp_palette.get()) : nullptr);
    if (!palette) {
      message_puts(4, read_caption, "Problem creating BMP palette.");
      return 0;
    }
  }
  HDC dc = GetDC(window);
  if (dc == nullptr) {
    message_puts(4, read_caption, "Window DC not available.");
    return 0;
  }
  {
    // CreateDIBitmap converts the colours through the palette selected in dc, so the palette must
    // be selected and realized first. The inner block ends the guard before ReleaseDC, and the
    // palette object, declared outside it, outlives the guard.
    tpalette_guard select(dc, static_cast<HPALETTE>(palette.get()));
    if (palette) RealizePalette(dc);
    const std::vector<unsigned char> info = bitmap_info_bytes(bmp);
    bmp_bitmap = CreateDIBitmap(dc, reinterpret_cast<const BITMAPINFOHEADER*>(info.data()), CBM_INIT,
                                bmp.pixel_data.data(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                                DIB_RGB_COLORS);
    if (bmp_bitmap == nullptr) message_puts(4, read_caption, "Bitmap failed");
  }
  ReleaseDC(window, dc);
  return 1;
}

int timg_window::show_bitmap_info() {
  // A picture that was read also says how its file held it; otherwise the
  // fields as far as the read got.
  if (!bmp.pixel_data.empty()) show_picture_info(file_name.c_str(), bmp);
  else show_bmp_info(file_name.c_str(), bmp_width, bmp_height, bmp_image_size);
  return 1;
}

// Fills an image that already has its size and never resizes it. Rows and columns count from 1,
// and only the part shared with the converted picture is copied. For an image of 100 x 100 and a
// picture of 80 rows by 60 columns, rows 81 to 100 and columns 61 to 100 become white.
int timg_window::get_gray_image(timage* image) {
  if (image == nullptr || image->rows == 0) return 1;
  twait_cursor wait;
  SetCapture(hwnd);
  // The gray conversion of the BMP's own pixels, not of what the screen
  // shows: covered, scrolled-off or stretched parts come out right too.
  timage gray(image->gray_levels);
  const bool converted = !bmp.pixel_data.empty() && bmp_to_gray_image(bmp, gray) != 0;
  // Where the BMP has no pixel (none read) the image is what an empty
  // window shows: white.
  const unsigned char white = gray_value(gray_factors(image->gray_levels), 255, 255, 255);
  for (int i = 1; i <= image->rows; ++i) {
    for (int j = 1; j <= image->cols; ++j) {
      image->pixels[i][j] = converted && i <= gray.rows && j <= gray.cols ? gray.pixels[i][j] : white;
    }
  }
  ReleaseCapture();
  return 1;
}

// Draws at natural size into the window's own context, then keeps a copy. keep_gray_image builds
// its bitmap from graph_window.hdc, so it has to run before release_dc.
int timg_window::show_gray_image(timage* image) {
  if (image == nullptr || image->rows == 0 || image->gray_levels <= 0) return 0;
  if (graph_setup(&graph_window) == 0) return 0;
  clear_window(&graph_window);
  if (!gray_palette) make_grayscale_palette();
  tgdi_object palette(gray_palette ? CreatePalette(gray_palette.get()) : nullptr);
  if (!palette) message_puts(4, img_caption, "CreatePalette failed!");
  {
    tpalette_guard select(graph_window.hdc, static_cast<HPALETTE>(palette.get()));
    if (palette) {
      if (!select.selected()) message_puts(4, img_caption, "SelectPalette failed!");
      else RealizePalette(graph_window.hdc);
    }
    // Every pixel where and in the gray put_gray_pixel gives it, in one copy.
    put_gray_image(graph_window.hdc, graph_window.plot_rect.left, graph_window.plot_rect.top, *image);
    // The whole image, not just its visible part, becomes the kept picture.
    keep_gray_image(*image);
  }
  release_dc(&graph_window);
  // The drawing above ignores stretch; with it on, a repaint shows the kept bitmap scaled over
  // plot_rect.
  if (stretch) InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

// Needs graph_window.hdc to be held by the caller. The memory context is made before the old
// bitmap is deleted, so failing to get one leaves the previous picture in place.
int timg_window::keep_gray_image(const timage& image) {
  HDC memory = CreateCompatibleDC(graph_window.hdc);
  if (memory == nullptr) {
    message_puts(4, img_caption, "Memory DC failed!");
    return 0;
  }
  if (hbitmap != nullptr) {
    DeleteObject(hbitmap);
    hbitmap = nullptr;
  }
  int kept = 0;
  // The bitmap is made compatible with the window's context, not with memory: a new memory context
  // holds a monochrome bitmap, and a bitmap made from it would be monochrome too.
  hbitmap = CreateCompatibleBitmap(graph_window.hdc, image.cols, image.rows);
  if (hbitmap == nullptr) {
    message_puts(4, img_caption, "Problem creating hbitmap.");
  } else {
    // The guard's scope ends before DeleteDC. A bitmap can be selected into only one context at a
    // time, and show_bitmap_image later selects this one into another.
    tselect_guard select(memory, hbitmap);
    if (!select.selected()) message_puts(4, img_caption, "Problem with SelectObject.");
    else if (!put_gray_image(memory, 0, 0, image)) message_puts(4, img_caption, "Problem drawing the gray image.");
    else kept = 1;
  }
  DeleteDC(memory);
  return kept;
}

int timg_window::get_bitmap_from_screen(int x, int y, int width, int height) {
  if (graph_window.hdc == nullptr) {
    set_dc_and_mode(&graph_window);
    message_puts(2, img_caption, "Set DC failed\r\nin get_bitmap_from_screen.");
    return 0;
  }
  HDC memory = CreateCompatibleDC(graph_window.hdc);
  if (memory == nullptr) {
    message_puts(4, screen_caption, "Memory DC failed!");
    return 0;
  }
  if (hbitmap != nullptr) {
    DeleteObject(hbitmap);
    hbitmap = nullptr;
  }
  int copied = 0;
  hbitmap = CreateCompatibleBitmap(graph_window.hdc, width, height);
  if (hbitmap == nullptr) {
    message_puts(4, screen_caption, "Problem creating hbitmap.");
  } else {
    tselect_guard select(memory, hbitmap);
    if (!select.selected()) {
      message_puts(4, screen_caption, "Problem with SelectObject.");
    } else if (!StretchBlt(memory, 0, 0, width, height, graph_window.hdc, x, y, width, height, SRCCOPY)) {
      message_puts(4, screen_caption, "Problem with StretchBlt.");
    } else {
      copied = 1;
    }
  }
  DeleteDC(memory);
  // After a failure the context stays held, as it does in save_image_to_bitmap.
  if (copied) release_dc(&graph_window);
  return copied;
}

// Draws into the caller's dc; graph_setup is called for the current plot_rect and client_rect, and
// the context it acquires is released on the paths that follow.
int timg_window::show_bitmap_image(HDC dc, HBITMAP bitmap, const tlogical_palette& palette) {
  if (bitmap == nullptr) {
    message_puts(4, "show_bitmap_image", "h_bitmap is null.");
    return 0;
  }
  // The picture of a true-colour file is shown without a palette.
  const bool needs_palette = !(bitmap == bmp_bitmap && bmp_is_true_colour(bmp));
  if (!palette && needs_palette) {
    message_puts(4, "show_bitmap_image", "p_palette is null.");
    return 0;
  }
  if (graph_setup(&graph_window) == 0) return 1;
  tgdi_object platform_palette(palette ? CreatePalette(palette.get()) : nullptr);
  if (palette && !platform_palette) message_puts(4, show_caption, "CreatePalette failed.");
  // The guard is declared after platform_palette and so is destroyed before it, which takes the
  // palette out of dc before it is deleted.
  tpalette_guard select_palette(dc, static_cast<HPALETTE>(platform_palette.get()));
  if (platform_palette && !select_palette.selected()) message_puts(4, show_caption, "SelectPalette failed.");

  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) {
    message_puts(4, show_caption, "Memory DC failed!");
    release_dc(&graph_window);
    return 0;
  }
  {
    tselect_guard select_bitmap(memory, bitmap);
    if (!select_bitmap.selected()) message_puts(4, show_caption, "SelectObject failed.");
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) == 0) message_puts(4, show_caption, "GetObject failed.");
    const RECT& p = graph_window.plot_rect;
    if (!select_bitmap.selected()) {
      // Nothing to copy from: the context holds no picture of ours.
    } else if (stretch == 1) {
      if (!StretchBlt(dc, p.left, p.top, p.right - p.left, p.bottom - p.top, memory, 0, 0, info.bmWidth,
                      info.bmHeight, SRCCOPY)) {
        message_puts(4, show_caption, "StretchBlt failed.");
      }
    } else {
      // Only the part that can land in the client area is copied: a large
      // picture costs no more than the window shows of it.
      const LONG width = std::max<LONG>(0, std::min<LONG>(info.bmWidth, graph_window.client_rect.right - p.left));
      const LONG height = std::max<LONG>(0, std::min<LONG>(info.bmHeight, graph_window.client_rect.bottom - p.top));
      if (!BitBlt(dc, p.left, p.top, width, height, memory, 0, 0, SRCCOPY)) {
        message_puts(4, show_caption, "BitBlt failed.");
      }
    }
  }
  DeleteDC(memory);
  release_dc(&graph_window);
  return 1;
}

int timg_window::OnStretch() {
  stretch = stretch ? 0 : 1;
  CheckMenuItem(manager->hmenu, CM_STRETCH, MF_BYCOMMAND | (stretch ? MF_CHECKED : MF_UNCHECKED));
  // The background is erased as well, because a picture going back to natural size may cover less
  // than the stretched one did.
  InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

bool timg_window::picture_to_save(trgb_picture& picture) {
  if (hbitmap != nullptr) return tmdi_graph_window::picture_to_save(picture);
  // Before any drawing is kept, the picture comes from the decoded file and not from bmp_bitmap,
  // whose colours depend on the display.
  return rgb_picture_of_bmp(bmp, picture);
}
