// The rate–distortion plot: the table the windows compute is `kor rd`'s,
// row for row, without a report box shown; the plot window it opens marks
// every plane's point where the plot mapping puts it, with the axis labels,
// tic marks and grid on, and draws the points again after Setup Graph's OK.

#include "windows/rate_distortion_plot.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "messages/message_box.h"
#include "plot/world_window.h"
#include "window_fixture.h"
#include "windows/twavelet_plot_window.h"

namespace {

class rate_distortion_plot : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    start({mdi_kinds[wavelet_plot_kind]});
  }
  twavelet_plot_window* active_plot() { return child_object<twavelet_plot_window>(0, active()); }
  // Every pixel of the mark of each point shows `color` in the kept picture.
  static ::testing::AssertionResult marks_shown(twavelet_plot_window* w, const trate_distortion& table,
                                                COLORREF color) {
    for (const trate_row& row : table.rows) {
      int col = 0, y = 0;
      if (!xy_to_window_col_row(&w->graph_window, static_cast<float>(row.bpp), row.psnr, &col, &y))
        return ::testing::AssertionFailure() << "plane " << row.plane << " lies outside the world window";
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (GetPixel(w->memory_dc, col + dx, y + dy) != color)
            return ::testing::AssertionFailure() << "plane " << row.plane << " at (" << col + dx << ", " << y + dy
                                                 << ") shows " << std::hex << GetPixel(w->memory_dc, col + dx, y + dy);
    }
    return ::testing::AssertionSuccess();
  }
};

std::string csv_of(const trate_distortion& table) {
  std::string text = "plane,bytes,bpp,psnr_db,mse\n";
  for (const trate_row& row : table.rows) {
    char line[128];
    std::snprintf(line, sizeof line, "%d,%lld,%.4f,%.4f,%.4f\n", row.plane, row.bytes, row.bpp,
                  static_cast<double>(row.psnr), row.mse);
    text += line;
  }
  return text;
}

}  // namespace

TEST_F(rate_distortion_plot, table_is_kor_rd_and_its_points_stand_where_the_mapping_puts_them) {
  const timage& source = cached_test_image("chelsea_256_gray8.bmp");
  tzerotree_encoder_settings settings;
  settings.wavelet_type = 1;
  settings.compression_percent = 30.0f;
  trate_distortion table;
  ASSERT_EQ(compute_rate_distortion(source, settings, 0, table), 1);
  EXPECT_TRUE(user.boxes().shown().empty());  // the reports were read at the encoding
  {
    tscripted_user quiet;
    const tkor_run rd =
        run_kor({"rd", testdata_path("chelsea_256_gray8.bmp"), "--csv", "--wavelet", "daub4", "--percent", "30"});
    ASSERT_EQ(rd.exit_code, 0) << rd.err;
    EXPECT_EQ(csv_of(table), rd.out);
  }

  command(CM_OPEN_PLOT);  // a plot window already open stays as it was
  HWND first = active();
  ASSERT_EQ(plot_rate_distortion(frame_hwnd, client, table, "Daub4 Wavelet", "Rate-Distortion: chelsea"), 1);
  twavelet_plot_window* w = active_plot();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(active(), first);
  size_client(active(), 640, 480);
  InvalidateRect(active(), nullptr, TRUE);
  user.expect_dialog("LIST_DIALOG").press(IDOK);  // Setup Graph's OK draws at the new size
  command(CM_GRAPH_SETUP);
  EXPECT_EQ(caption_of(active()), "Rate-Distortion: chelsea");
  EXPECT_STREQ(w->setup_rec.graph_title, "Daub4 Wavelet");
  EXPECT_STREQ(w->setup_rec.x_axis_label, "Bits per pixel");
  EXPECT_STREQ(w->setup_rec.y_axis_label, "PSNR (dB)");
  EXPECT_EQ(w->graph_window.client_rect.right, 640);
  // The world window holds the points, widened by 5 %.
  const float x_min = static_cast<float>(table.rows.front().bpp);
  const float x_max = static_cast<float>(table.rows.back().bpp);
  EXPECT_FLOAT_EQ(w->graph_window.win_x_min, x_min - 0.05f * (x_max - x_min));
  EXPECT_FLOAT_EQ(w->graph_window.win_x_max, x_max + 0.05f * (x_max - x_min));
  EXPECT_TRUE(marks_shown(w, table, RGB(0, 0, 0)));
  save_client_png(active(), picture_path("rate_distortion_plot"));

  // A new line colour from Setup Graph shows at once.
  w->setup_rec.line_color = RGB(0, 0, 255);
  user.expect_dialog("LIST_DIALOG").press(IDOK);
  command(CM_GRAPH_SETUP);
  EXPECT_TRUE(marks_shown(w, table, RGB(0, 0, 255)));
  // Cancel keeps the picture; a wavelet plot replaces the points.
  user.expect_dialog("LIST_DIALOG").press(IDCANCEL);
  command(CM_GRAPH_SETUP);
  command(CM_PLOT_HAAR);
  EXPECT_EQ(caption_of(active()), "Haar Wavelet: (11)");
  user.expect_dialog("LIST_DIALOG").press(IDOK);
  command(CM_GRAPH_SETUP);
  EXPECT_EQ(caption_of(active()), "Haar Wavelet: (11)");
}

TEST_F(rate_distortion_plot, failures_still_show_while_the_reports_are_quiet) {
  timage empty;
  trate_distortion table;
  user.boxes().expect("Zerotree Encoding", "There is no image to encode.");
  EXPECT_EQ(compute_rate_distortion(empty, tzerotree_encoder_settings{}, 0, table), 0);
  EXPECT_TRUE(table.rows.empty());
  // Afterwards every box shows again.
  user.boxes().expect("Report", "shown");
  message_puts(2, "Report", "shown");
}
