// The file and colour dialogs as the scripted user answers them, and what
// they hand back.

#include <cstring>
#include <fstream>

#include "platform/win_common_dialogs.h"
#include "qt_test_windows.h"
#include "support/test_support.h"

namespace {

class common_dialogs : public tlayer_test {
 protected:
  // The filter is a list of label and pattern pairs, each string ended by a null character and the
  // list by one more, which the literal's own terminator supplies. The buffer belongs to the
  // caller: it gives the initial name and receives the result, so it must outlive the request.
  OPENFILENAME request(char* buffer, DWORD size, DWORD flags, const char* filter = "Pictures\0*.bmp\0All\0*.*\0") {
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = size;
    ofn.lpstrTitle = "Pick";
    ofn.lpstrDefExt = "bmp";
    ofn.Flags = flags;
    return ofn;
  }
};

}  // namespace

TEST_F(common_dialogs, open_hands_back_the_path_with_the_default_extension) {
  char buffer[260] = "*.bmp";
  OPENFILENAME ofn = request(buffer, sizeof buffer, 0);
  user.expect_open_file("/data/pictures/lena");
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_STREQ(buffer, "/data/pictures/lena.bmp");
  // The offset is the index of the name after the last slash, here 15. The extension offset points
  // behind the dot, 15 + 5 = 20 for "lena.".
  EXPECT_EQ(ofn.nFileOffset, std::strlen("/data/pictures/"));
  EXPECT_STREQ(buffer + ofn.nFileExtension, "bmp");
  ASSERT_EQ(user.file_dialogs().size(), 1u);
  const tfile_dialog_record& shown = user.file_dialogs()[0];
  EXPECT_FALSE(shown.save);
  EXPECT_EQ(shown.title, "Pick");
  EXPECT_EQ(shown.filters, (std::vector<std::string>{"Pictures|*.bmp", "All|*.*"}));
  // The initial name is what the buffer held when the dialog was opened.
  EXPECT_EQ(shown.initial_name, "*.bmp");

  // A name with its own extension keeps it; a wildcard default adds nothing.
  user.expect_open_file("/data/notes.txt");
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_STREQ(buffer, "/data/notes.txt");
  ofn.lpstrDefExt = "*";
  user.expect_open_file("/data/plain");
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_STREQ(buffer, "/data/plain");
}

TEST_F(common_dialogs, cancel_and_a_too_small_buffer_fail_and_leave_the_buffer) {
  // Twelve bytes hold "keep.bmp" but not the 23 characters and terminator of the longer path
  // answered below.
  char buffer[12] = "keep.bmp";
  OPENFILENAME ofn = request(buffer, sizeof buffer, 0);
  user.expect_file_cancel();
  EXPECT_FALSE(GetOpenFileName(&ofn));
  // Both failures return FALSE. The error code tells them apart: 0 is a cancel by the user.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(buffer, "keep.bmp");
  user.expect_open_file("/a/much/longer/path.bmp");
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_STREQ(buffer, "keep.bmp");
}

TEST_F(common_dialogs, multiple_selection_lists_folder_then_names) {
  char buffer[260] = "";
  OPENFILENAME ofn = request(buffer, sizeof buffer, OFN_ALLOWMULTISELECT);
  user.expect_open_files({"/pics/a.bmp", "/pics/b.bmp"});
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_STREQ(buffer, "/pics");
  EXPECT_STREQ(buffer + ofn.nFileOffset, "a.bmp");
  // "a.bmp" takes five characters and a terminator, so the second name starts 6 further on. It
  // takes 6 as well, and the null character at 12 ends the list.
  EXPECT_STREQ(buffer + ofn.nFileOffset + 6, "b.bmp");
  EXPECT_EQ(buffer[ofn.nFileOffset + 12], '\0');
}

TEST_F(common_dialogs, save_asks_before_replacing_an_existing_file) {
  std::string path = temp_dir() + "/out.koz";
  // The file has to exist, or there would be nothing to ask about.
  std::ofstream(path) << "x";
  char buffer[260] = "";
  OPENFILENAME ofn = request(buffer, sizeof buffer, OFN_OVERWRITEPROMPT, "*.koz\0*.koz\0");
  ofn.lpstrDefExt = "koz";
  // The second argument is the answer to the overwrite question. A refusal makes the call fail as
  // a cancel does.
  user.expect_save_file(path, false);
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_TRUE(user.file_dialogs().back().overwrite_asked);
  user.expect_save_file(path, true);
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_EQ(std::string(buffer), path);
  // Without the flag nothing is asked.
  ofn.Flags = 0;
  // The scripted refusal has no effect, because the question is not asked.
  user.expect_save_file(path, false);
  EXPECT_TRUE(GetSaveFileName(&ofn));
  EXPECT_FALSE(user.file_dialogs().back().overwrite_asked);
  EXPECT_TRUE(user.file_dialogs().back().save);
}

TEST_F(common_dialogs, colour_dialog_answers_or_cancels) {
  // ChooseColor works with an array of exactly 16 custom colours.
  COLORREF custom[16];
  for (COLORREF& c : custom) c = RGB(255, 255, 255);
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  // CC_RGBINIT makes this the colour the dialog starts with. A cancel must leave it unchanged.
  cc.rgbResult = RGB(1, 2, 3);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
  user.expect_color_cancel();
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
  user.expect_color(RGB(200, 100, 50));
  EXPECT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(200, 100, 50));
  ASSERT_EQ(user.color_dialogs().size(), 2u);
  EXPECT_EQ(user.color_dialogs()[0].initial, RGB(1, 2, 3));
  EXPECT_EQ(user.color_dialogs()[0].custom_colors.size(), 16u);
  EXPECT_EQ(user.color_dialogs()[1].flags, CC_RGBINIT | CC_PREVENTFULLOPEN);
}

TEST_F(common_dialogs, unscripted_file_and_colour_dialogs_fail_at_once) {
  std::vector<std::string> reported;
  // Collecting the reports lets the test check them: one for each of the three calls, in the order
  // they were made.
  user.on_unexpected = [&](const std::string& what) { reported.push_back(what); };
  char buffer[64] = "";
  OPENFILENAME ofn = request(buffer, sizeof buffer, 0);
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_FALSE(GetSaveFileName(&ofn));
  CHOOSECOLOR cc{};
  EXPECT_FALSE(ChooseColor(&cc));
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_NE(reported[0].find("open file dialog [Pick]"), std::string::npos);
  EXPECT_NE(reported[1].find("save file dialog [Pick]"), std::string::npos);
  EXPECT_NE(reported[2].find("color dialog"), std::string::npos);
}

TEST_F(common_dialogs, the_qt_file_dialog_adds_the_default_extension_and_cancels) {
  std::string folder = temp_dir();
  std::vector<tfile_dialog_record> seen;
  // The probe answers in place of a person at the Qt dialog. It records first and then looks at
  // the count, so the first call returns a typed name and later ones an empty string, which counts
  // as a cancel.
  set_qt_file_dialog_probe([&](const tfile_dialog_record& record) {
    seen.push_back(record);
    return seen.size() == 1 ? folder + "/typed" : std::string();
  });
  char buffer[260] = "*.bmp";
  OPENFILENAME ofn = request(buffer, sizeof buffer, 0);
  EXPECT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(std::string(buffer), folder + "/typed.bmp");
  strcpy(buffer, "kept");
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_STREQ(buffer, "kept");
  // The probe refers to locals of this test, so it has to be removed before they go out of scope.
  set_qt_file_dialog_probe(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].title, "Pick");
  EXPECT_TRUE(seen[1].save);
}
