// The image subtraction window in a frame with every kind it reads from:
// the five refusals with their texts, the decoded side switching to the
// zerotree decoder when no wavelet window is open (and staying there), the
// newest window of a kind chosen, the figures equal to `kor compare` of the
// same pair, the report box, the inverted difference and its four lines at
// their pixels and kept whole, and a source closed afterwards changing
// nothing.

#include "windows/tsub_window.h"

#include <gtest/gtest.h>

#include "compare/difference_picture.h"
#include "windows/timg_window.h"
#include "windows/tsub_window_manager.h"
#include "windows/twavelet_window.h"
#include "zerotree_fixture.h"

namespace {

enum { image_manager, wavelet_manager, encoder_manager, decoder_manager, sub_manager };

class subtraction_window : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    dir = temp_dir();
    start({mdi_kinds[image_kind], mdi_kinds[wavelet_kind], mdi_kinds[zerotree_encoder_kind],
           mdi_kinds[zerotree_decoder_kind], mdi_kinds[subtraction_kind]});
  }
  // An image window on a test image, its gray image made unless `gray` is false.
  HWND image_window(const std::string& name, bool gray = true) {
    HWND hwnd = open_window(CM_OPEN_IMAGE, testdata_path(name));
    if (hwnd != nullptr && gray) command(CM_RUN);
    return hwnd;
  }
  // A wavelet window on a test image showing its gray image.
  HWND wavelet_window(const std::string& name) {
    HWND hwnd = open_window(CM_OPEN_WAVELET, testdata_path(name));
    if (hwnd != nullptr) command(CM_SHOW_GRAY_IMAGE);
    return hwnd;
  }
  // A decoder window on the kor encoding of a test image, decoded unless
  // `decode` is false.
  HWND decoder_window(const std::string& name, const std::vector<std::string>& extra = {}, bool decode = true) {
    const std::string koz = koz_of(name, extra);
    HWND hwnd = open_window(CM_OPEN_ZEROTREE_DECODER, koz);
    if (hwnd != nullptr && decode) {
      user.boxes().expect("Zerotree Decoding");
      command(CM_WAVELET_COMPRESS);
    }
    return hwnd;
  }
  std::string koz_of(const std::string& name, const std::vector<std::string>& extra = {}) {
    const std::string koz = dir + "/" + name + std::to_string(extra.size()) + ".koz";
    std::vector<std::string> arguments{"encode", testdata_path(name), koz};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    kor_ok(arguments);
    return koz;
  }
  // "Open Su&btraction Window": the new subtraction window, or null.
  HWND subtraction() {
    const unsigned int before = count(sub_manager);
    command(CM_OPEN_SUBTRACTION);
    return count(sub_manager) > before ? active() : nullptr;
  }
  // The window is refused with this box, and nothing of it is left.
  void expect_refused(const std::string& caption, const std::string& text) {
    const int children = client_children();
    user.boxes().expect(caption, text);
    const std::size_t shown = user.boxes().shown().size();
    EXPECT_EQ(subtraction(), nullptr);
    ASSERT_EQ(user.boxes().shown().size(), shown + 1);
    EXPECT_EQ(user.boxes().shown().back().style, unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(client_children(), children);
  }
  unsigned int count(int manager) { return managers[manager]->child_list->get_count(); }
  tsub_window* sub(HWND hwnd) { return child_object<tsub_window>(sub_manager, hwnd); }
  tsub_window_manager* sub_manager_object() { return static_cast<tsub_window_manager*>(managers[sub_manager].get()); }

  std::string dir;
};

const char* const no_original = "There must be an active encode or image window\r\nto do image subtraction";
const char* const no_decoded = "There must be an active decode window\r\nto do image subtraction";

}  // namespace

TEST_F(subtraction_window, refuses_without_an_original_window_even_with_an_encoder_open) {
  expect_refused("No Encode/Image Window", no_original);
  ASSERT_NE(open_window(CM_OPEN_ZEROTREE_ENCODER, testdata_path("spot_16x16_gray8.bmp")), nullptr);
  command(CM_SHOW_GRAY_IMAGE);
  ASSERT_NE(decoder_window("spot_16x16_gray8.bmp"), nullptr);
  expect_refused("No Encode/Image Window", no_original);
}

TEST_F(subtraction_window, refuses_without_a_decoded_window) {
  ASSERT_NE(image_window("spot_16x16_gray8.bmp"), nullptr);
  expect_refused("No Decode Window", no_decoded);
}

TEST_F(subtraction_window, refuses_images_that_cannot_be_subtracted) {
  // The original's gray image never made.
  HWND original = image_window("chelsea_256_gray8.bmp", false);
  ASSERT_NE(original, nullptr);
  ASSERT_NE(decoder_window("chelsea_256_gray8.bmp"), nullptr);
  expect_refused("Gray Image", "Gray image not valid in original image!\r\n");
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(original), 0);
  pump_messages();

  // The decoder never run.
  ASSERT_NE(image_window("chelsea_256_gray8.bmp"), nullptr);
  HWND undecoded = decoder_window("chelsea_256_gray8.bmp", {"--max-planes", "2"}, false);
  ASSERT_NE(undecoded, nullptr);
  expect_refused("Decoded Gray Image", "Gray image not valid in decoded image!\r\n");

  // Sizes that differ, rows first.
  ASSERT_NE(decoder_window("spot_16x16_gray8.bmp"), nullptr);
  expect_refused("Size Mismatch", "Image sizes don't match!\r\nOriginal Image: 256 X 256\r\nDecoded Image:  16 X 16");
}

TEST_F(subtraction_window, figures_are_those_of_kor_compare_and_the_picture_is_the_inverted_difference) {
  HWND original = image_window("chelsea_256_gray8.bmp");
  ASSERT_NE(original, nullptr);
  const std::vector<std::string> settings{"--wavelet", "daub4", "--max-planes", "9"};
  HWND decoded = decoder_window("chelsea_256_gray8.bmp", settings);
  ASSERT_NE(decoded, nullptr);
  const std::string koz = koz_of("chelsea_256_gray8.bmp", settings);
  HWND hwnd = subtraction();
  ASSERT_NE(hwnd, nullptr);
  size_client(hwnd, 640, 600);
  tsub_window* w = sub(hwnd);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(caption_of(hwnd), "Image Subtraction Window");
  EXPECT_EQ(w->original_title, testdata_path("chelsea_256_gray8.bmp"));
  EXPECT_EQ(w->decoded_title, koz);
  EXPECT_TRUE(w->file_name.empty());
  EXPECT_EQ(w->hbitmap, nullptr);  // blank until 1701
  ASSERT_NE(w->difference_image, nullptr);
  EXPECT_EQ(w->difference_image->rows, 256);
  EXPECT_EQ(w->difference_image->gray_levels, 256);
  EXPECT_EQ(sub_manager_object()->original_manager, managers[image_manager].get());
  EXPECT_EQ(sub_manager_object()->decoded_manager, managers[decoder_manager].get());

  const std::string figures = kor_ok({"compare", testdata_path("chelsea_256_gray8.bmp"), koz});
  const std::string average = "Average Pixel Error: " + value_after(figures, "Average Pixel Error: ");
  const std::string psnr = "PSNR: " + value_after(figures, "PSNR: ");
  ASSERT_NE(psnr, "PSNR: ");
  const std::string report = average + "\r\n" + psnr + "\r\n" + w->original_title + "\r\n" + koz;
  user.boxes().expect("Image Subtraction", report);
  command(CM_RUN);
  ASSERT_EQ(user.boxes().shown().back().text, report);
  EXPECT_EQ(user.boxes().shown().back().style, unsigned(MB_OKCANCEL | MB_ICONASTERISK));

  // The difference inverted, at the plot corner and in the kept picture.
  const timage& d = *w->difference_image;
  timage shown(d.rows, d.cols, 256);
  const timage& o = cached_test_image("chelsea_256_gray8.bmp");
  tdecode_zerotree_window* decoder = child_object<tdecode_zerotree_window>(decoder_manager, decoded);
  for (int i = 1; i <= d.rows; ++i) {
    for (int j = 1; j <= d.cols; ++j) {
      ASSERT_EQ(d.pixels[i][j], std::abs(o.pixels[i][j] - decoder->result_image->pixels[i][j])) << i << ", " << j;
      shown.pixels[i][j] = static_cast<unsigned char>(difference_shown_gray(d.pixels[i][j], 256));
    }
  }
  const graph_window_struct& gw = w->graph_window;
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, gw.plot_rect.left, gw.plot_rect.top, shown));
  ReleaseDC(hwnd, dc);
  const std::string lines[4] = {average, psnr, w->original_title, koz};
  const int steps[4] = {1, 5, 9, 13};
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(shows_text(hwnd, gw.plot_rect.left, gw.plot_rect.top + 256 + steps[k] * gw.y_margin, lines[k]));
  save_client_png(hwnd, picture_path("subtraction_window"));

  // Made smaller than the comparison and repainted: the kept picture still
  // holds all of it, and shows what fits.
  size_client(hwnd, 300, 200);
  repaint(hwnd);
  {
    tbitmap_reader kept(w->hbitmap);
    const SIZE size = kept.size(w->hbitmap);
    EXPECT_GE(size.cx, 256);
    EXPECT_GE(size.cy, 256 + 13 * gw.y_margin);
    for (int y = 0; y < 256; y += 5)
      for (int x = 0; x < 256; x += 5) {
        const unsigned v = shown.pixels[y + 1][x + 1];
        ASSERT_EQ(kept.at(x, y), RGB(v, v, v)) << x << ", " << y;
      }
  }
  save_client_png(hwnd, picture_path("subtraction_window_small"));
  // Enlarged again and stretched: all of it, text lines too, over plot_rect.
  size_client(hwnd, 640, 600);
  command(CM_STRETCH);
  save_client_png(hwnd, picture_path("subtraction_window_stretched"));
  command(CM_STRETCH);

  // The sources closed: the same picture and report once more.
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(original), 0);
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(decoded), 0);
  pump_messages();
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
  pump_messages();
  user.boxes().expect("Image Subtraction", report);
  command(CM_RUN);
  dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top, shown));
  ReleaseDC(hwnd, dc);
}

TEST_F(subtraction_window, identical_images_report_psnr_200) {
  ASSERT_NE(image_window("spot_16x16_gray8.bmp"), nullptr);
  ASSERT_NE(wavelet_window("spot_16x16_gray8.bmp"), nullptr);
  HWND hwnd = subtraction();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(sub_manager_object()->decoded_manager, managers[wavelet_manager].get());
  user.boxes().expect("Image Subtraction", "Average Pixel Error: 0.0000%\r\nPSNR: 200.0000 dB\r\n" +
                                               testdata_path("spot_16x16_gray8.bmp") + "\r\n" +
                                               testdata_path("spot_16x16_gray8.bmp"));
  command(CM_RUN);
  EXPECT_EQ(screen_pixel(hwnd, sub(hwnd)->graph_window.plot_rect.left, sub(hwnd)->graph_window.plot_rect.top),
            RGB(255, 255, 255));
}

TEST_F(subtraction_window, decoded_side_switches_to_the_decoder_and_stays_there) {
  ASSERT_NE(image_window("spot_16x16_gray8.bmp"), nullptr);
  HWND decoder = decoder_window("spot_16x16_gray8.bmp", {"--max-planes", "3"});
  ASSERT_NE(decoder, nullptr);
  const std::string koz = koz_of("spot_16x16_gray8.bmp", {"--max-planes", "3"});
  HWND first = subtraction();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(sub(first)->decoded_title, koz);
  EXPECT_EQ(sub_manager_object()->decoded_manager, managers[decoder_manager].get());

  // A wavelet window now open is not looked at while a decoder window is.
  ASSERT_NE(wavelet_window("spot_16x16_gray8.bmp"), nullptr);
  HWND second = subtraction();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(sub(second)->decoded_title, koz);

  // Without decoder windows the side goes back to the wavelet window.
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(decoder), 0);
  pump_messages();
  HWND third = subtraction();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(sub(third)->decoded_title, testdata_path("spot_16x16_gray8.bmp"));
  EXPECT_EQ(sub_manager_object()->decoded_manager, managers[wavelet_manager].get());
  EXPECT_EQ(count(sub_manager), 3u);
}

TEST_F(subtraction_window, the_newest_window_of_each_side_is_taken) {
  ASSERT_NE(image_window("chelsea_256_gray8.bmp"), nullptr);
  ASSERT_NE(image_window("logo_256_color4.bmp"), nullptr);
  HWND older = wavelet_window("chelsea_256_gray8.bmp");
  ASSERT_NE(older, nullptr);
  HWND newer = wavelet_window("logo_256_color4.bmp");
  ASSERT_NE(newer, nullptr);
  // The newer wavelet window shows its transform map: that is its image now.
  command(CM_SHOW_TRANSFORM);
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(older), 0);
  pump_messages();
  HWND hwnd = subtraction();
  ASSERT_NE(hwnd, nullptr);
  tsub_window* w = sub(hwnd);
  EXPECT_EQ(w->original_title, testdata_path("logo_256_color4.bmp"));
  EXPECT_EQ(w->decoded_title, caption_of(newer));
  twavelet_window* source = child_object<twavelet_window>(wavelet_manager, newer);
  const timage& o = cached_test_image("logo_256_color4.bmp");
  for (int i = 1; i <= 256; i += 17)
    for (int j = 1; j <= 256; j += 13)
      ASSERT_EQ(w->difference_image->pixels[i][j], std::abs(o.pixels[i][j] - source->result_image->pixels[i][j]));
}
