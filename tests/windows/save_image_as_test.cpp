// "&Save Image As..." in the picture windows: the file holds the pixels the
// window keeps, at full size — the gray image byte for byte as `kor gray`
// writes it, a compressed result as `kor compress` writes it (also as PNG),
// the picture read from the file in its own colours before any gray image —
// the dialog asks before replacing a file and No or Cancel write nothing, a
// failed write leaves the old file and no temporary, and a window with
// nothing to show says so.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "image/bmp_reader.h"
#include "image/picture_reader.h"
#include "platform/win_common_dialogs.h"
#include "window_fixture.h"
#include "windows/save_image_as.h"
#include "windows/timg_window.h"
#include "windows/twavelet_plot_window.h"
#include "windows/twavelet_window.h"
#include "plot/vga_colors.h"

namespace {

std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class save_image : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    start({mdi_kinds[image_kind], mdi_kinds[wavelet_kind]});
  }
  HWND open_image(const std::string& name) {
    HWND hwnd = open_window(CM_OPEN_IMAGE, testdata_path(name));
    if (hwnd != nullptr) size_client(hwnd, 600, 500);
    return hwnd;
  }
  // Save Image As with the user typing `path` (and answering a replace
  // question with `replace`).
  void save_as(const std::string& path, bool replace = true) {
    user.expect_save_file(path, replace);
    command(CM_SAVE_IMAGE_AS);
  }
  // The levels of a written gray file (8-bit with the gray-ramp table, or a gray PNG).
  static void levels_of(const std::string& path, timage& levels) {
    ASSERT_EQ(read_gray_levels_or_convert(path.c_str(), levels), 1) << path;
  }
};

}  // namespace

TEST_F(save_image, gray_image_is_written_as_kor_gray_writes_it_and_as_the_window_shows_it) {
  HWND hwnd = open_image("coffee_320x240_color8.bmp");
  ASSERT_NE(hwnd, nullptr);
  command(CM_RUN);
  // Stretched and partly covered, the file still holds the whole image.
  command(CM_STRETCH);
  size_client(hwnd, 200, 150);
  const std::string folder = temp_dir();
  const std::string saved = folder + "/gray.bmp";
  save_as(saved);
  ASSERT_EQ(user.file_dialogs().size(), 2u);
  const tfile_dialog_record& dialog = user.file_dialogs()[1];
  EXPECT_TRUE(dialog.save);
  EXPECT_EQ(dialog.title, "Save Image As");
  EXPECT_NE(dialog.flags & OFN_OVERWRITEPROMPT, 0u);
  EXPECT_EQ(dialog.filters, (std::vector<std::string>{"Bitmap Files (*.bmp)|*.bmp", "PNG Files (*.png)|*.png"}));
  EXPECT_EQ(dialog.default_extension, "bmp");
  EXPECT_FALSE(dialog.overwrite_asked);

  const std::string by_kor = folder + "/kor_gray.bmp";
  {
    tscripted_user quiet;
    const tkor_run run = run_kor({"gray", testdata_path("coffee_320x240_color8.bmp"), by_kor});
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  const std::vector<std::uint8_t> bytes = file_bytes(saved);
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, file_bytes(by_kor));

  timage levels;
  levels_of(saved, levels);
  ASSERT_EQ(levels.rows, 240);
  ASSERT_EQ(levels.cols, 320);
  EXPECT_TRUE(kept_shows(child_object<timg_window>(0, hwnd), levels));
  EXPECT_TRUE(user.boxes().shown().empty());
}

TEST_F(save_image, before_any_gray_image_the_picture_is_saved_in_the_colours_read) {
  struct tcase {
    const char* name;
    unsigned bits;  // of the file written
  };
  // A palette picture in colour becomes 24-bit; one with a gray table, the
  // 8-bit image of its levels.
  const std::string folder = temp_dir();
  for (const tcase& c : {tcase{"coffee_320x240_color8.bmp", 24}, tcase{"chelsea_256_gray8.bmp", 8},
                         tcase{"odd_13x7_color4.bmp", 24}}) {
    SCOPED_TRACE(c.name);
    HWND hwnd = open_image(c.name);
    ASSERT_NE(hwnd, nullptr);
    const std::string saved = folder + "/" + c.name;
    save_as(saved);
    tbmp_file original, written;
    ASSERT_EQ(read_picture_file(testdata_path(c.name).c_str(), original), 1);
    ASSERT_EQ(read_picture_file(saved.c_str(), written), 1);
    EXPECT_EQ(written.stored.bit_count, c.bits);
    ASSERT_EQ(written.header.width, original.header.width);
    ASSERT_EQ(written.header.height, original.header.height);
    for (int y = 0; y < original.header.height; ++y) {
      for (int x = 0; x < original.header.width; ++x) {
        const tbmp_colour a = bmp_colour_at(original, y, x);
        const tbmp_colour b = bmp_colour_at(written, y, x);
        ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << x << ", " << y;
      }
    }
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
    pump_messages();
  }
}

TEST_F(save_image, compressed_result_as_bmp_and_png_is_what_kor_compress_writes) {
  HWND hwnd = open_window(CM_OPEN_WAVELET, testdata_path("chelsea_256_gray8.bmp"));
  ASSERT_NE(hwnd, nullptr);
  user.boxes().answer_all(IDOK);  // the pipeline's reports
  command(CM_WAVELET_COMPRESS);
  const std::string folder = temp_dir();
  const std::string by_kor = folder + "/kor_compress.bmp";
  timage expected;
  {
    tscripted_user quiet;
    const tkor_run run = run_kor({"compress", testdata_path("chelsea_256_gray8.bmp"), by_kor, "--wavelet", "haar",
                                  "--percent", "10"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    levels_of(by_kor, expected);
  }
  for (const char* name : {"result.bmp", "result.PNG"}) {
    SCOPED_TRACE(name);
    const std::string saved = folder + "/" + name;
    save_as(saved);
    tbmp_file written;
    ASSERT_EQ(read_picture_file(saved.c_str(), written), 1);
    EXPECT_EQ(written.stored.format, std::string(name) == "result.bmp" ? tpicture_format::bmp : tpicture_format::png);
    timage levels;
    levels_of(saved, levels);
    ASSERT_EQ(levels.rows, expected.rows);
    ASSERT_EQ(levels.cols, expected.cols);
    for (int i = 1; i <= levels.rows; ++i)
      for (int j = 1; j <= levels.cols; ++j) ASSERT_EQ(levels.pixels[i][j], expected.pixels[i][j]) << i << ", " << j;
  }
  const std::vector<std::uint8_t> bmp = file_bytes(folder + "/result.bmp");
  EXPECT_FALSE(bmp.empty());
  EXPECT_EQ(bmp, file_bytes(by_kor));
}

TEST_F(save_image, replacing_asks_and_no_or_cancel_write_nothing) {
  HWND hwnd = open_image("spot_16x16_gray8.bmp");
  ASSERT_NE(hwnd, nullptr);
  command(CM_RUN);
  const std::string folder = temp_dir();
  const std::string target = folder + "/old.bmp";
  write_text(target, "old contents");

  save_as(target, false);  // "replace it?" No: the dialog is cancelled
  ASSERT_EQ(user.file_dialogs().size(), 2u);
  EXPECT_TRUE(user.file_dialogs()[1].overwrite_asked);
  {
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old contents");
  }
  user.expect_file_cancel();
  command(CM_SAVE_IMAGE_AS);
  EXPECT_EQ(files_in(folder), (std::vector<std::string>{"old.bmp"}));

  save_as(target, true);
  EXPECT_TRUE(user.file_dialogs().back().overwrite_asked);
  timage levels;
  levels_of(target, levels);
  EXPECT_EQ(levels.rows, 16);
  EXPECT_EQ(files_in(folder), (std::vector<std::string>{"old.bmp"}));  // no temporary left
  EXPECT_TRUE(user.boxes().shown().empty());
}

TEST_F(save_image, a_failed_write_says_why_and_an_empty_window_has_nothing_to_save) {
  HWND hwnd = open_image("spot_16x16_gray8.bmp");
  ASSERT_NE(hwnd, nullptr);
  command(CM_RUN);
  const std::string missing = temp_dir() + "/no such folder/x.bmp";
  user.boxes().expect(save_image_caption, "Problem writing file " + missing + ": No such file or directory.");
  save_as(missing);

  // A file that is no picture leaves the image window open and empty.
  const std::string text = temp_dir() + "/not_a_picture.bmp";
  write_text(text, "no picture here");
  user.boxes().expect("Read BMP");
  HWND empty = open_window(CM_OPEN_IMAGE, text);
  ASSERT_NE(empty, nullptr);
  user.boxes().expect(save_image_caption, "There is no image to save yet.");
  command(CM_SAVE_IMAGE_AS);
  EXPECT_EQ(user.file_dialogs().size(), 3u);  // two opens and the failed save; no dialog for the empty window
}

namespace {

class save_plot : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    start({mdi_kinds[wavelet_plot_kind]});
  }
};

}  // namespace

TEST_F(save_plot, the_plot_is_saved_as_kept_gray_in_8_bits_and_in_colour_in_24) {
  command(CM_OPEN_PLOT);
  HWND hwnd = active();
  ASSERT_NE(hwnd, nullptr);
  size_client(hwnd, 500, 360);
  auto* w = child_object<twavelet_plot_window>(0, hwnd);
  ASSERT_NE(w, nullptr);
  const std::string folder = temp_dir();
  w->setup_rec.show_x_tic_marks = w->setup_rec.show_y_tic_marks = 1;
  w->setup_rec.show_x_grid_lines = w->setup_rec.show_y_grid_lines = 1;

  // Black, white and the light gray of the grid: a gray picture.
  command(CM_PLOT_HAAR);
  user.expect_save_file(folder + "/plot.bmp");
  command(CM_SAVE_IMAGE_AS);
  // A red curve on a yellow ground: colour, in 24 bits.
  w->setup_rec.line_color = RGB(255, 0, 0);
  w->setup_rec.back_color = RGB(255, 255, 192);
  command(CM_PLOT_DAUB4);
  user.expect_save_file(folder + "/plot.png");
  command(CM_SAVE_IMAGE_AS);
  save_client_png(hwnd, picture_path("save_image_plot"));

  const RECT& r = w->graph_window.client_rect;
  for (auto [name, bits] : {std::pair<const char*, unsigned>{"plot.bmp", 8}, {"plot.png", 24}}) {
    SCOPED_TRACE(name);
    tbmp_file written;
    ASSERT_EQ(read_picture_file((folder + "/" + name).c_str(), written), 1);
    EXPECT_EQ(written.stored.bit_count, bits);
    ASSERT_EQ(written.header.width, r.right);
    ASSERT_EQ(written.header.height, r.bottom);
    if (bits == 8) continue;  // the first plot is gone from the window; its colours are checked below
    for (int y = 0; y < r.bottom; ++y) {
      for (int x = 0; x < r.right; ++x) {
        const tbmp_colour c = bmp_colour_at(written, y, x);
        ASSERT_EQ(RGB(c.red, c.green, c.blue), GetPixel(w->memory_dc, x, y)) << x << ", " << y;
      }
    }
  }
  tbmp_file gray;
  ASSERT_EQ(read_picture_file((folder + "/plot.bmp").c_str(), gray), 1);
  std::set<unsigned> levels;
  for (int y = 0; y < gray.header.height; ++y)
    for (int x = 0; x < gray.header.width; ++x) levels.insert(bmp_colour_at(gray, y, x).red);
  EXPECT_EQ(levels, (std::set<unsigned>{0, GetRValue(vga_to_rgb_color(7)), 255}));
}
