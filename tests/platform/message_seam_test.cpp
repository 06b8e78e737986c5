/*
 * Checks that MessageBox passes its arguments to the installed answerer and returns that
 * answerer's choice, for scripted, unscripted and console answers. An answerer has to be installed
 * before the box is raised.
 */
#include <gtest/gtest.h>

#include "platform/console_answerer.h"
#include "support/test_support.h"

TEST(message_seam, scripted_user_answers_in_order_and_records_each_box) {
  tscripted_messages user;
  user->expect("A", "first", IDOK);
  // The empty text matches whatever the box says: "any text" is accepted below.
  user->expect("B", "", IDCANCEL);
  EXPECT_EQ(MessageBox(nullptr, "first", "A", MB_OKCANCEL | MB_ICONASTERISK), IDOK);
  EXPECT_EQ(MessageBox(nullptr, "any text", "B", MB_OKCANCEL | MB_ICONHAND), IDCANCEL);
  ASSERT_EQ(user->shown().size(), 2u);
  // 0x11 is MB_OKCANCEL (0x01) combined with MB_ICONHAND (0x10).
  EXPECT_EQ(user->shown()[1].style, 0x11u);
  EXPECT_EQ(user->shown()[1].text, "any text");
}

TEST(message_seam, unscripted_box_is_reported_and_cancelled) {
  ttest_answerer user;
  std::string reported;
  user.on_unexpected = [&](const std::string& what) { reported = what; };
  tmessage_answerer* previous = set_message_answerer(&user);
  EXPECT_EQ(MessageBox(nullptr, "surprise", "X", MB_OKCANCEL), IDCANCEL);
  // Put back before the local answerer is destroyed, so no pointer to it stays installed.
  set_message_answerer(previous);
  EXPECT_NE(reported.find("[X] surprise"), std::string::npos);
}

TEST(message_seam, console_answerer_prints_caption_and_text_with_plain_line_ends) {
  tconsole_answerer console;
  testing::internal::CaptureStderr();
  EXPECT_EQ(console.answer(nullptr, "Can't open file: \r\nx.bmp", "Open File", MB_OKCANCEL), IDOK);
  EXPECT_EQ(console.answer(nullptr, "?", "Q", MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Open File: Can't open file: \nx.bmp\nQ: ?\n");
}
