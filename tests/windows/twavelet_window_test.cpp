// The wavelet compression window in a frame: transform map and rebuilt
// image pixel for pixel as `kor tmap` and `kor compress` write them, the
// three report boxes and both captions, the wavelet type and percent
// dialogs, repainting the kept result, the clipboard, the power-of-two
// refusal and the window that goes away when its file is no BMP.

#include "windows/twavelet_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "window_fixture.h"
#include "windows/twavelet_window_manager.h"

namespace {

// The fixture starts the program with the wavelet window kind alone, so managers[0] in the tests
// below is that kind's manager. The base SetUp has to run first, because start works on the frame
// and script it prepares.
class wavelet_window : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    start({mdi_kinds[wavelet_kind]});
  }
  // The path is built from the bare test file name. Callers check the result for null before using
  // it, and take the window handle through hwnd_out only when they read pixels or captions.
  twavelet_window* open(const std::string& name, HWND* hwnd_out = nullptr) {
    return open_sized<twavelet_window>(CM_OPEN_WAVELET, testdata_path(name), hwnd_out);
  }
};

}  // namespace

TEST_F(wavelet_window, transform_map_is_what_kor_tmap_writes) {
  HWND hwnd = nullptr;
  twavelet_window* w = open("chelsea_256_gray8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(user.file_dialogs().size(), 1u);
  EXPECT_EQ(user.file_dialogs()[0].title, "Bitmap File");
  // The defaults are checked first because the kor run below names them outright: type 0 is passed
  // as haar and the 50 percent threshold as 50.
  EXPECT_EQ(w->wavelet_type, 0);
  EXPECT_STREQ(w->wavelet_name, "Haar Wavelet");
  EXPECT_EQ(w->threshold_percent, 50.0f);
  EXPECT_EQ(w->compression_percent, 10.0f);
  EXPECT_EQ(w->current_image, w->source_image.get());

  command(CM_SHOW_TRANSFORM);
  timage expected;
  kor_picture({"tmap", "chelsea_256_gray8.bmp", "--wavelet", "haar", "--percent", "50"}, expected);
  EXPECT_EQ(w->current_image, w->result_image.get());
  // The size is asserted before the loop so that a wrong one stops the test instead of indexing
  // past the picture. Pixel indices start at 1, so both loops run through 256 inclusive.
  ASSERT_EQ(w->result_image->rows, 256);
  for (int i = 1; i <= 256; ++i) {
    for (int j = 1; j <= 256; ++j) ASSERT_EQ(w->result_image->pixels[i][j], expected.pixels[i][j]) << i << ", " << j;
  }
  EXPECT_TRUE(kept_shows(w, expected));
  EXPECT_EQ(caption_of(hwnd), "Haar Wavelet Transform (50.00%): " + testdata_path("chelsea_256_gray8.bmp"));
  // Making the map reports nothing, unlike compressing, which shows three boxes.
  EXPECT_TRUE(user.boxes().shown().empty());
  save_client_png(hwnd, picture_path("wavelet_window_transform"));
}

TEST_F(wavelet_window, compressed_image_reports_and_is_what_kor_compress_writes) {
  HWND hwnd = nullptr;
  twavelet_window* w = open("camera_512_gray8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  command(CM_SHOW_GRAY_IMAGE);
  save_client_png(hwnd, picture_path("wavelet_window_gray"));

  // Dialog answers are scripted before the command that opens the dialog, since the dialog is
  // answered while the command runs. Buttons 1852, 1853 and 1854 stand for types 0, 1 and 2, so
  // 1853 gives type 1.
  user.expect_dialog("WAVELET_DLG").check(1853).press(IDOK);
  command(CM_WAVELET_TYPE);
  EXPECT_EQ(w->wavelet_type, 1);
  EXPECT_STREQ(w->wavelet_name, "Daub4 Wavelet");
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND d) {
        EXPECT_EQ(caption_of(d), "Compression Percent");
        // The field is filled from the current value, 10, with four decimals and padded to eight
        // characters, so the leading space is part of the match.
        EXPECT_EQ(item_text(d, 200), " 10.0000");
      })
      .set_text(200, "5")
      .press(IDOK);
  command(CM_COMPRESSION_PERCENT);
  EXPECT_EQ(w->compression_percent, 5.0f);

  // The boxes are scripted in the order they appear. Only this one has a text that can be known
  // beforehand: the range is 254 - 0 = 254. The other two are scripted by title and checked
  // afterwards by how they begin.
  user.boxes().expect("Compress", "Image Min: 0\r\nImage Max: 254\r\nImage Range: 254");
  user.boxes().expect("Elapsed Time");
  user.boxes().expect("Compress");
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(user.boxes().shown().size(), 3u);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this label. The measured time after it differs from run to run.
  EXPECT_EQ(user.boxes().shown()[1].text.rfind("Wavelet Transform Time:   ", 0), 0u) << user.boxes().shown()[1].text;
  EXPECT_EQ(user.boxes().shown()[2].text.rfind("Transform min: ", 0), 0u) << user.boxes().shown()[2].text;
  for (const tmessage_box_record& box : user.boxes().shown()) {
    EXPECT_EQ(box.style, unsigned(MB_OKCANCEL | MB_ICONASTERISK)) << box.text;
  }

  timage expected;
  {
    tscripted_user quiet;  // kor reports to its own stream; nothing shows here
    kor_picture({"compress", "camera_512_gray8.bmp", "--wavelet", "daub4", "--percent", "5"}, expected);
  }
  ASSERT_EQ(w->result_image->rows, 512);
  for (int i = 1; i <= 512; ++i) {
    for (int j = 1; j <= 512; ++j) ASSERT_EQ(w->result_image->pixels[i][j], expected.pixels[i][j]) << i << ", " << j;
  }
  EXPECT_TRUE(kept_shows(w, expected));
  // The percent takes five characters in the caption, so 5 appears as " 5.00" where the transform
  // map's 50 filled the width.
  EXPECT_EQ(caption_of(hwnd), "Daub4 Wavelet ( 5.00%): " + testdata_path("camera_512_gray8.bmp"));

  // Resized and spoiled: the paint shows the kept reconstruction, not the BMP.
  size_client(hwnd, 640, 560);
  // With the client area black, a paint that drew nothing would fail the pixel check rather than
  // pass on what was left on the screen.
  HDC dc = GetDC(hwnd);
  RECT all{0, 0, 640, 560};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, dc);
  repaint(hwnd);
  // The rectangle is read after the resize, since the layout follows the client size. Picture
  // indices start at 1 and screen ones at the rectangle's corner, so i = 1 lands on p.top. The
  // loops rely on the rectangle being no larger than the 512 by 512 picture.
  const RECT p = w->graph_window.plot_rect;
  dc = GetDC(hwnd);
  for (int i = 1; i <= p.bottom - p.top; i += 7) {
    for (int j = 1; j <= p.right - p.left; j += 7) {
      const unsigned v = expected.pixels[i][j];
      ASSERT_EQ(GetPixel(dc, p.left + j - 1, p.top + i - 1), RGB(v, v, v)) << i << ", " << j;
    }
  }
  ReleaseDC(hwnd, dc);
  save_client_png(hwnd, picture_path("wavelet_window_compressed"));

  // The clipboard gets the shown pixels.
  command(CM_COPY_TO_CLIPBOARD);
  ASSERT_TRUE(OpenClipboard(hwnd));
  // The handle belongs to the clipboard, so the test does not delete it.
  HBITMAP copy = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  CloseClipboard();
  ASSERT_NE(copy, nullptr);
  tbitmap_reader reader(copy);
  // The bounds stay inside the 640 by 560 client area and cover the margins as well as the
  // picture. Each screen_pixel call renders the whole window, so the steps of 11 and 13 keep the
  // number of calls down.
  for (int y = 0; y < 540; y += 11) {
    for (int x = 0; x < 620; x += 13) ASSERT_EQ(reader.at(x, y), screen_pixel(hwnd, x, y)) << x << ", " << y;
  }

  // Show Gray Image now shows the latest result.
  command(CM_SHOW_GRAY_IMAGE);
  EXPECT_TRUE(kept_shows(w, expected));
}

TEST_F(wavelet_window, wavelet_type_dialog_reopens_checked_and_cancel_keeps_the_type) {
  twavelet_window* w = open("spot_16x16_gray8.bmp");
  ASSERT_NE(w, nullptr);
  user.expect_dialog("WAVELET_DLG")
      .inspect([&](HWND d) {
        EXPECT_EQ(caption_of(d), "Select Wavelet Type");
        EXPECT_EQ(IsDlgButtonChecked(d, 1852), BST_CHECKED);
        save_client_png(d, picture_path("wavelet_type_dialog"));
      })
      .check(1854)
      .press(IDOK);
  command(CM_WAVELET_TYPE);
  EXPECT_EQ(w->wavelet_type, 2);
  EXPECT_STREQ(w->wavelet_name, "Daub6 Wavelet");
  user.expect_dialog("WAVELET_DLG")
      .inspect([&](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, 1854), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 1852), 0u);
      })
      .check(1852)
      .press(IDCANCEL);
  // The name already reads Daub6 from the first dialog, so without spoiling it the last check
  // would pass even if Cancel left the name untouched.
  std::strcpy(w->wavelet_name, "scribbled");
  command(CM_WAVELET_TYPE);
  EXPECT_EQ(w->wavelet_type, 2);
  EXPECT_STREQ(w->wavelet_name, "Daub6 Wavelet");  // rewritten either way
}

TEST_F(wavelet_window, percent_dialogs_take_values_in_their_ranges) {
  twavelet_window* w = open("spot_16x16_gray8.bmp");
  ASSERT_NE(w, nullptr);
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND d) {
        EXPECT_EQ(caption_of(d), "Transform Threshold Percent");
        EXPECT_EQ(item_text(d, 200), " 50.00");
      })
      .set_text(200, "25")
      .press(IDOK);
  command(CM_THRESHOLD_PERCENT);
  EXPECT_EQ(w->threshold_percent, 25.0f);
  // Out of range is refused (the dialog says so and stays); Cancel then keeps the value.
  user.boxes().answer_all(IDOK);
  user.expect_dialog("INPUT_DIALOG").set_text(200, "100.5").press(IDOK).press(IDCANCEL);
  command(CM_COMPRESSION_PERCENT);
  EXPECT_EQ(w->compression_percent, 10.0f);
  // Both ends of the range are accepted: 100 here and 0 for the threshold below.
  user.expect_dialog("INPUT_DIALOG").set_text(200, "100").press(IDOK);
  command(CM_COMPRESSION_PERCENT);
  EXPECT_EQ(w->compression_percent, 100.0f);
  user.expect_dialog("INPUT_DIALOG").set_text(200, "0").press(IDOK);
  command(CM_THRESHOLD_PERCENT);
  EXPECT_EQ(w->threshold_percent, 0.0f);
}

// Sides that are not powers of two are compressed through the mirror
// extension and shown at the picture's own size.
TEST_F(wavelet_window, a_side_not_a_power_of_two_is_compressed_at_its_own_size) {
  HWND hwnd = nullptr;
  twavelet_window* w = open("coffee_320x240_color8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  command(CM_SHOW_GRAY_IMAGE);
  const std::string caption = caption_of(hwnd);
  user.boxes().expect("Compress");
  user.boxes().expect("Elapsed Time");
  user.boxes().expect("Compress");
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(user.boxes().shown().size(), 3u);
  EXPECT_NE(caption_of(hwnd), caption);
  EXPECT_EQ(w->current_image, w->result_image.get());
  // The file name gives width before height, so 320x240 means 240 rows and 320 columns.
  EXPECT_EQ(w->result_image->rows, 240);
  EXPECT_EQ(w->result_image->cols, 320);
  // The map is made unextended.
  command(CM_SHOW_TRANSFORM);
  EXPECT_EQ(w->result_image->rows, 240);
  EXPECT_EQ(w->result_image->cols, 320);
}

TEST_F(wavelet_window, a_file_that_is_no_bmp_takes_the_window_away_and_cancel_too) {
  // The name ends in .bmp but the content is text, so the refusal comes from reading the file and
  // not from its extension.
  const std::string text = temp_dir() + "/letter.bmp";
  std::ofstream(text) << "Dear reader,\n";
  // The count is taken before the first attempt and compared once after the second, so a leak on
  // either path, the refused file or the cancelled dialog, shows up below.
  const tlive_objects before = live_objects();
  user.boxes().expect("Read BMP", "Not a bitmap image");
  user.expect_open_file(text);
  command(CM_OPEN_WAVELET);
  // The child window and the manager's entry for it are checked separately, as one could go and
  // the other stay behind.
  EXPECT_EQ(client_children(), 0);
  EXPECT_EQ(managers[0]->child_list->get_count(), 0u);
  user.expect_file_cancel();
  command(CM_OPEN_WAVELET);
  EXPECT_EQ(client_children(), 0);
  const tlive_objects after = live_objects();
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  EXPECT_EQ(after.device_contexts, before.device_contexts);
  EXPECT_EQ(after.windows, before.windows);
}
