#include <gtest/gtest.h>

#include "support/test_support.h"

TEST(message_seam, scripted_user_answers_in_order_and_records_each_box) {
  tscripted_messages user;
  user->expect("A", "first", IDOK);
  user->expect("B", "", IDCANCEL);
  EXPECT_EQ(MessageBox(nullptr, "first", "A", MB_OKCANCEL | MB_ICONASTERISK), IDOK);
  EXPECT_EQ(MessageBox(nullptr, "any text", "B", MB_OKCANCEL | MB_ICONHAND), IDCANCEL);
  ASSERT_EQ(user->shown().size(), 2u);
  EXPECT_EQ(user->shown()[1].style, 0x11u);
  EXPECT_EQ(user->shown()[1].text, "any text");
}

TEST(message_seam, unscripted_box_is_reported_and_cancelled) {
  ttest_answerer user;
  std::string reported;
  user.on_unexpected = [&](const std::string& what) { reported = what; };
  tmessage_answerer* previous = set_message_answerer(&user);
  EXPECT_EQ(MessageBox(nullptr, "surprise", "X", MB_OKCANCEL), IDCANCEL);
  set_message_answerer(previous);
  EXPECT_NE(reported.find("[X] surprise"), std::string::npos);
}
