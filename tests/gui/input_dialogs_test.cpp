// The input dialogs through their one-call wrappers, as a user fills them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "dialogs/dialog.h"
#include "dialogs/input_functions.h"
#include "dialogs/num_input_dialog.h"
#include "gui/gui_fixture.h"
#include "platform/win_common_dialogs.h"
#include "support/test_support.h"

namespace {

using input_dialogs = tgui_test;

// Controls of INPUT_DIALOG, which the numeric and the string dialogs share.
constexpr int edit_id = 200, prompt_id = 201, max_id = 202, min_id = 203;

}  // namespace

// Width 6 and 2 decimals apply to the value and to both limits: 12.5 becomes " 12.50" and 0
// becomes "  0.00", each padded on the left to six characters.
TEST_F(input_dialogs, numeric_dialog_shows_value_and_limits_in_their_formats) {
  float value = 12.5f;
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND dialog) {
        char caption[64] = {};
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Percent");
        EXPECT_EQ(item_text(dialog, prompt_id), "Enter the percent:");
        EXPECT_EQ(item_text(dialog, edit_id), " 12.50");
        EXPECT_EQ(item_text(dialog, max_id), "Max: 100.00");
        EXPECT_EQ(item_text(dialog, min_id), "Min:   0.00");
        save_client_png(dialog, picture_path("input_dialog_numeric"));
      })
      .set_text(edit_id, "100")
      .press(IDOK);
  EXPECT_EQ(numeric_dialog(nullptr, "Percent", "Enter the percent:", 6, 2, 0, 1, 100.0f, 0.0f, &value), 1);
  // The entry equals the maximum and is taken, so the upper limit belongs to the range.
  EXPECT_EQ(value, 100.0f);
}

// The return value tells which button closed the dialog, not whether the entry was taken: a
// refused entry still gives 1, and the warning and the unchanged value are the signs of it. Empty
// text and "inf" count as not numeric rather than as out of range.
TEST_F(input_dialogs, numeric_dialog_warns_and_keeps_the_value) {
  struct tcase {
    const char* typed;
    const char* warning;
  } cases[] = {
      {"150", "Value out of range"},
      {"-0.01", "Value out of range"},
      {"abc", "Invalid Numeric"},
      {"", "Invalid Numeric"},
      {"inf", "Invalid Numeric"},
  };
  for (const tcase& c : cases) {
    float value = 12.5f;
    user.expect_dialog("INPUT_DIALOG").set_text(edit_id, c.typed).press(IDOK);
    // The warning comes up while numeric_dialog is still running, so its answer must be scripted
    // before the call.
    user.boxes().expect("Numeric Input Error", c.warning, IDOK);
    EXPECT_EQ(numeric_dialog(nullptr, "Percent", "Percent", 6, 2, 0, 1, 100.0f, 0.0f, &value), 1) << c.typed;
    EXPECT_EQ(value, 12.5f) << c.typed;
  }
  const auto& shown = user.boxes().shown();
  // back() on an empty list is undefined, so the test stops here if no box was recorded.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().owner, nullptr);
  // The style also carries the button bits; the mask leaves the icon alone for the comparison.
  EXPECT_EQ(shown.back().style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

// The flag before the limits is 0, so the 100 and 0 that follow are neither shown nor enforced,
// and 150 is accepted.
TEST_F(input_dialogs, numeric_dialog_without_range_takes_any_number_and_shows_no_limits) {
  float value = 12.5f;
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND dialog) {
        EXPECT_EQ(item_text(dialog, max_id), "");
        EXPECT_EQ(item_text(dialog, min_id), "");
      })
      .set_text(edit_id, "150")
      .press(IDOK);
  EXPECT_EQ(numeric_dialog(nullptr, "Percent", "Percent", 6, 2, 0, 0, 100.0f, 0.0f, &value), 1);
  EXPECT_EQ(value, 150.0f);
}

// Value type 1 makes the target an int. Width 3 shows 3 as "  3", and "7.9" is cut at the point to
// 7, not rounded to 8.
TEST_F(input_dialogs, numeric_dialog_for_integers_parses_the_leading_digits) {
  int value = 3;
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND dialog) { EXPECT_EQ(item_text(dialog, edit_id), "  3"); })
      .set_text(edit_id, "7.9")
      .press(IDOK);
  EXPECT_EQ(numeric_dialog(nullptr, "Planes", "Planes", 3, 0, 1, 0, 0.0f, 0.0f, &value), 1);
  EXPECT_EQ(value, 7);
}

TEST_F(input_dialogs, numeric_dialog_text_after_ok_is_the_current_value_in_its_format) {
  // After a warning the text shows the unchanged value again; after a taken
  // entry a real shows in its field width and an integer as plain digits.
  // Limits 1 to 16 for integers, 1 to 100 for reals; width 3, 2 decimals.
  struct tcase {
    // 0 is a real and 1 an integer; it decides which variable the dialog gets and which member is
    // checked.
    int value_type;
    const char* typed;
    const char* warning;  // null: none
    // In the real rows 12.5 needs five characters, so width 3 adds no padding. 99.999 is within
    // the limit of 100 and is kept as typed, although its text rounds to "100.00". "16.9" becomes
    // 16 and so passes the maximum of 16.
    const char* text_after;
    // A float serves both kinds here; the integer rows are cast back when they are compared.
    float value_after;
  } cases[] = {
      {0, "abc", "Invalid Numeric", "12.50", 12.5f},
      {0, "150", "Value out of range", "12.50", 12.5f},
      {0, "99.999", nullptr, "100.00", 99.999f},
      {1, "17", "Value out of range", " 12", 12},
      {1, "0", "Value out of range", " 12", 12},
      {1, "16.9", nullptr, "16", 16},
      {1, "  7x", nullptr, "7", 7},
  };
  for (const tcase& c : cases) {
    float real = 12.5f;
    int integer = 12;
    // The dialog receives an untyped pointer, so the variable behind it must match value_type: a
    // float for 0, an int for 1.
    void* value = c.value_type == 0 ? static_cast<void*>(&real) : static_cast<void*>(&integer);
    const float max_value = c.value_type == 0 ? 100.0f : 16.0f;
    // The order differs from numeric_dialog: here type, range flag and limits come first, then
    // width and decimals. Both take the maximum before the minimum.
    tnum_input_dialog dialog(nullptr, "N", "N", c.value_type, 1, max_value, 1.0f, 3, 2, value);
    user.expect_dialog("INPUT_DIALOG").set_text(edit_id, c.typed).press(IDOK);
    // A box is scripted just for the refused entries. If an accepted one warned, the fixture would
    // report the box as not scripted.
    if (c.warning != nullptr) user.boxes().expect("Numeric Input Error", c.warning, IDOK);
    EXPECT_EQ(dialog.exec_dialog(), 1) << c.typed;
    // The text is read from the dialog object after the window has closed, so it shows what the
    // object was left with.
    EXPECT_STREQ(dialog.text, c.text_after) << c.typed;
    if (c.value_type == 0) {
      EXPECT_EQ(dialog.float_value, c.value_after) << c.typed;
    } else {
      EXPECT_EQ(dialog.int_value, static_cast<int>(c.value_after)) << c.typed;
    }
  }
}

// 50 lies within the limits, so it is the way of closing and not the range check that keeps 12.5.
TEST_F(input_dialogs, numeric_dialog_cancelled_leaves_the_value) {
  float value = 12.5f;
  user.expect_dialog("INPUT_DIALOG").set_text(edit_id, "50").press(IDCANCEL);
  EXPECT_EQ(numeric_dialog(nullptr, "Percent", "Percent", 6, 2, 0, 1, 100.0f, 0.0f, &value), 0);
  EXPECT_EQ(value, 12.5f);
  user.expect_dialog("INPUT_DIALOG").set_text(edit_id, "50").press_escape();
  EXPECT_EQ(numeric_dialog(nullptr, "Percent", "Percent", 6, 2, 0, 1, 100.0f, 0.0f, &value), 0);
  EXPECT_EQ(value, 12.5f);
}

// The three runs share one variable: Yes with OK turns 0 into 1, No with Cancel leaves the 1, and
// No with Enter turns it back into 0. Each run thus starts from what the one before left. Button
// 302 is Yes and 303 is No.
TEST_F(input_dialogs, boolean_dialog_opens_on_the_current_choice) {
  int value = 0;
  user.expect_dialog("BOOLEAN_DLG")
      .inspect([&](HWND dialog) {
        char caption[64] = {};
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Show Title?");
        EXPECT_EQ(item_text(dialog, 304), "Show the title?");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 302), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 303), BST_CHECKED);
        save_client_png(dialog, picture_path("boolean_dialog"));
      })
      .check(302)
      .press(IDOK);
  EXPECT_EQ(boolean_dialog(nullptr, "Show Title?", "Show the title?", value), 1);
  EXPECT_EQ(value, 1);

  user.expect_dialog("BOOLEAN_DLG")
      .inspect([&](HWND dialog) { EXPECT_EQ(IsDlgButtonChecked(dialog, 302), BST_CHECKED); })
      .check(303)
      .press(IDCANCEL);
  EXPECT_EQ(boolean_dialog(nullptr, "Show Title?", "Show the title?", value), 0);
  EXPECT_EQ(value, 1);

  // Enter counts as OK here, so the call gives 1 and the choice is stored.
  user.expect_dialog("BOOLEAN_DLG").check(303).press_enter();
  EXPECT_EQ(boolean_dialog(nullptr, "Show Title?", "Show the title?", value), 1);
  EXPECT_EQ(value, 0);
}

// The length counts the terminator: with 10, the fifteen letters typed are cut to the nine of
// "abcdefghi".
TEST_F(input_dialogs, string_dialog_stores_at_most_max_len_minus_one_characters) {
  char text[10] = "old";
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND dialog) {
        EXPECT_EQ(item_text(dialog, prompt_id), "Enter new Label:");
        EXPECT_EQ(item_text(dialog, edit_id), "old");
        save_client_png(dialog, picture_path("input_dialog_string"));
      })
      .set_text(edit_id, "abcdefghijklmno")
      .press(IDOK);
  EXPECT_EQ(string_dialog(nullptr, "Label", "Label", 10, text), 1);
  EXPECT_STREQ(text, "abcdefghi");

  // The close box acts as Cancel: the result is 0 and "zzz" is dropped.
  user.expect_dialog("INPUT_DIALOG").set_text(edit_id, "zzz").close_box();
  EXPECT_EQ(string_dialog(nullptr, "Label", "Label", 10, text), 0);
  EXPECT_STREQ(text, "abcdefghi");
}

// The buffer could hold 199 characters, so it is the dialog's own limit that cuts the 120 typed
// ones to 79.
TEST_F(input_dialogs, input_dialog_takes_at_most_79_characters_from_its_field) {
  char text[200] = "";
  user.expect_dialog("INPUT_DIALOG").set_text(edit_id, std::string(120, 'w')).press(IDOK);
  EXPECT_EQ(string_dialog(nullptr, "Long", "Long", 200, text), 1);
  EXPECT_EQ(std::string(text), std::string(79, 'w'));

  // and shows at most 80 of the caller's, under a prompt of at most 79
  std::string start(100, 's');
  std::string name(100, 'n');
  std::strcpy(text, start.c_str());
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND dialog) {
        EXPECT_EQ(item_text(dialog, edit_id), std::string(80, 's'));
        // "Enter new " takes 10 of the 79 characters, which leaves 69 of the name; the closing
        // colon no longer fits.
        EXPECT_EQ(item_text(dialog, prompt_id), ("Enter new " + name).substr(0, 79));
      })
      .press(IDCANCEL);
  EXPECT_EQ(string_dialog(nullptr, "Long", name.c_str(), 200, text), 0);
  // The field showed 80 characters, yet Cancel leaves all 100 in the caller's buffer.
  EXPECT_EQ(std::string(text), start);
}

TEST_F(input_dialogs, string_dialog_reads_an_unterminated_buffer_only_up_to_its_length) {
  // The four letters fill the array and leave no terminator, so the length passed is the only
  // bound for reading. All four are shown, but storing needs a place for the terminator, so OK
  // without any typing shortens the text to "abc".
  char text[4] = {'a', 'b', 'c', 'd'};
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND dialog) { EXPECT_EQ(item_text(dialog, edit_id), "abcd"); })
      .press(IDOK);
  EXPECT_EQ(string_dialog(nullptr, "T", "T", 4, text), 1);
  EXPECT_STREQ(text, "abc");
}

// Mode 0 opens a file. The one pattern serves as the filter's label and as its pattern, and as the
// name shown first because the buffer is empty. Its "bmp" completes the chosen "/picture".
TEST_F(input_dialogs, file_dialog_offers_the_pattern_and_adds_its_extension) {
  const std::string folder = temp_dir();
  char name[255] = "";
  user.expect_open_file(folder + "/picture");
  EXPECT_EQ(get_file_name_dlg(nullptr, "*.bmp", "Open BMP", name, 255, 0), 1);
  EXPECT_EQ(std::string(name), folder + "/picture.bmp");
  // Index 0 is read next, so the test stops here if no dialog was recorded.
  ASSERT_EQ(user.file_dialogs().size(), 1u);
  const tfile_dialog_record& shown = user.file_dialogs()[0];
  EXPECT_FALSE(shown.save);
  EXPECT_EQ(shown.title, "Open BMP");
  EXPECT_EQ(shown.initial_name, "*.bmp");
  EXPECT_EQ(shown.filters, (std::vector<std::string>{"*.bmp|*.bmp"}));
  EXPECT_EQ(shown.default_extension, "bmp");
  EXPECT_EQ(shown.flags, 0u);
}

TEST_F(input_dialogs, file_dialog_offers_several_filters_in_order_the_first_selected) {
  const std::string folder = temp_dir();
  char name[255] = "";
  user.expect_open_file(folder + "/photo");
  // The first filter supplies the initial name and the default extension, so "/photo" becomes
  // "/photo.bmp" whatever the later filters offer.
  const std::vector<tfile_filter> filters{{"*.bmp", "*.bmp"}, {"*.png", "*.png"}, {"All pictures", "*.bmp;*.png"}};
  EXPECT_EQ(get_file_name_dlg(nullptr, filters, "Open", name, 255, 0), 1);
  EXPECT_EQ(std::string(name), folder + "/photo.bmp");
  const tfile_dialog_record& shown = user.file_dialogs().back();
  EXPECT_EQ(shown.filters, (std::vector<std::string>{"*.bmp|*.bmp", "*.png|*.png", "All pictures|*.bmp;*.png"}));
  EXPECT_EQ(shown.initial_name, "*.bmp");
  EXPECT_EQ(shown.default_extension, "bmp");

  // A name with an extension of its own keeps it.
  user.expect_open_file(folder + "/photo.png");
  EXPECT_EQ(get_file_name_dlg(nullptr, filters, "Open", name, 255, 0), 1);
  EXPECT_EQ(std::string(name), folder + "/photo.png");
  // A list that starts with several patterns gives the first of them.
  char other[255] = "";
  user.expect_file_cancel();
  // The pattern is split at the semicolon: "*.png" becomes the initial name and "png" the
  // extension.
  EXPECT_EQ(get_file_name_dlg(nullptr, {{"Pictures", "*.png;*.bmp"}}, "Open", other, 255, 0), 0);
  EXPECT_EQ(user.file_dialogs().back().initial_name, "*.png");
  EXPECT_EQ(user.file_dialogs().back().default_extension, "png");
}

TEST_F(input_dialogs, file_dialog_cancelled_or_too_long_leaves_the_name) {
  char name[20] = "keep.koz";
  user.expect_file_cancel();
  EXPECT_EQ(get_file_name_dlg(nullptr, "*.koz", "Open", name, 20, 0), 0);
  EXPECT_STREQ(name, "keep.koz");
  // A buffer that already holds a name offers that name instead of the pattern.
  EXPECT_EQ(user.file_dialogs().back().initial_name, "keep.koz");

  // A path longer than the caller's buffer is never cut (it would name
  // another file): it is reported and the buffer keeps its name.
  user.expect_open_file("/a/rather/long/folder/name.koz");
  // The path has 30 characters and a buffer of 20 holds 19 and the terminator. The caller gets 0,
  // the same as for Cancel, so this message is what tells the user the reason.
  user.boxes().expect("File Name",
                      "The name of the chosen file is longer than 19 characters:\r\n/a/rather/long/folder/name.koz");
  EXPECT_EQ(get_file_name_dlg(nullptr, "*.koz", "Open", name, 20, 0), 0);
  EXPECT_STREQ(name, "keep.koz");

  // Exactly 19 characters fit.
  user.expect_open_file("/a/rather/long/f.kz");
  EXPECT_EQ(get_file_name_dlg(nullptr, "*.koz", "Open", name, 20, 0), 1);
  EXPECT_STREQ(name, "/a/rather/long/f.kz");
}

// Names kept in strings come back whole, however long; the name shown first
// is the string's, or the pattern when it is empty.
TEST_F(input_dialogs, file_dialog_into_a_string_keeps_every_path_whole) {
  const std::string folder = temp_dir();
  // Grown to at least 3000 characters, far beyond the 255 of the buffers used in the other tests.
  std::string deep = folder;
  while (deep.size() < 3000) deep += "/a_folder_with_a_long_name_" + std::to_string(deep.size());
  struct tcase {
    std::string chosen;
    int mode;
  } const cases[] = {
      {deep + "/picture.bmp", file_dlg_open},
      {deep + "/out.koz", file_dlg_save},
      {folder + "/" + std::string(200, 'n') + ".bmp", file_dlg_open},
  };
  for (const tcase& c : cases) {
    std::string name;
    if (c.mode == file_dlg_save)
      user.expect_save_file(c.chosen, true);
    else
      user.expect_open_file(c.chosen);
    // A failed message prints the length of the path rather than its thousands of characters.
    ASSERT_EQ(get_file_name_dlg(nullptr, "*.bmp", "Open", name, c.mode), 1) << c.chosen.size();
    EXPECT_EQ(name, c.chosen);
    EXPECT_EQ(user.file_dialogs().back().initial_name, "*.bmp");

    // Asked again, the long name is what the dialog shows first.
    user.expect_file_cancel();
    EXPECT_EQ(get_file_name_dlg(nullptr, "*.bmp", "Open", name, c.mode), 0);
    EXPECT_EQ(user.file_dialogs().back().initial_name, c.chosen);
    // The string went in as the initial name and must come back unchanged after Cancel.
    EXPECT_EQ(name, c.chosen);
  }
}

TEST_F(input_dialogs, save_dialog_asks_before_replacing_a_file) {
  const std::string path = temp_dir() + "/out.koz";
  // The temporary stream is closed at the end of this statement, so the file is on disk before the
  // dialog asks about it.
  std::ofstream(path) << "x";
  char name[255] = "";
  // The second argument is the answer to the overwrite question. A no gives 0 and leaves the name
  // empty, just like Cancel.
  user.expect_save_file(path, false);
  EXPECT_EQ(get_file_name_dlg(nullptr, "*.koz", "Save", name, 255, 1), 0);
  EXPECT_TRUE(user.file_dialogs().back().save);
  EXPECT_TRUE(user.file_dialogs().back().overwrite_asked);
  // Save mode sets the flag that makes the dialog ask; the open dialogs above carry no flags.
  EXPECT_EQ(user.file_dialogs().back().flags & OFN_OVERWRITEPROMPT, OFN_OVERWRITEPROMPT);
  EXPECT_STREQ(name, "");

  user.expect_save_file(path, true);
  EXPECT_EQ(get_file_name_dlg(nullptr, "*.koz", "Save", name, 255, 1), 1);
  EXPECT_EQ(std::string(name), path);
}

TEST_F(input_dialogs, short_pattern_gets_the_star_extension) {
  char name[80] = "";
  user.expect_open_files({"/tmp/a.x", "/tmp/b.x"});
  // Mode 2 allows several files to be chosen. With "*.x" the default extension is "*", where
  // "*.bmp" gives "bmp".
  get_file_name_dlg(nullptr, "*.x", "", name, 80, 2);
  ASSERT_EQ(user.file_dialogs().size(), 1u);
  EXPECT_EQ(user.file_dialogs()[0].default_extension, "*");
  EXPECT_EQ(user.file_dialogs()[0].flags & OFN_ALLOWMULTISELECT, OFN_ALLOWMULTISELECT);
}

TEST_F(input_dialogs, color_dialog_changes_the_colour_only_when_one_is_chosen) {
  COLORREF color = RGB(10, 20, 30);
  user.expect_color_cancel();
  // get_rgb_color is called for its effect on the variable: after Cancel the colour must be the
  // one passed in.
  get_rgb_color(nullptr, &color);
  EXPECT_EQ(color, RGB(10, 20, 30));
  ASSERT_EQ(user.color_dialogs().size(), 1u);
  const tcolor_dialog_record& shown = user.color_dialogs()[0];
  EXPECT_EQ(shown.initial, RGB(10, 20, 30));
  // CC_RGBINIT makes the dialog open on the caller's colour, and CC_PREVENTFULLOPEN disables the
  // part for defining custom ones.
  EXPECT_EQ(shown.flags, CC_RGBINIT | CC_PREVENTFULLOPEN);
  // The colour dialog takes an array of 16 custom colours; all of them start white.
  EXPECT_EQ(shown.custom_colors, std::vector<COLORREF>(16, RGB(255, 255, 255)));

  user.expect_color(RGB(0, 128, 255));
  get_rgb_color(nullptr, &color);
  EXPECT_EQ(color, RGB(0, 128, 255));
}

TEST_F(input_dialogs, without_the_dialog_instance_nothing_is_shown) {
  gdlg_instance = nullptr;
  user.boxes().expect("UWDLG", "gdlg_instance not set.", IDOK);
  float value = 1.0f;
  // The result is 0 as for Cancel, unlike about_dialog, which gives 1 in the same situation.
  EXPECT_EQ(numeric_dialog(nullptr, "T", "T", 6, 2, 0, 0, 0.0f, 0.0f, &value), 0);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(user.boxes().shown().back().style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

// No dialog is scripted because no window can open. The caller sees the same 0 as after Cancel,
// both as the return value and in result.
TEST_F(input_dialogs, a_missing_template_counts_as_cancel) {
  tdialog dialog(nullptr, "NO_SUCH_TEMPLATE", "T");
  EXPECT_EQ(dialog.exec_dialog(), 0);
  EXPECT_EQ(dialog.result, 0);
}
