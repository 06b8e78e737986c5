// The zerotree decoder window in a frame: the title is the file, the header
// report, the decoded image exactly as `kor decode` writes it, progressive
// decoding with a display and status line per pass, Cancel on the report
// keeping the previous image, a truncated file keeping the image of its
// complete passes, decoding twice, Show Gray Image before and after, and
// Cancel in the file dialog taking the window away.

#include "windows/tdecode_zerotree_window.h"

#include <gtest/gtest.h>

#include "zerotree_fixture.h"

namespace {

// Every test gets a fresh directory and a frame that knows just the decoder kind, so managers[0]
// is the decoder's manager. Expected images are not stored: a test encodes a picture with kor,
// decodes the same file with kor, and compares the window's result_image and its drawing with
// that.
class decoder_window : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    // The tests check the exact number of entries in displays(), so each one has to begin with an
    // empty list.
    displays().clear();
    dir = temp_dir();
    start({noting_decoder_kind()});
  }
  tdecode_zerotree_window* open(const std::string& path, HWND* hwnd_out = nullptr) {
    return open_sized<tdecode_zerotree_window>(CM_OPEN_ZEROTREE_DECODER, path, hwnd_out);
  }
  // `kor encode` of a test image into dir/name with the extra arguments.
  std::string encoded(const std::string& image, const std::string& name,
                      const std::vector<std::string>& extra = {}) {
    // The picture name is looked up in the test data and the output goes under dir. The extra
    // arguments follow both paths, each option and its value as a separate string.
    std::vector<std::string> arguments{"encode", testdata_path(image), dir + "/" + name};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    kor_ok(arguments);
    return dir + "/" + name;
  }
  // `kor decode` of a file, as levels.
  void kor_decoded(const std::string& koz, timage& levels) {
    // Each call overwrites this one BMP. The levels are read before returning, so a later call
    // does not disturb an earlier result.
    const std::string bmp = dir + "/kor_decoded.bmp";
    kor_ok({"decode", koz, bmp});
    // A fatal assertion needs a function returning void, which is why the image comes back through
    // a reference. A failure here leaves this helper but not the test that called it.
    ASSERT_EQ(read_gray_levels_or_convert(bmp.c_str(), levels), 1);
  }
  static ::testing::AssertionResult same_pixels(const timage& a, const timage& b) {
    // The sizes are compared first because the loops below index b with the bounds of a.
    if (a.rows != b.rows || a.cols != b.cols)
      return ::testing::AssertionFailure() << a.rows << " x " << a.cols << " against " << b.rows << " x " << b.cols;
    // The pixel arrays count from 1, so the last row and column are included. The first pixel that
    // differs ends the comparison and is named in the message.
    for (int i = 1; i <= a.rows; ++i)
      for (int j = 1; j <= a.cols; ++j)
        if (a.pixels[i][j] != b.pixels[i][j])
          return ::testing::AssertionFailure() << "pixel (" << i << ", " << j << ")";
    return ::testing::AssertionSuccess();
  }
  bool progressive_checked() {
    return (GetMenuState(managers[0]->hmenu, CM_PROGRESSIVE_DECODING, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  // Call this before the command that brings up the report, since the answer must be waiting when
  // the box appears. With IDCANCEL as the answer the report is declined.
  void expect_header(const std::string& text = "", int answer = IDOK) {
    user.boxes().expect("Zerotree Decoding", text, answer);
  }

  std::string dir;
};

}  // namespace

TEST_F(decoder_window, decodes_the_file_as_kor_decode_does) {
  const std::string koz = encoded("chelsea_256_gray8.bmp", "chelsea.koz", {"--wavelet", "daub6", "--percent", "20"});
  HWND hwnd = nullptr;
  tdecode_zerotree_window* w = open(koz, &hwnd);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(user.file_dialogs().size(), 1u);
  EXPECT_EQ(user.file_dialogs()[0].title, "Wavelet Zerotree File");
  EXPECT_NE(user.file_dialogs()[0].filters.at(0).find("*.koz"), std::string::npos);
  EXPECT_EQ(caption_of(hwnd), koz);
  EXPECT_EQ(w->zerotree_file_name, koz);
  // The .koz path is held in zerotree_file_name alone. The BMP members stay unset because opening
  // the decoder reads no bitmap.
  EXPECT_TRUE(w->file_name.empty());
  EXPECT_EQ(w->bmp_bitmap, nullptr);
  EXPECT_EQ(w->show_progressive, 0);
  // Nothing to show before a decoding, and nothing said.
  command(CM_SHOW_GRAY_IMAGE);
  EXPECT_EQ(w->hbitmap, nullptr);

  // The whole report is compared here, so its numbers depend on the test picture and on the encode
  // options above: daub6 is reported as wavelet type 2, and changing either means changing this
  // text.
  expect_header("Wavelet Type: 2\r\nRows: 256\r\nLowpass Value: 6759.6699\r\nMax Bit Plane: 14\r\nBit Plane Total: 14\r\n");
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(user.boxes().shown().size(), 1u);
  EXPECT_EQ(user.boxes().shown()[0].style, unsigned(MB_OKCANCEL | MB_ICONASTERISK));
  timage expected;
  kor_decoded(koz, expected);
  EXPECT_TRUE(same_pixels(*w->result_image, expected));
  EXPECT_EQ(w->current_image, w->result_image.get());
  EXPECT_EQ(w->wavelet_type, 2);
  EXPECT_EQ(w->bit_plane, 14);
  EXPECT_EQ(w->bit_plane_total, 14);
  EXPECT_NE(w->zerotree_map, nullptr);
  // The file has 14 bit planes, but without progressive decoding the image is displayed once, at
  // the end.
  ASSERT_EQ(displays().size(), 1u);
  EXPECT_EQ(caption_of(hwnd), koz);
  const RECT& p = w->graph_window.plot_rect;
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, p.left, p.top, expected));
  // No status lines without progressive decoding (read from the window's
  // picture: screen_pixel renders the whole window for every pixel).
  for (int x = 0; x < p.left - 1; ++x)
    for (int y = 0; y < w->graph_window.client_height; y += 3)
      ASSERT_EQ(GetPixel(dc, x, y), RGB(255, 255, 255)) << x << ", " << y;
  ReleaseDC(hwnd, dc);
  save_client_png(hwnd, picture_path("zerotree_decoder_window"));

  // Again, from the start of the file: the same image.
  expect_header();
  command(CM_WAVELET_COMPRESS);
  EXPECT_TRUE(same_pixels(*w->result_image, expected));
  // Repainted from the kept image, and shown again by Show Gray Image.
  repaint(hwnd);
  dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, p.left, p.top, expected));
  ReleaseDC(hwnd, dc);
  // Emptied so that the count below belongs to Show Gray Image alone and not to the two decodings.
  displays().clear();
  command(CM_SHOW_GRAY_IMAGE);
  EXPECT_EQ(displays().size(), 1u);
}

TEST_F(decoder_window, progressive_decoding_shows_every_pass_with_its_status_line) {
  // The cap of 4 planes fixes the number of passes, so the test can name each one: displays()[0]
  // is plane 1 and displays()[3] is plane 4.
  const std::string koz = encoded("spot_16x16_gray8.bmp", "spot.koz", {"--max-planes", "4"});
  HWND hwnd = nullptr;
  tdecode_zerotree_window* w = open(koz, &hwnd);
  ASSERT_NE(w, nullptr);
  command(CM_PROGRESSIVE_DECODING);
  EXPECT_EQ(w->show_progressive, 1);
  EXPECT_TRUE(progressive_checked());

  expect_header();
  command(CM_WAVELET_COMPRESS);
  // This has to stop the test on failure, because the loops below index the first four entries.
  ASSERT_EQ(displays().size(), 4u);
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(displays()[p - 1].bit_plane, p);
    EXPECT_EQ(displays()[p - 1].bit_plane_total, 4);
    EXPECT_TRUE(displays()[p - 1].status_shown) << status_text(p, 4);
  }
  EXPECT_TRUE(shows_text(hwnd, w->graph_window.iter_col, w->graph_window.iter_row_1, "Bit Plane:"));
  timage expected;
  kor_decoded(koz, expected);
  EXPECT_TRUE(same_pixels(*w->result_image, expected));
  save_client_png(hwnd, picture_path("zerotree_decoder_progressive"));

  // Each pass is drawn as kor writes it.
  kor_ok({"decode", koz, dir + "/last.bmp", "--every-pass", dir + "/pass"});
  // kor writes one picture per pass, named from the prefix: pass-1.bmp up to pass-4.bmp. Picture p
  // belongs to displays()[p - 1].
  for (int p = 1; p <= 4; ++p) {
    timage pass;
    ASSERT_EQ(read_gray_levels_or_convert((dir + "/pass-" + std::to_string(p) + ".bmp").c_str(), pass), 1);
    EXPECT_TRUE(drew(displays()[p - 1], pass));
  }

  // The same command switches the mode off again, and the menu mark and the flag must change
  // together.
  command(CM_PROGRESSIVE_DECODING);
  EXPECT_FALSE(progressive_checked());
  EXPECT_EQ(w->show_progressive, 0);
}

TEST_F(decoder_window, cancel_on_the_header_report_keeps_the_previous_image) {
  const std::string koz = encoded("gradient_8x8_gray8.bmp", "gradient.koz");
  tdecode_zerotree_window* w = open(koz);
  ASSERT_NE(w, nullptr);
  expect_header();
  command(CM_WAVELET_COMPRESS);
  timage expected;
  kor_decoded(koz, expected);
  ASSERT_TRUE(same_pixels(*w->result_image, expected));
  // The addresses are kept as well as the pixels, so that the checks after Cancel also catch an
  // equal image that was decoded again into a new object.
  const timage* image = w->result_image.get();
  const tzerotree* map = w->zerotree_map.get();
  HBITMAP kept = w->hbitmap;
  displays().clear();

  expect_header("", IDCANCEL);
  command(CM_WAVELET_COMPRESS);
  EXPECT_TRUE(displays().empty());
  EXPECT_EQ(w->result_image.get(), image);
  EXPECT_TRUE(same_pixels(*w->result_image, expected));
  EXPECT_EQ(w->zerotree_map.get(), map);
  EXPECT_EQ(w->hbitmap, kept);
}

TEST_F(decoder_window, a_truncated_file_keeps_the_image_of_its_complete_passes) {
  const std::string whole = encoded("chelsea_256_gray8.bmp", "whole.koz");
  std::vector<unsigned char> bytes = file_bytes(whole);
  // The data of the first five passes is wholly in the first bytes of the
  // file written with a cap of 5; cut the whole file a little after them.
  const std::string five = encoded("chelsea_256_gray8.bmp", "five.koz", {"--max-planes", "5"});
  // The 40 extra bytes must reach into the sixth pass without completing it; otherwise the message
  // expected below would name another bit plane.
  const std::size_t cut = file_bytes(five).size() + 40;
  // Without this check a cut beyond the end would make resize lengthen the data with zeros instead
  // of shortening it.
  ASSERT_LT(cut, bytes.size());
  bytes.resize(cut);
  const std::string truncated = dir + "/truncated.koz";
  {
    // The stream lives in its own block so that it is flushed and closed before the window reads
    // the file. Binary mode keeps the bytes unchanged.
    std::ofstream out(truncated, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  HWND hwnd = nullptr;
  tdecode_zerotree_window* w = open(truncated, &hwnd);
  ASSERT_NE(w, nullptr);
  command(CM_PROGRESSIVE_DECODING);
  expect_header();
  // The boxes are expected in order, the header report first and then this notice. The total of 11
  // still comes out because the cut removes only the end of the file.
  user.boxes().expect("Zerotree Decoding", "The data of " + truncated +
                                               " ends in bit plane 6 of 11.\r\nThe image is rebuilt from the 5 "
                                               "complete bit planes.");
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(user.boxes().shown().size(), 2u);
  EXPECT_EQ(user.boxes().shown()[1].style, unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION));
  timage expected;
  // The file capped at 5 planes serves as the reference: its image must equal the one rebuilt from
  // the five complete planes of the cut file.
  kor_decoded(five, expected);
  EXPECT_TRUE(same_pixels(*w->result_image, expected));
  // bit_plane is the last complete plane, not the sixth one in which the data ended. The sixth
  // adds no display either, so there are five below.
  EXPECT_EQ(w->bit_plane, 5);
  EXPECT_EQ(w->bit_plane_total, 11);
  ASSERT_EQ(displays().size(), 5u);
  EXPECT_TRUE(displays().back().status_shown);
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top, expected));
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(caption_of(hwnd), truncated);
}

TEST_F(decoder_window, a_file_that_is_no_zerotree_file_is_refused_and_keeps_the_window) {
  HWND hwnd = nullptr;
  // Opening accepts the BMP without a word; the refusal comes only when decoding is asked for.
  tdecode_zerotree_window* w = open(testdata_path("spot_16x16_gray8.bmp"), &hwnd);
  ASSERT_NE(w, nullptr);
  user.boxes().expect("Zerotree Decoding");
  command(CM_WAVELET_COMPRESS);
  ASSERT_EQ(user.boxes().shown().size(), 1u);
  // After a refusal result_image still points to an image, one with no rows.
  EXPECT_EQ(w->result_image->rows, 0);
  EXPECT_TRUE(displays().empty());
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(decoder_window, cancel_in_the_file_dialog_takes_the_window_away) {
  user.expect_file_cancel();
  command(CM_OPEN_ZEROTREE_DECODER);
  // The window must be gone from the MDI client and from the manager's child_list alike.
  EXPECT_EQ(client_children(), 0);
  EXPECT_EQ(managers[0]->child_list->get_count(), 0u);
}

TEST_F(decoder_window, a_decoded_image_larger_than_the_window_is_kept_whole) {
  const std::string koz = encoded("camera_512_gray8.bmp", "camera.koz", {"--max-planes", "6"});
  HWND hwnd = nullptr;
  tdecode_zerotree_window* w = open(koz, &hwnd);
  ASSERT_NE(w, nullptr);
  // The client is smaller than the 512 x 512 image, so part of the image lies outside the window
  // while it is decoded and drawn.
  size_client(hwnd, 400, 300);
  command(CM_PROGRESSIVE_DECODING);
  expect_header();
  command(CM_WAVELET_COMPRESS);
  timage expected;
  kor_decoded(koz, expected);
  ASSERT_TRUE(same_pixels(*w->result_image, expected));
  EXPECT_EQ(displays().size(), 6u);
  // A paint before the window is enlarged takes the kept image, not a part.
  repaint(hwnd);
  // Now there is room for all 512 rows and columns, so shows_levels can check the parts that were
  // hidden before.
  size_client(hwnd, 900, 800);
  repaint(hwnd);
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top, expected));
  ReleaseDC(hwnd, dc);
}

TEST_F(decoder_window, a_picture_of_any_size_is_decoded_at_its_own_size) {
  const std::string koz = encoded("coffee_320x240_color8.bmp", "coffee.koz");
  tdecode_zerotree_window* w = open(koz);
  ASSERT_NE(w, nullptr);
  command(CM_PROGRESSIVE_DECODING);
  expect_header();
  command(CM_WAVELET_COMPRESS);
  timage expected;
  kor_decoded(koz, expected);
  // The picture is 320 wide and 240 high, so mixed-up rows and columns would show here.
  EXPECT_EQ(expected.rows, 240);
  EXPECT_TRUE(same_pixels(*w->result_image, expected));
  ASSERT_FALSE(displays().empty());
  EXPECT_TRUE(drew(displays().back(), expected));
  EXPECT_TRUE(kept_shows(w, expected));
}
