/*
 * Checks how a message kind becomes a Win32 box style, how the answer becomes 1 or 0, and how text
 * reaches the box: formatted and cut by message_printf, untouched by message_puts.
 */
#include "messages/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

TEST(message_box, style_table_maps_to_buttons_and_icons) {
  // The low digit picks the buttons and the high digit the icon: 0x11 is OK and Cancel with a stop
  // sign, 0x23 is Yes, No and Cancel with a question mark.
  EXPECT_EQ(mb_styles[0], 0x11);
  EXPECT_EQ(mb_styles[1], 0x41);
  EXPECT_EQ(mb_styles[2], 0x23);
  EXPECT_EQ(mb_styles[3], 0x31);
}

TEST(message_box, result_is_one_only_for_ok_or_yes) {
  struct tcase { int answer; int result; } cases[] = {
      {IDOK, 1}, {IDYES, 1}, {IDCANCEL, 0}, {IDNO, 0}};
  for (const auto& c : cases) {
    tscripted_messages user;
    user->expect("A", "B", c.answer);
    // Kinds count from 1, so kind 2 uses mb_styles[1], which is 0x41.
    EXPECT_EQ(message_puts(2, "A", "B"), c.result) << c.answer;
    EXPECT_EQ(user->shown().at(0).style, 0x41u);
  }
}

TEST(message_box, printf_formats_and_cuts_long_text_to_1023_characters) {
  tscripted_messages user;
  user->expect("cap", "x = 12.50, n = 7");
  EXPECT_EQ(message_printf(4, "cap", "x = %5.2f, n = %d", 12.5, 7), 1);
  const std::string long_text(1500, 'a');
  user->expect("cap", std::string(1023, 'a'));
  message_printf(1, "cap", "%s", long_text.c_str());
  EXPECT_EQ(user->shown().back().style, 0x11u);
}

TEST(message_box, puts_shows_text_unchanged) {
  tscripted_messages user;
  user->expect("cap", "100% %d %s");
  message_puts(1, "cap", "100% %d %s");
}
