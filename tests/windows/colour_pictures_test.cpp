// Pictures from everyday tools in the image and wavelet compression windows:
// ImageMagick's `convert` writes the shared 256-colour picture as a 24-bit
// BMP, a 32-bit bit-field BMP, an RLE8 BMP and a PNG at test time. Each is
// shown in its own colours pixel for pixel at natural size and stretched, its
// gray image is what `kor gray` writes (and what the palette original gives),
// bitmap info says how the file held it, and the open dialogs offer every
// picture file; the PNG compresses in the wavelet window to what `kor
// compress` writes, at the picture's own size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/bmp_gray_image.h"
#include "image/picture_reader.h"
#include "window_fixture.h"
#include "windows/timg_window.h"
#include "windows/twavelet_window.h"

namespace {

const char* const ksource = "coffee_320x240_color8.bmp";
constexpr int kwidth = 320;
constexpr int kheight = 240;

// `output` ("FORMAT:name") written by convert from the shared picture into
// the temporary folder; its path, or "" after a failure of the test.
std::string made_by_convert(const std::string& arguments, const std::string& output) {
  const std::size_t colon = output.find(':');
  const std::string name = temp_dir() + "/" + output.substr(colon + 1);
  const std::string command = "convert '" + testdata_path(ksource) + "' " + arguments + " '" +
                              output.substr(0, colon + 1) + name + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;
  return status == 0 ? name : std::string();
}

struct tpicture_case {
  const char* name;
  const char* arguments;
  const char* output;
  unsigned bit_count;  // of the picture as held
  const char* stored_line;
};

const tpicture_case picture_cases[] = {
    {"24-bit", "-type truecolor", "BMP3:c24.bmp", 32, "Stored: BMP, 40-byte header, 24 bits per pixel"},
    {"32-bit bit fields", "-alpha set -define bmp:subtype=ARGB8888", "BMP:c32.bmp", 32,
     "Stored: BMP, 124-byte header, 32 bits per pixel, bit fields"},
    {"RLE8", "-compress RLE", "BMP3:rle8.bmp", 8, "Stored: BMP, 40-byte header, 8 bits per pixel, RLE8"},
    {"PNG", "", "png24:c.png", 32, "Stored: PNG, 24 bits per pixel"},
};

const std::vector<std::string> picture_filters{"*.bmp|*.bmp", "*.png|*.png", "All pictures|*.bmp;*.png"};

COLORREF colour_ref(const tbmp_colour& c) { return RGB(c.red, c.green, c.blue); }

// What `kor` writes for `command` over `input` (any path), as levels.
void kor_levels(const std::vector<std::string>& arguments, timage& levels) {
  std::vector<std::string> all{arguments[0], arguments[1], temp_dir() + "/kor_colour_out.bmp"};
  all.insert(all.end(), arguments.begin() + 2, arguments.end());
  const tkor_run run = run_kor(all);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_EQ(read_gray_levels_or_convert(all[2].c_str(), levels), 1);
}

::testing::AssertionResult same_levels(const timage& seen, const timage& expected) {
  if (seen.rows != expected.rows || seen.cols != expected.cols) {
    return ::testing::AssertionFailure() << seen.rows << " x " << seen.cols << " for " << expected.rows << " x "
                                         << expected.cols;
  }
  for (int i = 1; i <= seen.rows; ++i) {
    for (int j = 1; j <= seen.cols; ++j) {
      if (seen.pixels[i][j] != expected.pixels[i][j]) {
        return ::testing::AssertionFailure() << "level (" << i << ", " << j << ") is " << int{seen.pixels[i][j]}
                                             << " for " << int{expected.pixels[i][j]};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// What a window's client area shows, read through its context.
class twindow_pixels {
 public:
  explicit twindow_pixels(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ~twindow_pixels() { ReleaseDC(hwnd_, dc_); }
  twindow_pixels(const twindow_pixels&) = delete;
  twindow_pixels& operator=(const twindow_pixels&) = delete;
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HWND hwnd_;
  HDC dc_;
};

class colour_pictures : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    start({mdi_kinds[image_kind], mdi_kinds[wavelet_kind]});
  }

  // The window's picture at natural size is the file's, every pixel, and
  // nothing of it lies right of or below it.
  static ::testing::AssertionResult shows_picture(HWND hwnd, const RECT& p, const tbmp_file& bmp) {
    twindow_pixels screen(hwnd);
    for (int row = 0; row < bmp.header.height; ++row) {
      for (int col = 0; col < bmp.header.width; ++col) {
        const COLORREF expected = colour_ref(bmp_colour_at(bmp, row, col));
        const COLORREF seen = screen.at(p.left + col, p.top + row);
        if (seen != expected) {
          return ::testing::AssertionFailure() << "pixel (" << row << ", " << col << ") shows " << std::hex << seen
                                               << " for " << expected;
        }
      }
    }
    if (screen.at(p.left + bmp.header.width, p.top) != RGB(255, 255, 255) ||
        screen.at(p.left, p.top + bmp.header.height) != RGB(255, 255, 255)) {
      return ::testing::AssertionFailure() << "the picture reaches past its size";
    }
    return ::testing::AssertionSuccess();
  }

  // Stretched, the window shows what a stretched copy of the file's pixels
  // (drawn one by one, not through the window's bitmap) shows over plot_rect.
  static ::testing::AssertionResult shows_stretched(HWND hwnd, const RECT& p, const tbmp_file& bmp) {
    const int w = bmp.header.width, h = bmp.header.height;
    const int pw = p.right - p.left, ph = p.bottom - p.top;
    HDC source = CreateCompatibleDC(nullptr);
    tgdi_object original(CreateCompatibleBitmap(source, w, h));
    HDC target = CreateCompatibleDC(nullptr);
    tgdi_object stretched(CreateCompatibleBitmap(target, pw, ph));
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    {
      twindow_pixels screen(hwnd);
      tselect_guard select_source(source, original.get());
      tselect_guard select_target(target, stretched.get());
      for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) SetPixel(source, col, row, colour_ref(bmp_colour_at(bmp, row, col)));
      }
      StretchBlt(target, 0, 0, pw, ph, source, 0, 0, w, h, SRCCOPY);
      for (int y = 0; y < ph && result; ++y) {
        for (int x = 0; x < pw; ++x) {
          const COLORREF seen = screen.at(p.left + x, p.top + y);
          if (seen != GetPixel(target, x, y)) {
            result = ::testing::AssertionFailure() << "stretched pixel (" << y << ", " << x << ") shows " << std::hex
                                                   << seen << " for " << GetPixel(target, x, y);
            break;
          }
        }
      }
    }
    DeleteDC(target);
    DeleteDC(source);
    return result;
  }
};

}  // namespace

TEST_F(colour_pictures, every_kind_of_file_shows_its_colours_and_gives_the_gray_of_kor) {
  timage original_gray;
  kor_levels({"gray", testdata_path(ksource)}, original_gray);
  for (const tpicture_case& c : picture_cases) {
    SCOPED_TRACE(c.name);
    const std::string path = made_by_convert(c.arguments, c.output);
    ASSERT_FALSE(path.empty());
    tbmp_file bmp;
    ASSERT_EQ(read_picture_file(path.c_str(), bmp), 1);

    HWND hwnd = open_window(CM_OPEN_IMAGE, path);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(user.file_dialogs().back().filters, picture_filters);
    EXPECT_EQ(user.file_dialogs().back().initial_name, "*.bmp");
    EXPECT_EQ(user.file_dialogs().back().default_extension, "bmp");
    timg_window* w = child_object<timg_window>(0, hwnd);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->bmp_width, kwidth);
    EXPECT_EQ(w->bmp_height, kheight);
    EXPECT_EQ(w->bmp_bit_count, c.bit_count);
    // A true-colour picture has no palette; a palette one keeps its table.
    EXPECT_EQ(w->bmp_palette.entry_count(), c.bit_count == 32 ? 0 : 256);
    ASSERT_NE(w->bmp_bitmap, nullptr);

    size_client(hwnd, 700, 500);
    repaint(hwnd);
    const RECT p = w->graph_window.plot_rect;
    std::string shot = std::string("colour_picture_") + (std::strchr(c.output, ':') + 1);
    shot.replace(shot.find('.'), 1, "_");
    EXPECT_TRUE(shows_picture(hwnd, p, bmp));
    save_client_png(hwnd, picture_path(shot + "_natural"));

    command(CM_STRETCH);
    repaint(hwnd);
    EXPECT_TRUE(shows_stretched(hwnd, w->graph_window.plot_rect, bmp));
    save_client_png(hwnd, picture_path(shot + "_stretched"));
    command(CM_STRETCH);

    const std::string info = "File: " + path + "\r\nWidth: 320\r\nHeight: 240\r\nImage Size: " +
                             std::to_string(c.bit_count == 32 ? 4 * kwidth * kheight : kwidth * kheight) +
                             "\r\n" + c.stored_line;
    user.boxes().expect("Bitmap Info", info);
    command(CM_BITMAP_INFO);

    // The gray image: what kor gray writes for the file, and what the
    // palette original gives, level for level.
    command(CM_RUN);
    timage expected;
    kor_levels({"gray", path}, expected);
    EXPECT_TRUE(same_levels(*w->current_image, expected));
    EXPECT_TRUE(same_levels(*w->current_image, original_gray));
    HDC dc = GetDC(hwnd);
    EXPECT_TRUE(shows_levels(dc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top, expected));
    ReleaseDC(hwnd, dc);

    click_close_box(hwnd);
    pump_messages();
  }
  EXPECT_EQ(client_children(), 0);
}

TEST_F(colour_pictures, a_png_compresses_in_the_wavelet_window_as_kor_compress_at_its_own_size) {
  const std::string path = made_by_convert("", "png24:wavelet.png");
  ASSERT_FALSE(path.empty());
  tbmp_file bmp;
  ASSERT_EQ(read_picture_file(path.c_str(), bmp), 1);
  HWND hwnd = open_window(CM_OPEN_WAVELET, path);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(user.file_dialogs().back().title, "Bitmap File");
  EXPECT_EQ(user.file_dialogs().back().filters, picture_filters);
  twavelet_window* w = child_object<twavelet_window>(1, hwnd);
  ASSERT_NE(w, nullptr);
  size_client(hwnd, 700, 600);
  repaint(hwnd);
  EXPECT_TRUE(shows_picture(hwnd, w->graph_window.plot_rect, bmp));
  save_client_png(hwnd, picture_path("colour_picture_wavelet_png"));

  command(CM_SHOW_GRAY_IMAGE);
  timage gray;
  kor_levels({"gray", path}, gray);
  EXPECT_TRUE(same_levels(*w->source_image, gray));

  user.boxes().expect("Compress");
  user.boxes().expect("Elapsed Time");
  user.boxes().expect("Compress");
  command(CM_WAVELET_COMPRESS);
  timage expected;
  kor_levels({"compress", path, "--wavelet", "haar", "--percent", "10"}, expected);
  EXPECT_TRUE(same_levels(*w->result_image, expected));
  // Kept and shown at the picture's own size, not the extended square's.
  ASSERT_NE(w->hbitmap, nullptr);
  BITMAP kept{};
  GetObject(w->hbitmap, sizeof kept, &kept);
  EXPECT_EQ(kept.bmWidth, kwidth);
  EXPECT_EQ(kept.bmHeight, kheight);
  repaint(hwnd);
  const RECT p = w->graph_window.plot_rect;
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, p.left, p.top, expected));
  ReleaseDC(hwnd, dc);
  save_client_png(hwnd, picture_path("colour_picture_wavelet_compressed"));
}
