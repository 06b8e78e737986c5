// The About box: its texts, its picture, and the three ways to close it.

#include <gtest/gtest.h>

#include "dialogs/about_dialog.h"
#include "gui/gui_fixture.h"
#include "platform/win_gdi.h"

namespace {

using about_box = tgui_test;

// The colour at the centre of the picture frame, as the screen shows it.
COLORREF picture_centre(HWND dialog) {
  // The dialog places this static, so its centre is taken from its actual rectangle rather than
  // from fixed coordinates.
  HWND frame = GetDlgItem(dialog, tabout_dialog::picture_id);
  RECT r{};
  GetWindowRect(frame, &r);
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // GetWindowRect answers in screen coordinates, while the pixel is asked for relative to the
  // dialog's client area. Without this step the point would be off by the dialog's place on the
  // screen.
  ScreenToClient(dialog, &centre);
  return screen_pixel(dialog, centre.x, centre.y);
}

}  // namespace

// The script is queued before about_dialog runs, because the call is modal and returns after the
// scripted OK has closed the box.
TEST_F(about_box, shows_its_texts_and_the_picture) {
  user.expect_dialog("ABOUT_DIALOG")
      .inspect([&](HWND dialog) {
        char caption[64] = {};
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "About KOR");
        save_client_png(dialog, picture_path("about_dialog"));
        save_window_png(dialog, picture_path("about_dialog_window"));
        const COLORREF shown = picture_centre(dialog);
        EXPECT_NE(shown, RGB(255, 255, 255));
        // CLR_INVALID is what GetPixel gives when it fails. It also differs from white, so the
        // check above would pass on a failed read without this one.
        EXPECT_NE(shown, CLR_INVALID);
        // covered and shown again: painted again
        InvalidateRect(dialog, nullptr, TRUE);
        // InvalidateRect merely marks the area. UpdateWindow has it painted at once, so the next
        // pixel read sees the new painting.
        UpdateWindow(dialog);
        EXPECT_EQ(picture_centre(dialog), shown);
      })
      .press(IDOK);
  EXPECT_EQ(about_dialog(nullptr), 1);
}

TEST_F(about_box, the_picture_is_an_8_bit_157_by_209_bitmap) {
  const std::vector<unsigned char>* file = find_bitmap_resource("ABOUT_BMP_FILE");
  ASSERT_NE(file, nullptr);
  // 54 bytes are the 14-byte file header and the 40-byte info header of a BMP, so the offsets read
  // below stay inside the data.
  ASSERT_GE(file->size(), 54u);
  // BMP fields are little-endian: the bytes 9D 00 at offset 18 give 0x9D | 0 << 8 = 157.
  auto word = [&](std::size_t at) { return (*file)[at] | ((*file)[at + 1] << 8); };
  EXPECT_EQ((*file)[0], 'B');
  EXPECT_EQ((*file)[1], 'M');
  EXPECT_EQ(word(18), 157);
  EXPECT_EQ(word(22), 209);
  EXPECT_EQ(word(28), 8);
  HBITMAP bitmap = LoadBitmap(GetModuleHandle(nullptr), "ABOUT_BMP_FILE");
  ASSERT_NE(bitmap, nullptr);
  BITMAP size{};
  GetObject(bitmap, sizeof size, &size);
  EXPECT_EQ(size.bmWidth, 157);
  EXPECT_EQ(size.bmHeight, 209);
  DeleteObject(bitmap);

  const std::vector<unsigned char>* icon = find_icon_resource("KOR_ICON");
  ASSERT_NE(icon, nullptr);
  ASSERT_GE(icon->size(), 54u);
  auto icon_word = [&](std::size_t at) { return (*icon)[at] | ((*icon)[at + 1] << 8); };
  EXPECT_EQ(icon_word(18), 32);
  EXPECT_EQ(icon_word(22), 32);
  EXPECT_EQ(icon_word(28), 4);
  EXPECT_NE(LoadIcon(GetModuleHandle(nullptr), "KOR_ICON"), nullptr);
}

// Escape, the close box and Enter all make about_dialog return 1, whereas the input dialogs return
// 0 for the first two.
TEST_F(about_box, escape_and_the_close_box_close_it_too) {
  user.expect_dialog("ABOUT_DIALOG").press_escape();
  EXPECT_EQ(about_dialog(nullptr), 1);
  user.expect_dialog("ABOUT_DIALOG").close_box();
  EXPECT_EQ(about_dialog(nullptr), 1);
  user.expect_dialog("ABOUT_DIALOG").press_enter();
  EXPECT_EQ(about_dialog(nullptr), 1);
  EXPECT_EQ(this_about_dialog, nullptr);
}

TEST_F(about_box, works_without_its_picture) {
  // Two bytes cannot hold a BMP header, so no picture can come from them and the white rectangle
  // of the frame stays visible.
  register_bitmap("ABOUT_BMP_FILE", {'n', 'o'});
  user.expect_dialog("ABOUT_DIALOG")
      .inspect([&](HWND dialog) { EXPECT_EQ(picture_centre(dialog), RGB(255, 255, 255)); })
      .press(IDOK);
  EXPECT_EQ(about_dialog(nullptr), 1);
}

TEST_F(about_box, without_the_dialog_instance_the_message_replaces_it) {
  // SetUp has already set the instance, so it is cleared here; the next test's SetUp sets it
  // again.
  gdlg_instance = nullptr;
  user.boxes().expect("UWDLG", "gdlg_instance not set.", IDOK);
  EXPECT_EQ(about_dialog(nullptr), 1);
}
