// Text through the layer is UTF-8 everywhere: controls, drawn text, the paths
// the file dialog hands back.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "qt_test_windows.h"
#include "support/test_support.h"

namespace {

class utf8_text : public tlayer_test {};

// The name holds 15 characters in 20 bytes: the three umlauts take two bytes each and the euro
// sign three. That gap lets the length checks tell bytes from characters.
const char* const umlaut_name = "M\xc3\xbcller \xc3\xa4\xc3\xb6 \xe2\x82\xac.bmp";  // "Müller äö €.bmp"

}  // namespace

TEST_F(utf8_text, an_edit_field_gives_back_the_bytes_it_was_given) {
  HWND top = CreateWindow(recording_class(0), umlaut_name, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                          nullptr, nullptr);
  // Only the top window is listed for TearDown; the edit field is its child and is destroyed with
  // it.
  made.push_back(top);
  HWND edit = CreateWindow(EDIT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 24, top, reinterpret_cast<HMENU>(5),
                           nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  SetWindowText(edit, umlaut_name);
  char buffer[64] = {};
  // Lengths count bytes without the terminator, so 20 is expected here and not 15.
  EXPECT_EQ(GetWindowText(edit, buffer, sizeof buffer), static_cast<int>(std::strlen(umlaut_name)));
  EXPECT_STREQ(buffer, umlaut_name);
  EXPECT_EQ(GetWindowTextLength(edit), static_cast<int>(std::strlen(umlaut_name)));
  // The title of the top window was set through CreateWindow and not SetWindowText, so this covers
  // the other way in.
  EXPECT_EQ(GetWindowText(top, buffer, sizeof buffer), static_cast<int>(std::strlen(umlaut_name)));
}

TEST_F(utf8_text, drawn_text_measures_each_character_once) {
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE a{}, a_umlaut{}, word{}, word_ascii{};
  ASSERT_TRUE(GetTextExtentPoint32(dc, "a", 1, &a));
  // "ä" is two bytes and one character, as wide as "a" in the system face.
  ASSERT_TRUE(GetTextExtentPoint32(dc, "\xc3\xa4", 2, &a_umlaut));
  EXPECT_EQ(a_umlaut.cx, a.cx);
  EXPECT_EQ(a_umlaut.cy, a.cy);
  // The count passed is in bytes, 7 for the six characters of the word. If each byte were measured
  // as a character, the word would come out wider than the six ASCII letters it is compared with.
  ASSERT_TRUE(GetTextExtentPoint32(dc, "M\xc3\xbcller", 7, &word));
  ASSERT_TRUE(GetTextExtentPoint32(dc, "Muller", 6, &word_ascii));
  EXPECT_EQ(word.cx, word_ascii.cx);
  DeleteDC(dc);

  // A picture to look at: the name drawn on a window.
  HWND w = CreateWindow(recording_class(0), "text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 260, 80, nullptr,
                        nullptr, nullptr, nullptr);
  made.push_back(w);
  pump_messages();
  HDC window_dc = GetDC(w);
  EXPECT_TRUE(TextOut(window_dc, 8, 8, umlaut_name, static_cast<int>(std::strlen(umlaut_name))));
  ReleaseDC(w, window_dc);
  // The picture goes to the folder named by the environment variable when it is set, otherwise to
  // a temporary one.
  const char* folder = std::getenv("KOR_TEST_PICTURES");
  EXPECT_TRUE(save_client_png(w, (folder != nullptr ? std::string(folder) : temp_dir()) + "/utf8_text.png"));
}

TEST_F(utf8_text, the_file_dialog_hands_back_a_non_ascii_path_as_utf8) {
  const std::string folder = temp_dir();
  const std::string path = folder + "/" + umlaut_name;
  // The temporary stream closes at the end of the statement, so the file exists on disk before the
  // dialog is asked for it with OFN_FILEMUSTEXIST.
  std::ofstream(path) << "x";
  // The probe answers in place of a user. It refers to the local `path`, so it has to be removed
  // before the test returns.
  set_qt_file_dialog_probe([&](const tfile_dialog_record&) { return path; });
  char buffer[512] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  // The filter is a list of label and pattern pairs ended by an empty string; the literal's own
  // terminator supplies the second null.
  ofn.lpstrFilter = "Pictures\0*.bmp\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = sizeof buffer;
  // The literal is split because f is a hex digit: written in one piece, the escape would run on
  // into the letters after it.
  ofn.lpstrTitle = "\xc3\x96" "ffnen";  // "Öffnen"
  ofn.Flags = OFN_FILEMUSTEXIST;
  EXPECT_TRUE(GetOpenFileName(&ofn));
  set_qt_file_dialog_probe(nullptr);
  EXPECT_EQ(std::string(buffer), path);
  EXPECT_TRUE(std::ifstream(buffer).good());
}
