// What the encoder window reports beyond its boxes: the file's size, bits
// per pixel and ratio in the margin after a run, as `kor encode` gives them,
// drawn at their place and with no box more; "Plot &Rate-Distortion" opening
// a plot window whose points are the rows of `kor rd` for the last encoding,
// where the plot mapping puts them; "&Save Image As..." saving the map
// picture `kor encode --map` writes.

#include <gtest/gtest.h>

#include <sstream>

#include "plot/world_window.h"
#include "windows/encoding_figures.h"
#include "windows/rate_distortion_plot.h"
#include "windows/twavelet_plot_window.h"
#include "zerotree_fixture.h"

namespace {

class encoder_reports : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    start({mdi_kinds[zerotree_encoder_kind], mdi_kinds[wavelet_plot_kind]});
  }
  twavelet_zerotree_window* open(const std::string& name) {
    return open_sized<twavelet_zerotree_window>(CM_OPEN_ZEROTREE_ENCODER, testdata_path(name), &hwnd);
  }
  void set_cap(int cap) {
    user.expect_dialog("INPUT_DIALOG").set_text(200, std::to_string(cap)).press(IDOK);
    command(CM_MAX_BIT_PLANE);
  }
  // One encoding into `koz` without decimation: exactly its three boxes.
  void encode(const std::string& koz) {
    user.expect_save_file(koz);
    user.boxes().expect("Zerotree Encoding", "Transform complete.");
    user.boxes().expect("Zerotree Encoding");
    user.boxes().expect("Zerotree Encoding Time");
    command(CM_WAVELET_COMPRESS);
    EXPECT_EQ(user.boxes().pending(), 0u);
  }
  ::testing::AssertionResult shows_figures(twavelet_zerotree_window* w, long long bytes, long long pixels) {
    for (int k = 0; k < encoding_figure_lines; ++k) {
      const POINT at = encoding_figure_position(&w->graph_window, k);
      ::testing::AssertionResult shown = shows_text(hwnd, at.x, at.y, encoding_figure_text(k, bytes, pixels));
      if (!shown) return shown;
    }
    return ::testing::AssertionSuccess();
  }
  // Whether the margin where the figures stand is blank.
  bool figures_area_blank(twavelet_zerotree_window* w) {
    const POINT at = encoding_figure_position(&w->graph_window, 0);
    const POINT last = encoding_figure_position(&w->graph_window, encoding_figure_lines - 1);
    for (int y = at.y; y < last.y + w->graph_window.text_size.cy; ++y)
      for (int x = at.x; x < w->graph_window.plot_rect.left - 1; ++x)
        if (screen_pixel(hwnd, x, y) != RGB(255, 255, 255)) return false;
    return true;
  }
  HWND hwnd = nullptr;
};

}  // namespace

TEST_F(encoder_reports, figures_of_the_written_file_stand_under_the_status_lines) {
  twavelet_zerotree_window* w = open("chelsea_256_gray8.bmp");
  ASSERT_NE(w, nullptr);
  command(CM_SHOW_GRAY_IMAGE);
  EXPECT_EQ(w->file_bytes, -1);
  EXPECT_TRUE(figures_area_blank(w));

  const std::string dir = temp_dir();
  encode(dir + "/window.koz");
  const long long bytes = static_cast<long long>(file_bytes(dir + "/window.koz").size());
  EXPECT_EQ(w->file_bytes, bytes);
  EXPECT_TRUE(shows_figures(w, bytes, 256 * 256));
  // The same figures as kor's summary.
  const std::string out = kor_ok({"encode", testdata_path("chelsea_256_gray8.bmp"), dir + "/kor.koz"});
  EXPECT_EQ(value_after(out, "File size: "), encoding_figure_text(0, bytes, 256 * 256));
  EXPECT_EQ(value_after(out, "Bits per pixel: ") + " bpp", encoding_figure_text(1, bytes, 256 * 256));
  EXPECT_EQ(value_after(out, "Compression ratio: ").rfind(encoding_figure_text(2, bytes, 256 * 256) + " (", 0), 0u)
      << out;
  save_client_png(hwnd, picture_path("zerotree_encoder_figures"));

  // Below the status lines, clear of the legend and left of the picture.
  const graph_window_struct& gw = w->graph_window;
  const POINT first = encoding_figure_position(&gw, 0);
  EXPECT_GE(first.y, gw.iter_row_2 + gw.text_size.cy);
  SIZE widest{};
  HDC dc = GetDC(hwnd);
  const std::string text = encoding_figure_text(0, bytes, 256 * 256);
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &widest);
  ReleaseDC(hwnd, dc);
  EXPECT_LT(first.x + widest.cx, gw.plot_rect.left);

  // Show Gray Image draws them again; the transform map has no margin text.
  command(CM_SHOW_GRAY_IMAGE);
  EXPECT_TRUE(shows_figures(w, bytes, 256 * 256));
  command(CM_SHOW_TRANSFORM);
  EXPECT_TRUE(figures_area_blank(w));

  // A capped run shows its own file's figures.
  set_cap(3);
  encode(dir + "/three.koz");
  const long long three = static_cast<long long>(file_bytes(dir + "/three.koz").size());
  EXPECT_LT(three, bytes);
  EXPECT_TRUE(shows_figures(w, three, 256 * 256));
  EXPECT_EQ(user.boxes().shown().size(), 6u);  // the runs' own boxes, no other
}

TEST_F(encoder_reports, rate_distortion_plot_is_kor_rd_of_the_last_encoding) {
  twavelet_zerotree_window* w = open("chelsea_256_gray8.bmp");
  ASSERT_NE(w, nullptr);
  user.boxes().expect(rate_distortion_caption);
  command(CM_PLOT_RATE_DISTORTION);
  EXPECT_EQ(client_children(), 1);

  user.expect_dialog("WAVELET_DLG").check(1854).press(IDOK);
  command(CM_WAVELET_TYPE);
  set_cap(9);
  const std::string dir = temp_dir();
  encode(dir + "/window.koz");
  // Settings changed after the run do not change what is plotted.
  set_cap(2);
  command(CM_PLOT_RATE_DISTORTION);
  EXPECT_EQ(user.boxes().shown().size(), 4u);  // the message before and the run's three: none from the plot
  ASSERT_EQ(client_children(), 2);
  auto* plot = child_object<twavelet_plot_window>(1, active());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(caption_of(active()), "Rate-Distortion: " + testdata_path("chelsea_256_gray8.bmp"));
  EXPECT_STREQ(plot->setup_rec.graph_title, "Daub6 Wavelet ( 0.00%)");
  EXPECT_STREQ(plot->setup_rec.x_axis_label, "Bits per pixel");
  EXPECT_STREQ(plot->setup_rec.y_axis_label, "PSNR (dB)");

  // Its points are kor rd's rows.
  std::istringstream rd(kor_ok({"rd", testdata_path("chelsea_256_gray8.bmp"), "--csv", "--wavelet", "daub6",
                                "--max-planes", "9"}));
  std::string line;
  std::getline(rd, line);
  std::vector<std::pair<float, float>> points;
  while (std::getline(rd, line)) {
    int plane = 0;
    long long bytes = 0;
    double bpp = 0, psnr = 0, mse = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lld,%lf,%lf,%lf", &plane, &bytes, &bpp, &psnr, &mse), 5) << line;
    points.emplace_back(static_cast<float>(bpp), static_cast<float>(psnr));
  }
  ASSERT_EQ(points.size(), 9u);
  // The last row is the window's file.
  EXPECT_EQ(w->file_bytes, static_cast<long long>(file_bytes(dir + "/window.koz").size()));
  for (const auto& [bpp, psnr] : points) {
    int col = 0, row = 0;
    EXPECT_TRUE(xy_to_window_col_row(&plot->graph_window, bpp, psnr, &col, &row));
    // The mark of the point (rounded to 4 decimals in the table, so its
    // centre may lie a pixel away) is drawn in the line colour.
    EXPECT_EQ(GetPixel(plot->memory_dc, col, row), plot->setup_rec.line_color) << bpp << ", " << psnr;
  }
  save_client_png(active(), picture_path("zerotree_encoder_rate_distortion"));
}

TEST_F(encoder_reports, save_image_as_writes_the_map_picture_kor_encode_writes) {
  twavelet_zerotree_window* w = open("chelsea_256_gray8.bmp");
  ASSERT_NE(w, nullptr);
  const std::string dir = temp_dir();
  user.expect_dialog("INPUT_DIALOG").set_text(200, "5").press(IDOK);
  command(CM_MAX_BIT_PLANE);
  encode(dir + "/window.koz");
  user.expect_save_file(dir + "/map.bmp");
  command(CM_SAVE_IMAGE_AS);
  kor_ok({"encode", testdata_path("chelsea_256_gray8.bmp"), dir + "/kor.koz", "--max-planes", "5", "--map",
          dir + "/kor_map.bmp"});
  const std::vector<unsigned char> saved = file_bytes(dir + "/map.bmp");
  EXPECT_FALSE(saved.empty());
  EXPECT_TRUE(saved == file_bytes(dir + "/kor_map.bmp"));
  EXPECT_EQ(w->bit_plane, 5);
}
