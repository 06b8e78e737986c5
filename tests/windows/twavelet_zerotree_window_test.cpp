// The zerotree encoder window in a frame: the .koz file and the map picture
// exactly as `kor encode` writes them with the same settings, every report
// box in order, the displays after each pass with their status lines, the
// legend's boxes and labels at their pixels, the cap dialog and its effect,
// Cancel in the save dialog, Show Gray Image before and after an encoding,
// and the check mark of "Show &Bit Planes During Encoding" following the
// window.

#include "windows/twavelet_zerotree_window.h"

#include <gtest/gtest.h>

#include "windows/bit_plane_header.h"
#include "zerotree_fixture.h"

namespace {

// The windows started here note each display they make in displays(), which lives outside the
// fixture. It is cleared before each test so that the counts below start from zero.
class encoder_window : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    displays().clear();
    start({noting_encoder_kind()});
  }
  twavelet_zerotree_window* open(const std::string& name, HWND* hwnd_out = nullptr) {
    return open_sized<twavelet_zerotree_window>(CM_OPEN_ZEROTREE_ENCODER, testdata_path(name), hwnd_out);
  }
  // Scripts the boxes of one encoding without decimation, with the first
  // report's text when given.
  void expect_encoding_boxes(const std::string& plane_report = "") {
    // At the default compression percent of 0 there is no decimation box, which leaves three boxes
    // in this fixed order. A test that sets a percent has to script the fourth one itself.
    user.boxes().expect("Zerotree Encoding", "Transform complete.");
    user.boxes().expect("Zerotree Encoding", plane_report);
    user.boxes().expect("Zerotree Encoding Time");
  }
  // The value goes through the real dialog, so it has to lie within the range the dialog accepts,
  // or the dialog would stay open after OK.
  void set_cap(int cap) {
    user.expect_dialog("INPUT_DIALOG").set_text(200, std::to_string(cap)).press(IDOK);
    command(CM_MAX_BIT_PLANE);
  }
  bool bit_planes_checked() {
    // The mark is one bit among the flags returned, so it is masked out. It belongs to the frame's
    // menu, not to a window, and therefore tells about whichever window is active.
    return (GetMenuState(managers[0]->hmenu, CM_SHOW_BIT_PLANES, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
};

}  // namespace

TEST_F(encoder_window, koz_file_and_map_picture_are_what_kor_encode_writes) {
  HWND hwnd = nullptr;
  twavelet_zerotree_window* w = open("chelsea_256_gray8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(user.file_dialogs().size(), 1u);
  EXPECT_EQ(user.file_dialogs()[0].title, "Bitmap File");
  // Unlike the compression window, this one starts at 0 percent, that is, without decimation. A
  // max_bit_plane of 0 means no cap: the encoding below selects all 14 planes with it.
  EXPECT_EQ(w->compression_percent, 0.0f);
  EXPECT_EQ(w->show_legend, 1);
  EXPECT_EQ(w->show_bit_planes, 0);
  EXPECT_EQ(w->gray_step, 64);
  EXPECT_EQ(w->max_bit_plane, 0);
  EXPECT_EQ(w->zerotree_map, nullptr);

  // The type and percent set here must match the options given to kor below, or the two files
  // could not be equal.
  user.expect_dialog("WAVELET_DLG").check(1853).press(IDOK);
  command(CM_WAVELET_TYPE);
  user.expect_dialog("INPUT_DIALOG").set_text(200, "10").press(IDOK);
  command(CM_COMPRESSION_PERCENT);

  const std::string dir = temp_dir();
  const std::string koz = dir + "/window.koz";
  user.expect_save_file(koz);
  user.boxes().expect("Zerotree Encoding", "Transform complete.");
  user.boxes().expect("Zerotree Encoding", "Decimation complete.");
  // The threshold is the largest power of two not above the maximum: 8192 is 2 to the 13th, and
  // 16384 would exceed 16036.12. Counting the powers from 8192 down to 1 gives 14 planes. With no
  // cap set, the selected number is the same.
  user.boxes().expect("Zerotree Encoding",
                      "Max value: 16036.12\r\nThreshold: 8192.00\r\nMax Bit Plane: 14\r\nSelected Max Bit Plane: 14");
  user.boxes().expect("Zerotree Encoding Time");
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(user.file_dialogs().size(), 2u);
  // Record 0 is the dialog that opened the picture, so the save dialog is record 1.
  const tfile_dialog_record& save = user.file_dialogs()[1];
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.title, "Zerotree Wavelet File");
  ASSERT_FALSE(save.filters.empty());
  EXPECT_NE(save.filters[0].find("*.koz"), std::string::npos) << save.filters[0];
  ASSERT_EQ(user.boxes().shown().size(), 4u);
  // The times vary, so only the labels are checked. The first must open the text and the others
  // must each begin a new line.
  const std::string times = user.boxes().shown()[3].text;
  EXPECT_EQ(times.rfind("Transform Time:      ", 0), 0u) << times;
  EXPECT_NE(times.find("\r\nDecimation Time:     "), std::string::npos) << times;
  EXPECT_NE(times.find("\r\nTotal Encoding Time: "), std::string::npos) << times;
  for (const tmessage_box_record& box : user.boxes().shown())
    EXPECT_EQ(box.style, unsigned(MB_OKCANCEL | MB_ICONASTERISK)) << box.text;

  const std::string kor_koz = dir + "/kor.koz";
  const std::string kor_map = dir + "/kor_map.bmp";
  kor_ok({"encode", testdata_path("chelsea_256_gray8.bmp"), kor_koz, "--wavelet", "daub4", "--percent", "10",
          "--map", kor_map});
  const std::vector<unsigned char> bytes = file_bytes(koz);
  // Without this check two empty files would count as equal.
  ASSERT_GT(bytes.size(), 18u);
  // The vectors are compared inside EXPECT_TRUE so that a failure prints the two sizes instead of
  // every byte.
  EXPECT_TRUE(bytes == file_bytes(kor_koz)) << bytes.size() << " bytes against " << file_bytes(kor_koz).size();

  // One display, after the last pass, of the last pass's map picture.
  ASSERT_EQ(displays().size(), 1u);
  EXPECT_EQ(displays()[0].bit_plane, 14);
  EXPECT_EQ(displays()[0].bit_plane_total, 14);
  EXPECT_TRUE(displays()[0].status_shown);
  EXPECT_EQ(w->bit_plane, 14);
  EXPECT_EQ(w->bit_plane_total, 14);
  EXPECT_NE(w->zerotree_map, nullptr);
  EXPECT_EQ(w->current_image, w->result_image.get());
  timage map;
  // The map kor wrote is read back as gray levels, which makes it comparable pixel by pixel with
  // the result image. A return of 1 means it was read.
  ASSERT_EQ(read_gray_levels_or_convert(kor_map.c_str(), map), 1);
  ASSERT_EQ(w->result_image->rows, 256);
  for (int i = 1; i <= 256; ++i)
    for (int j = 1; j <= 256; ++j) ASSERT_EQ(w->result_image->pixels[i][j], map.pixels[i][j]) << i << ", " << j;
  EXPECT_TRUE(kept_shows(w, map));
  HDC dc = GetDC(hwnd);
  // The kept bitmap was checked above. This reads the window itself, since either could be right
  // without the other.
  EXPECT_TRUE(shows_levels(dc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top, map));
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(caption_of(hwnd), "Daub4 Wavelet (10.00%): " + testdata_path("chelsea_256_gray8.bmp"));
  save_client_png(hwnd, picture_path("zerotree_encoder_window"));
}

TEST_F(encoder_window, every_pass_is_shown_with_its_status_line_when_asked) {
  HWND hwnd = nullptr;
  twavelet_zerotree_window* w = open("spot_16x16_gray8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  const std::string dir = temp_dir();
  // The command switches the flag on before encoding, so each pass makes a display instead of the
  // last one only.
  command(CM_SHOW_BIT_PLANES);
  EXPECT_EQ(w->show_bit_planes, 1);
  EXPECT_TRUE(bit_planes_checked());
  set_cap(6);

  user.expect_save_file(dir + "/spot.koz");
  // The largest value, 127, gives a threshold of 64 and 7 planes. The cap of 6 changes only the
  // selected number, as the lines above it describe the whole transform.
  expect_encoding_boxes("Max value: 127.00\r\nThreshold:  64.00\r\nMax Bit Plane: 7\r\nSelected Max Bit Plane: 6");
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(displays().size(), 6u);
  // Passes count from 1 and the records from 0, so pass p is record p - 1.
  for (int p = 1; p <= 6; ++p) {
    EXPECT_EQ(displays()[p - 1].bit_plane, p);
    EXPECT_EQ(displays()[p - 1].bit_plane_total, 6);
    EXPECT_TRUE(displays()[p - 1].status_shown) << status_text(p, 6);
  }
  EXPECT_EQ(status_text(1, 6), " 1 of  6");
  const std::vector<unsigned char> header = file_bytes(dir + "/spot.koz");
  ASSERT_GE(header.size(), 18u);
  EXPECT_EQ(header[14], 6);  // the plane total written

  // A cap of 1 codes and shows exactly one pass, whatever 1812 says.
  displays().clear();
  set_cap(1);
  user.expect_save_file(dir + "/spot1.koz");
  expect_encoding_boxes("Max value: 127.00\r\nThreshold:  64.00\r\nMax Bit Plane: 7\r\nSelected Max Bit Plane: 1");
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(displays().size(), 1u);
  EXPECT_EQ(displays()[0].bit_plane, 1);
  EXPECT_TRUE(displays()[0].status_shown);
  // Wavelet and percent are left at their defaults on both sides, so the cap is the only setting
  // to pass on.
  kor_ok({"encode", testdata_path("spot_16x16_gray8.bmp"), dir + "/kor1.koz", "--max-planes", "1"});
  EXPECT_TRUE(file_bytes(dir + "/spot1.koz") == file_bytes(dir + "/kor1.koz"));
}

TEST_F(encoder_window, legend_boxes_and_labels_stand_at_their_pixels_left_of_the_picture) {
  HWND hwnd = nullptr;
  twavelet_zerotree_window* w = open("gradient_8x8_gray8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  user.expect_save_file(temp_dir() + "/gradient.koz");
  expect_encoding_boxes();
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(displays().size(), 1u);

  const graph_window_struct& gw = w->graph_window;
  // The boxes are measured in margins, so with margins of 0 the pixel loops below would run over
  // nothing and still pass.
  ASSERT_GE(gw.x_margin, 2);
  ASSERT_GE(gw.y_margin, 2);
  EXPECT_TRUE(shows_text(hwnd, gw.iter_col, gw.iter_row_1, "Bit Plane:"));
  EXPECT_TRUE(shows_text(hwnd, gw.iter_col, gw.iter_row_2, " 9 of  9"));
  const char* const labels[5] = {"POS", "NEG", "IZ", "ZR", "ZT"};
  for (int k = 1; k <= 5; ++k) {
    const RECT box = map_legend_box(&gw, k);
    SCOPED_TRACE(labels[k - 1]);
    // Both edges of a box are part of it, hence the + 1 in width and height, unlike the usual RECT
    // whose right and bottom lie outside. The boxes are stacked without gaps: with a y_margin of
    // 5, the first covers rows 5 to 24 below the top of the plot and the second starts at 25.
    EXPECT_EQ(box.left, 2 * gw.x_margin);
    EXPECT_EQ(box.right - box.left + 1, 4 * gw.x_margin);
    EXPECT_EQ(box.bottom - box.top + 1, 4 * gw.y_margin);
    EXPECT_EQ(box.top, gw.plot_rect.top + gw.y_margin + (k - 1) * 4 * gw.y_margin);
    EXPECT_STREQ(map_value_label(k), labels[k - 1]);
    if (k < 5) {
      // The first four boxes are filled with the window's gray step of 64, giving levels 0, 64,
      // 128 and 192.
      const int g = (k - 1) * 64;
      for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) ASSERT_EQ(screen_pixel(hwnd, x, y), RGB(g, g, g)) << x << ", " << y;
    } else {
      // Open at the top, white inside, black left, bottom and right sides.
      for (int y = box.top; y <= box.bottom; ++y) {
        EXPECT_EQ(screen_pixel(hwnd, box.left, y), RGB(0, 0, 0)) << y;
        EXPECT_EQ(screen_pixel(hwnd, box.right, y), RGB(0, 0, 0)) << y;
      }
      for (int x = box.left; x <= box.right; ++x) EXPECT_EQ(screen_pixel(hwnd, x, box.bottom), RGB(0, 0, 0)) << x;
      // The sides and the bottom row are left out, but the top row is included, which is what
      // proves that the box has no line there.
      for (int x = box.left + 1; x < box.right; ++x) {
        for (int y = box.top; y < box.bottom; ++y)
          ASSERT_EQ(screen_pixel(hwnd, x, y), RGB(255, 255, 255)) << x << ", " << y;
      }
    }
    // A box ends just before 6 margins and its label starts at 7, which leaves one margin between
    // them.
    EXPECT_TRUE(shows_text(hwnd, 7 * gw.x_margin, box.top, labels[k - 1]));
  }
  // The header stays in the margin, clear of the picture.
  HDC dc = GetDC(hwnd);
  // Text size depends on the font, so it is measured in the window's own device context rather
  // than assumed. The 3 and 10 are the lengths of the strings.
  SIZE label{};
  GetTextExtentPoint32(dc, "NEG", 3, &label);
  SIZE status{};
  GetTextExtentPoint32(dc, "Bit Plane:", 10, &status);
  ReleaseDC(hwnd, dc);
  EXPECT_LT(7 * gw.x_margin + label.cx, gw.plot_rect.left);
  EXPECT_LT(gw.iter_col + status.cx, gw.plot_rect.left);
  // The last box, with a line of text added below it, must still end above the status lines.
  EXPECT_LT(map_legend_box(&gw, 5).bottom + label.cy, gw.iter_row_1);
  save_client_png(hwnd, picture_path("zerotree_encoder_legend"));

  // A repaint shows the kept map picture (without the margin's header).
  repaint(hwnd);
  dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, gw.plot_rect.left, gw.plot_rect.top, *w->result_image));
  ReleaseDC(hwnd, dc);
}

TEST_F(encoder_window, cap_dialog_keeps_its_range_and_cancel_keeps_the_cap) {
  twavelet_zerotree_window* w = open("spot_16x16_gray8.bmp");
  ASSERT_NE(w, nullptr);
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND d) {
        EXPECT_EQ(caption_of(d), "Max Bit Plane");
        EXPECT_EQ(item_text(d, 200), " 0");
      })
      .set_text(200, "3")
      .press(IDOK);
  command(CM_MAX_BIT_PLANE);
  EXPECT_EQ(w->max_bit_plane, 3);
  // The accepted range is 0 to 32, so these are the nearest values outside it. The dialog stays
  // open after the refusal, which is why a Cancel follows each OK. The cap is 3 by now, so a fall
  // back to the default of 0 would be noticed.
  for (const char* refused : {"33", "-1"}) {
    user.expect_dialog("INPUT_DIALOG").set_text(200, refused).press(IDOK).press(IDCANCEL);
    user.boxes().expect("Numeric Input Error", "Value out of range");
    command(CM_MAX_BIT_PLANE);
    EXPECT_EQ(w->max_bit_plane, 3) << refused;
  }
  // This value is within the range, so it is Cancel alone that keeps the 3.
  user.expect_dialog("INPUT_DIALOG").set_text(200, "32").press(IDCANCEL);
  command(CM_MAX_BIT_PLANE);
  EXPECT_EQ(w->max_bit_plane, 3);
  user.expect_dialog("INPUT_DIALOG").set_text(200, "32").press(IDOK);
  command(CM_MAX_BIT_PLANE);
  EXPECT_EQ(w->max_bit_plane, 32);
  // A cap above the planes there are codes them all.
  user.expect_save_file(temp_dir() + "/spot.koz");
  // The selected number is the smaller of the cap and the planes there are: of 32 and 7, it is 7.
  expect_encoding_boxes("Max value: 127.00\r\nThreshold:  64.00\r\nMax Bit Plane: 7\r\nSelected Max Bit Plane: 7");
  command(CM_WAVELET_COMPRESS);
  EXPECT_EQ(w->bit_plane_total, 7);
}

TEST_F(encoder_window, cancel_in_the_save_dialog_writes_nothing) {
  HWND hwnd = nullptr;
  twavelet_zerotree_window* w = open("spot_16x16_gray8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  const std::string dir = temp_dir();
  // A complete encoding comes first, so that the cancelled one has a file, a map and a caption it
  // could damage.
  user.expect_save_file(dir + "/spot.koz");
  expect_encoding_boxes();
  command(CM_WAVELET_COMPRESS);
  const std::vector<unsigned char> written = file_bytes(dir + "/spot.koz");
  // The address is kept, not the content, so that even a map rebuilt with equal values would be
  // noticed.
  const tzerotree* map = w->zerotree_map.get();
  const std::string caption = caption_of(hwnd);
  displays().clear();
  const std::size_t boxes = user.boxes().shown().size();

  // With the cap changed to 2, an encoding that ran in spite of the cancel would leave a different
  // plane total and could not go unseen. Accepting the cap shows no box, so the count saved above
  // still holds.
  set_cap(2);
  user.expect_file_cancel();
  command(CM_WAVELET_COMPRESS);
  EXPECT_EQ(user.boxes().shown().size(), boxes);
  // The listing also rules out a new or temporary file left beside the first one.
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"spot.koz"});
  EXPECT_TRUE(file_bytes(dir + "/spot.koz") == written);
  EXPECT_EQ(w->zerotree_map.get(), map);
  EXPECT_EQ(w->bit_plane_total, 7);
  EXPECT_TRUE(displays().empty());
  EXPECT_EQ(caption_of(hwnd), caption);
}

TEST_F(encoder_window, show_gray_image_has_the_header_only_after_an_encoding) {
  HWND hwnd = nullptr;
  twavelet_zerotree_window* w = open("spot_16x16_gray8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  const graph_window_struct& gw = w->graph_window;
  // Read from the window's own picture: screen_pixel renders the whole
  // window for every pixel it reads.
  auto margin_is_blank = [&] {
    // The scan ends at the first pixel that is not white. It reads every second row, which is
    // enough to meet text or a box, and leaves out the column next to the picture.
    HDC window_dc = GetDC(hwnd);
    bool blank = true;
    for (int y = 0; y < gw.client_height && blank; y += 2)
      for (int x = 0; x < gw.plot_rect.left - 1 && blank; ++x) blank = GetPixel(window_dc, x, y) == RGB(255, 255, 255);
    ReleaseDC(hwnd, window_dc);
    return blank;
  };
  command(CM_SHOW_GRAY_IMAGE);
  EXPECT_EQ(w->show_legend, 1);
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, gw.plot_rect.left, gw.plot_rect.top, cached_test_image("spot_16x16_gray8.bmp")));
  ReleaseDC(hwnd, dc);
  // The legend flag is on from the start, but the header also needs an encoding to describe, so
  // the margin stays white.
  EXPECT_TRUE(margin_is_blank());

  command(CM_SHOW_TRANSFORM);
  EXPECT_TRUE(margin_is_blank());
  EXPECT_EQ(w->show_legend, 1);

  user.expect_save_file(temp_dir() + "/spot.koz");
  expect_encoding_boxes();
  command(CM_WAVELET_COMPRESS);
  // The encoding's own display is removed, so the one counted below can come only from Show Gray
  // Image.
  displays().clear();
  command(CM_SHOW_TRANSFORM);  // the map picture stays the result; no header here
  EXPECT_TRUE(margin_is_blank());
  command(CM_SHOW_GRAY_IMAGE);
  ASSERT_EQ(displays().size(), 1u);
  EXPECT_TRUE(shows_text(hwnd, gw.iter_col, gw.iter_row_1, "Bit Plane:"));
  EXPECT_FALSE(margin_is_blank());
  EXPECT_TRUE(displays()[0].status_shown);
  // The header still describes the last pass of the encoding, and this picture has 7 planes.
  EXPECT_EQ(displays()[0].bit_plane, 7);
}

TEST_F(encoder_window, bit_plane_check_mark_follows_the_active_window) {
  HWND first = nullptr;
  HWND second = nullptr;
  ASSERT_NE(open("spot_16x16_gray8.bmp", &first), nullptr);
  // The command toggles the flag of the active window only. The second window starts with its own
  // flag off, so opening it clears the mark.
  command(CM_SHOW_BIT_PLANES);
  EXPECT_TRUE(bit_planes_checked());
  ASSERT_NE(open("gradient_8x8_gray8.bmp", &second), nullptr);
  EXPECT_FALSE(bit_planes_checked());
  // The client window is told to activate the first child, and the messages are pumped before the
  // menu is read. No command is sent in between, so the mark can have returned only through the
  // activation.
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
  pump_messages();
  EXPECT_TRUE(bit_planes_checked());
  command(CM_SHOW_BIT_PLANES);
  EXPECT_FALSE(bit_planes_checked());
  EXPECT_EQ(child_object<twavelet_zerotree_window>(0, first)->show_bit_planes, 0);
}

TEST_F(encoder_window, a_map_picture_larger_than_the_window_is_kept_whole) {
  HWND hwnd = nullptr;
  twavelet_zerotree_window* w = open("camera_512_gray8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  // The window is made smaller than the 512 by 512 picture before encoding, so a result kept from
  // the screen would lose everything beyond 400 by 300.
  size_client(hwnd, 400, 300);
  command(CM_SHOW_BIT_PLANES);
  user.expect_save_file(temp_dir() + "/camera.koz");
  expect_encoding_boxes();
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(w->result_image->rows, 512);
  EXPECT_EQ(displays().size(), static_cast<std::size_t>(w->bit_plane_total));
  {
    // The inner scope ends the reader before the same bitmap is examined again by kept_shows.
    tbitmap_reader kept(w->hbitmap);
    const SIZE size = kept.size(w->hbitmap);
    EXPECT_EQ(size.cx, 512);
    EXPECT_EQ(size.cy, 512);
  }
  EXPECT_TRUE(kept_shows(w, *w->result_image));
  // The window is now large enough for the whole picture, so the repaint has to show the parts
  // that were outside the client area during encoding.
  size_client(hwnd, 900, 800);
  repaint(hwnd);
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top, *w->result_image));
  ReleaseDC(hwnd, dc);
}

TEST_F(encoder_window, a_picture_of_any_size_is_coded_as_kor_codes_it) {
  HWND hwnd = nullptr;
  twavelet_zerotree_window* w = open("coffee_320x240_color8.bmp", &hwnd);
  ASSERT_NE(w, nullptr);
  const std::string dir = temp_dir();
  user.expect_save_file(dir + "/coffee.koz");
  expect_encoding_boxes();
  command(CM_WAVELET_COMPRESS);
  // No options are passed, because the window was left at its defaults too. Neither side of this
  // picture, 320 or 240, is a power of two, and it is in color, so both programs have to treat it
  // alike to write equal bytes.
  kor_ok({"encode", testdata_path("coffee_320x240_color8.bmp"), dir + "/kor.koz"});
  const std::vector<unsigned char> bytes = file_bytes(dir + "/coffee.koz");
  ASSERT_GT(bytes.size(), 18u);
  EXPECT_TRUE(bytes == file_bytes(dir + "/kor.koz"));
  ASSERT_EQ(displays().size(), 1u);
  EXPECT_TRUE(displays()[0].status_shown);
}
