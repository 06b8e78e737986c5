// The image window in a frame, opened through its file dialog: the BMP at
// the top-left of plot_rect, the gray image exactly as `kor gray` writes it
// (also for an image larger than the window and when stretched), the kept
// picture holding all of the image, the stretch check mark and the menu
// swap, bitmap info, Cancel and unreadable files, closing without a question.

#include "windows/timg_window.h"

#include <gtest/gtest.h>

#include <fstream>

#include "image/bmp_reader.h"
#include "image/gray_conversion.h"
#include "window_fixture.h"
#include "windows/timg_window_manager.h"

namespace {

// The frame is started with the image kind alone, so index 0 names its manager in both helpers.
// Expected gray images come from running kor on the same picture, and the last tests make single
// GDI calls fail and compare the counts of live objects.
class image_window : public twindow_test {
 protected:
  void SetUp() override {
    twindow_test::SetUp();
    start({mdi_kinds[image_kind]});
  }
  timg_window* object(HWND hwnd) { return child_object<timg_window>(0, hwnd); }
  bool stretch_checked() {
    return (GetMenuState(managers[0]->hmenu, CM_STRETCH, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
};

}  // namespace

TEST_F(image_window, shows_the_bmp_at_the_plot_corner_with_the_file_as_caption) {
  const std::string path = testdata_path("coffee_320x240_color8.bmp");
  HWND hwnd = open_window(CM_OPEN_IMAGE, path);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_EQ(user.file_dialogs().size(), 1u);
  EXPECT_EQ(user.file_dialogs()[0].title, "Image Bitmap File");
  EXPECT_EQ(caption_of(hwnd), path);
  timg_window* w = object(hwnd);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->file_name, path);
  EXPECT_EQ(w->bmp_width, 320);
  EXPECT_EQ(w->bmp_height, 240);
  EXPECT_EQ(w->bmp_bit_count, 8);
  EXPECT_EQ(w->bmp_palette.entry_count(), 256);
  EXPECT_EQ(w->gray_palette.entry_count(), 256);
  EXPECT_EQ(w->setup_rec.x_min, -0.65f);
  EXPECT_EQ(w->setup_rec.back_color, RGB(0, 0, 0));

  // Large enough to show the whole 320 x 240 picture with window background beside it, which the
  // pixel checks below rely on.
  size_client(hwnd, 700, 500);
  repaint(hwnd);
  tbmp_file bmp;
  ASSERT_EQ(read_bmp_file(path.c_str(), bmp), 1);
  const RECT& p = w->graph_window.plot_rect;
  // The pairs are row and column counted from 0: the four corners, which catch a flipped or
  // shifted picture, and one point inside.
  for (auto [row, col] : {std::pair<int, int>{0, 0}, {0, 319}, {239, 0}, {239, 319}, {100, 150}}) {
    // The expected colour is worked out from the file itself: find the row counted from the top,
    // take the 8-bit index at the column, and look it up in the colour table.
    const tbmp_colour& c = bmp.colour_table[bmp_index_in_row(bmp_row_from_top(bmp, row), 8, col)];
    EXPECT_EQ(screen_pixel(hwnd, p.left + col, p.top + row), RGB(c.red, c.green, c.blue)) << row << ", " << col;
  }
  // The picture covers columns p.left to p.left + 319. The pixels just outside on either side must
  // still be white, so it is neither shifted nor widened.
  EXPECT_EQ(screen_pixel(hwnd, p.left - 1, p.top), RGB(255, 255, 255));
  EXPECT_EQ(screen_pixel(hwnd, p.left + 320, p.top), RGB(255, 255, 255));
  save_client_png(hwnd, picture_path("image_window_bmp"));
}

TEST_F(image_window, gray_image_is_what_kor_gray_writes_and_what_the_shown_bmp_converts_to) {
  HWND hwnd = open_window(CM_OPEN_IMAGE, testdata_path("coffee_320x240_color8.bmp"));
  ASSERT_NE(hwnd, nullptr);
  size_client(hwnd, 700, 500);
  repaint(hwnd);
  timg_window* w = object(hwnd);
  // A copy rather than a reference, so that the samples taken before CM_RUN and the checks after
  // it use the same corner.
  const RECT p = w->graph_window.plot_rect;

  // Unstretched and fully visible, the conversion of what the window shows
  // is the conversion of the BMP, level for level.
  timage from_screen(240, 320);
  const tgray_factors k = gray_factors(256);
  // Reading a screen pixel is slow, so only every third row and column is sampled: 1, 4, 7 and so
  // on, giving 80 x 107 samples. The other entries of from_screen are not filled in.
  for (int i = 1; i <= 240; i += 3) {
    for (int j = 1; j <= 320; j += 3) {
      // Image indices count from 1 and screen offsets from 0, so pixel (1, 1) is read at the plot
      // corner itself.
      const COLORREF c = screen_pixel(hwnd, p.left + j - 1, p.top + i - 1);
      from_screen.pixels[i][j] = gray_value(k, GetRValue(c), GetGValue(c), GetBValue(c));
    }
  }

  // The samples above have to be taken before this command, since afterwards the window shows the
  // gray image instead of the BMP.
  command(CM_RUN);
  timage expected;
  kor_picture({"gray", "coffee_320x240_color8.bmp"}, expected);
  // The size checks stop the test on failure because the loops below index the image up to 240 x
  // 320.
  ASSERT_EQ(w->current_image->rows, 240);
  ASSERT_EQ(w->current_image->cols, 320);
  for (int i = 1; i <= 240; ++i) {
    for (int j = 1; j <= 320; ++j) {
      ASSERT_EQ(w->current_image->pixels[i][j], expected.pixels[i][j]) << i << ", " << j;
      // This picks exactly the pixels sampled above and must be changed together with the step of
      // that loop.
      if (i % 3 == 1 && j % 3 == 1) {
        ASSERT_EQ(from_screen.pixels[i][j], expected.pixels[i][j]) << i << ", " << j;
      }
    }
  }
  // Drawn at the plot corner and kept whole.
  ASSERT_NE(w->hbitmap, nullptr);
  {
    tbitmap_reader kept(w->hbitmap);
    EXPECT_EQ(kept.size(w->hbitmap).cx, 320);
    EXPECT_EQ(kept.size(w->hbitmap).cy, 240);
  }
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, p.left, p.top, expected));
  ReleaseDC(hwnd, dc);
  save_client_png(hwnd, picture_path("image_window_gray"));

  // The surface spoiled: the paint brings the gray drawing back, not the BMP.
  dc = GetDC(hwnd);
  // The rectangle matches the client size set at the start of the test, so the whole surface is
  // blackened.
  RECT all{0, 0, 700, 500};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, dc);
  repaint(hwnd);
  dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, p.left, p.top, expected));
  ReleaseDC(hwnd, dc);
}

TEST_F(image_window, an_image_larger_than_the_window_is_kept_whole_and_stretches) {
  HWND hwnd = open_window(CM_OPEN_IMAGE, testdata_path("astronaut_512_color8.bmp"));
  ASSERT_NE(hwnd, nullptr);
  // Smaller than the picture in both directions, so a copy of the visible part alone could not
  // yield the 512 x 512 bitmap checked below.
  size_client(hwnd, 300, 240);
  timg_window* w = object(hwnd);

  // Stretched before the gray image exists: the levels do not depend on it.
  EXPECT_FALSE(stretch_checked());
  command(CM_STRETCH);
  EXPECT_TRUE(stretch_checked());
  EXPECT_EQ(w->stretch, 1);
  command(CM_RUN);
  timage expected;
  kor_picture({"gray", "astronaut_512_color8.bmp"}, expected);
  ASSERT_NE(w->hbitmap, nullptr);
  {
    tbitmap_reader kept(w->hbitmap);
    ASSERT_EQ(kept.size(w->hbitmap).cx, 512);
    ASSERT_EQ(kept.size(w->hbitmap).cy, 512);
  }
  HDC kept_dc = CreateCompatibleDC(nullptr);
  // GDI lets a bitmap be selected into only one memory context at a time. The reader above is
  // therefore confined to its block, and the bitmap is deselected again before the window paints
  // with it.
  HGDIOBJ previous = SelectObject(kept_dc, w->hbitmap);
  EXPECT_TRUE(shows_levels(kept_dc, 0, 0, expected));
  SelectObject(kept_dc, previous);
  DeleteDC(kept_dc);

  // Stretched over plot_rect, as a stretched copy of the whole image would be.
  repaint(hwnd);
  const RECT p = w->graph_window.plot_rect;
  const int pw = p.right - p.left, ph = p.bottom - p.top;
  // If the plot rectangle were as large as the picture, nothing would be shrunk and the comparison
  // would not test the stretching.
  ASSERT_LT(pw, 512);
  ASSERT_LT(ph, 512);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ kept_before = SelectObject(source, w->hbitmap);
  HDC reference = CreateCompatibleDC(nullptr);
  HBITMAP shrunk = CreateCompatibleBitmap(reference, pw, ph);
  HGDIOBJ reference_before = SelectObject(reference, shrunk);
  // The reference shrinks all 512 x 512 pixels of the kept picture to the size of the plot
  // rectangle, and the window must show the same pixels at its plot corner.
  StretchBlt(reference, 0, 0, pw, ph, source, 0, 0, 512, 512, SRCCOPY);
  for (int y = 0; y < ph; y += 5) {
    for (int x = 0; x < pw; x += 5) ASSERT_EQ(screen_pixel(hwnd, p.left + x, p.top + y), GetPixel(reference, x, y));
  }
  // The right edge of a RECT is exclusive, so p.right is the first column outside the plot. White
  // there means that the stretched picture ends at the edge.
  EXPECT_EQ(screen_pixel(hwnd, p.right, p.bottom - 1), RGB(255, 255, 255));
  // The old bitmap goes back in first, because GDI does not delete a bitmap that is still selected
  // into a context.
  SelectObject(reference, reference_before);
  DeleteObject(shrunk);
  DeleteDC(reference);
  SelectObject(source, kept_before);
  DeleteDC(source);
  save_client_png(hwnd, picture_path("image_window_stretched"));

  // Natural size again: the top-left part, and a larger window shows more of it.
  command(CM_STRETCH);
  EXPECT_FALSE(stretch_checked());
  // The plot rectangle now has room for all 512 rows and columns, so the whole image can be
  // compared on the screen.
  size_client(hwnd, 800, 700);
  repaint(hwnd);
  HDC dc = GetDC(hwnd);
  EXPECT_TRUE(shows_levels(dc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top, expected));
  ReleaseDC(hwnd, dc);
  save_client_png(hwnd, picture_path("image_window_enlarged"));
}

TEST_F(image_window, stretch_mark_follows_the_active_window_and_the_frame_menu_comes_back) {
  HWND first = open_window(CM_OPEN_IMAGE, testdata_path("odd_13x7_color4.bmp"));
  ASSERT_NE(first, nullptr);
  // Opening a child window puts its manager's menu on the frame in place of the frame's own.
  EXPECT_EQ(GetMenu(frame_hwnd), managers[0]->hmenu);
  command(CM_STRETCH);
  EXPECT_TRUE(stretch_checked());
  HWND second = open_window(CM_OPEN_IMAGE, testdata_path("odd_13x7_bw1.bmp"));
  ASSERT_NE(second, nullptr);
  // The windows share one menu but each has its own stretch setting. Opening the second window
  // must therefore clear the mark the first one set, and going back to the first must restore it.
  EXPECT_FALSE(stretch_checked());
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
  pump_messages();
  EXPECT_EQ(active(), first);
  EXPECT_TRUE(stretch_checked());

  // Closing asks nothing; with the last window gone the frame's menu is back.
  click_close_box(first);
  pump_messages();
  click_close_box(second);
  pump_messages();
  EXPECT_EQ(client_children(), 0);
  EXPECT_TRUE(user.boxes().shown().empty());
  EXPECT_EQ(GetMenu(frame_hwnd), frame->hmenu);
}

TEST_F(image_window, bitmap_info_shows_its_four_lines) {
  const std::string path = testdata_path("coffee_320x240_color8.bmp");
  HWND hwnd = open_window(CM_OPEN_IMAGE, path);
  ASSERT_NE(hwnd, nullptr);
  // The image size is in bytes: at 8 bits per pixel a row takes 320 bytes, already a multiple of
  // 4, and 240 rows make 76800.
  user.boxes().expect("Bitmap Info", "File: " + path + "\r\nWidth: 320\r\nHeight: 240\r\nImage Size: 76800");
  command(CM_BITMAP_INFO);
  ASSERT_EQ(user.boxes().shown().size(), 1u);
  EXPECT_EQ(user.boxes().shown()[0].style, unsigned(MB_OKCANCEL | MB_ICONASTERISK));
}

TEST_F(image_window, cancel_removes_the_window_and_a_non_bmp_leaves_it_empty) {
  user.expect_file_cancel();
  command(CM_OPEN_IMAGE);
  EXPECT_EQ(client_children(), 0);

  const std::string text = temp_dir() + "/notes.bmp";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // window opens it. The name ends in .bmp, so the refusal has to come from the contents.
  std::ofstream(text) << "These are notes, not a picture.\n";
  // Expected before the window is opened, because the message appears during opening.
  user.boxes().expect("Read BMP", "Not a bitmap image");
  HWND hwnd = open_window(CM_OPEN_IMAGE, text);
  ASSERT_NE(hwnd, nullptr);
  timg_window* w = object(hwnd);
  EXPECT_EQ(w->bmp_bitmap, nullptr);
  EXPECT_EQ(w->bmp_width, 0);
  EXPECT_EQ(caption_of(hwnd), text);
  // Its commands go on working, on nothing, without a word.
  command(CM_RUN);
  EXPECT_EQ(w->current_image->rows, 0);
  EXPECT_EQ(w->hbitmap, nullptr);
  repaint(hwnd);
  EXPECT_EQ(screen_pixel(hwnd, 40, 40), RGB(255, 255, 255));
  // Still just the message from opening: neither the run nor the repaint added another.
  EXPECT_EQ(user.boxes().shown().size(), 1u);
}

TEST_F(image_window, a_path_longer_than_eighty_characters_stays_whole) {
  std::string folder = temp_dir();
  while (folder.size() < 120) folder += "/a_rather_long_folder_name";
  // The quotes keep the shell from splitting the path, and -p creates all the nested folders at
  // once. The test goes no further if that fails.
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  const std::string path = folder + "/odd picture.bmp";
  std::ifstream in(testdata_path("odd_13x7_gray8.bmp"), std::ios::binary);
  // The copy is complete when this statement ends, since the temporary stream closes there. The
  // space in the file name checks that the path is not cut at a blank either.
  std::ofstream(path, std::ios::binary) << in.rdbuf();
  HWND hwnd = open_window(CM_OPEN_IMAGE, path);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(caption_of(hwnd), path);
  EXPECT_EQ(object(hwnd)->bmp_width, 13);
}

TEST_F(image_window, each_gdi_failure_is_told_the_window_goes_on_and_nothing_leaks) {
  HWND hwnd = open_window(CM_OPEN_IMAGE, testdata_path("odd_13x7_color4.bmp"));
  ASSERT_NE(hwnd, nullptr);
  timg_window* w = object(hwnd);
  // A kept gray picture must exist before the cases start: the paint cases draw it, and the object
  // counts taken before each case include it.
  command(CM_RUN);
  ASSERT_NE(w->hbitmap, nullptr);
  // The ways to reach the failing call: a full run, a copy from the screen, and a paint at natural
  // size or stretched.
  enum class tact { run, screen, paint, paint_stretched };
  struct tcase {
    tact act;
    const char* function;
    // How many calls of the function succeed before one fails: with 0 the first call fails, with 1
    // the second.
    int skip;
    const char* caption;
    const char* text;
  } cases[] = {
      {tact::run, "CreatePalette", 0, "imgwin", "CreatePalette failed!"},
      {tact::run, "SelectPalette", 0, "imgwin", "SelectPalette failed!"},
      {tact::run, "CreateCompatibleDC", 0, "imgwin", "Memory DC failed!"},
      {tact::run, "CreateCompatibleBitmap", 0, "imgwin", "Problem creating hbitmap."},
      {tact::run, "SelectObject", 0, "imgwin", "Problem with SelectObject."},
      {tact::run, "SetDIBitsToDevice", 1, "imgwin", "Problem drawing the gray image."},
      {tact::screen, "CreateCompatibleDC", 0, "timg_window::get_bitmap_from_screen", "Memory DC failed!"},
      {tact::screen, "CreateCompatibleBitmap", 0, "timg_window::get_bitmap_from_screen", "Problem creating hbitmap."},
      {tact::screen, "SelectObject", 0, "timg_window::get_bitmap_from_screen", "Problem with SelectObject."},
      {tact::screen, "StretchBlt", 0, "timg_window::get_bitmap_from_screen", "Problem with StretchBlt."},
      {tact::paint, "CreatePalette", 0, "imgwin:show_bitmap_image", "CreatePalette failed."},
      {tact::paint, "SelectPalette", 0, "imgwin:show_bitmap_image", "SelectPalette failed."},
      {tact::paint, "CreateCompatibleDC", 0, "imgwin:show_bitmap_image", "Memory DC failed!"},
      {tact::paint, "SelectObject", 0, "imgwin:show_bitmap_image", "SelectObject failed."},
      {tact::paint, "BitBlt", 0, "imgwin:show_bitmap_image", "BitBlt failed."},
      {tact::paint_stretched, "StretchBlt", 0, "imgwin:show_bitmap_image", "StretchBlt failed."},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.function << ": " << c.text);
    // Messages still waiting are handled first, so that their work does not change the object
    // counts during the case.
    pump_messages();
    const tlive_objects before = live_objects();
    user.boxes().expect(c.caption, c.text);
    HDC dc = c.act == tact::paint || c.act == tact::paint_stretched ? GetDC(hwnd) : nullptr;
    // The flag decides which call the paint makes, BitBlt at natural size or StretchBlt when
    // stretched, so it must fit the function that is to fail.
    w->stretch = c.act == tact::paint_stretched ? 1 : 0;
    if (c.act == tact::screen) {
      // The copy needs a context already held in graph_window; without one it would stop at a
      // different message, the one checked at the end of this test.
      ASSERT_EQ(graph_setup(&w->graph_window), 1);
    }
    // Armed only after the contexts above have been obtained, so that the failure strikes inside
    // the call under test and not in the preparation.
    fail_next_call(c.function, c.skip);
    switch (c.act) {
      case tact::run: w->OnRun(); break;
      case tact::screen: EXPECT_EQ(w->get_bitmap_from_screen(10, 10, 13, 7), 0); break;
      case tact::paint:
      case tact::paint_stretched: w->show_bitmap_image(dc, w->hbitmap, w->gray_palette); break;
    }
    // Disarmed before anything else runs, so that a failure that was not used up cannot strike the
    // OnRun below.
    clear_injected_failures();
    // No box may be left waiting, which proves that the expected message was really shown.
    EXPECT_EQ(user.boxes().pending(), 0u);
    if (dc != nullptr) ReleaseDC(hwnd, dc);
    // A call that fails midway can leave its context in graph_window. It is given back here,
    // before the counts are compared.
    release_dc(&w->graph_window);
    w->stretch = 0;
    // The window goes on working and holds what it held before.
    EXPECT_EQ(w->OnRun(), 1);
    ASSERT_NE(w->hbitmap, nullptr);
    const tlive_objects after = live_objects();
    // The OnRun above made a new picture, so an equal count also means that the one it replaced
    // was deleted.
    EXPECT_EQ(after.gdi_objects, before.gdi_objects);
    EXPECT_EQ(after.device_contexts, before.device_contexts);
  }

  // Nothing to show or nothing to show it with.
  HDC dc = GetDC(hwnd);
  user.boxes().expect("show_bitmap_image", "h_bitmap is null.");
  EXPECT_EQ(w->show_bitmap_image(dc, nullptr, w->gray_palette), 0);
  user.boxes().expect("show_bitmap_image", "p_palette is null.");
  EXPECT_EQ(w->show_bitmap_image(dc, w->hbitmap, tlogical_palette()), 0);
  ReleaseDC(hwnd, dc);
  // Asked for a copy with no context held: it takes one and says so.
  user.boxes().expect("imgwin", "Set DC failed\r\nin get_bitmap_from_screen.");
  EXPECT_EQ(w->get_bitmap_from_screen(0, 0, 13, 7), 0);
  EXPECT_EQ(user.boxes().shown().back().style, unsigned(MB_OKCANCEL | MB_ICONASTERISK));
  // The refused call leaves the context it obtained in graph_window. The next call uses it,
  // succeeds and releases it, so hdc is null again afterwards.
  EXPECT_NE(w->graph_window.hdc, nullptr);
  EXPECT_EQ(w->get_bitmap_from_screen(0, 0, 13, 7), 1);
  EXPECT_EQ(w->graph_window.hdc, nullptr);
}

TEST_F(image_window, a_bmp_the_platform_refuses_leaves_the_window_open_and_closing_leaves_nothing) {
  struct tcase {
    const char* function;
    int skip;
    const char* text;
    bool sizes_known;
  } cases[] = {
      {"CreatePalette", 0, "Problem creating BMP palette.", true},
      {"GetDC", 1, "Window DC not available.", true},
      {"CreateDIBitmap", 0, "Bitmap failed", true},
  };
  pump_messages();
  // Counted with no image window open. Each round opens and closes its own window, so every count
  // must return to this state, the number of windows included.
  const tlive_objects before = live_objects();
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.text);
    user.boxes().expect("Read BMP", c.text);
    // Armed before the window is opened, since the bitmap is made during opening, and disarmed
    // right after it so that CM_RUN works normally.
    fail_next_call(c.function, c.skip);
    HWND hwnd = open_window(CM_OPEN_IMAGE, testdata_path("coffee_320x240_color8.bmp"));
    clear_injected_failures();
    ASSERT_NE(hwnd, nullptr);
    timg_window* w = object(hwnd);
    EXPECT_EQ(w->bmp_bitmap, nullptr);
    // The width is known even though no bitmap could be made.
    EXPECT_EQ(w->bmp_width, 320);
    // The gray image comes from the file all the same.
    command(CM_RUN);
    timage expected;
    kor_picture({"gray", "coffee_320x240_color8.bmp"}, expected);
    HDC dc = GetDC(hwnd);
    EXPECT_TRUE(shows_levels(dc, w->graph_window.plot_rect.left, w->graph_window.plot_rect.top, expected));
    ReleaseDC(hwnd, dc);
    // No question is expected here, so the close box is enough, and the pump lets the window
    // finish closing before objects are counted.
    click_close_box(hwnd);
    pump_messages();
    ASSERT_FALSE(IsWindow(hwnd));
    const tlive_objects after = live_objects();
    EXPECT_EQ(after.gdi_objects, before.gdi_objects);
    EXPECT_EQ(after.device_contexts, before.device_contexts);
    EXPECT_EQ(after.windows, before.windows);
  }
}
