/*
 * Checks how a typed value becomes text. value_str formats the bare value, build_display_str puts
 * the name and a colon before it and cuts the result, and ttyped_data_obj holds such a text in
 * display_str for a value it points to. That text is a snapshot, renewed when get_display_str or
 * update_display_str is called. Much of the checking is about lengths, because the texts go into
 * fixed buffers.
 */
#include "plot/typed_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win_types.h"

namespace {

// The buffer is filled with 'x' first, so a missing terminator shows up as stray letters in the
// returned string.
std::string value_text(tdata_type type, void* data, int width, int decimals) {
  char out[value_str_size];
  std::memset(out, 'x', sizeof out);
  value_str(type, data, width, decimals, out);
  return out;
}

}  // namespace

TEST(typed_data, value_text_by_type) {
  float zero = 0.0f, wide = 12345.678f, negative = -2.5f;
  int six = 6, minus = -42, yes = 7, no = 0;
  char text[] = "abcdef";
  COLORREF color = RGB(0, 128, 255), white = RGB(255, 255, 255);
  // Width means different things by type. For numbers it is the least width, padded on the left;
  // for strings it is a limit that counts the terminator. The Yes/No and colour texts come out
  // neither padded nor cut.
  struct tcase {
    tdata_type type;
    void* data;
    int width;
    int decimals;
    const char* expected;
  } cases[] = {
      {float_type, &zero, 8, 4, "  0.0000"},
      {float_type, &negative, 8, 4, " -2.5000"},
      {float_type, &wide, 8, 4, "12345.6777"},  // wider than its field: printed in full
      {int_type, &six, 3, 4, "  6"},
      {int_type, &minus, 3, 4, "-42"},
      {bool_type, &yes, 4, 4, "Yes"},
      {bool_type, &no, 4, 4, "No"},
      {string_type, text, 20, 4, "abcdef"},
      {string_type, text, 4, 4, "abc"},  // at most width - 1 characters
      {file_name_type, text, 6, 4, "abcde"},
      {string_type, text, 0, 4, ""},
      {rgb_color_type, &color, 17, 4, "RGB(0,128,255)"},
      {rgb_color_type, &white, 17, 4, "RGB(255,255,255)"},
      {static_cast<tdata_type>(6), &six, 3, 4, ""},
  };
  for (const tcase& c : cases) {
    EXPECT_EQ(value_text(c.type, c.data, c.width, c.decimals), c.expected) << "type " << c.type;
  }
}

TEST(typed_data, value_text_of_a_long_string_stays_in_its_80_bytes) {
  std::string long_text(300, 'q');
  // 79 characters and the terminator make up the 80 bytes, although the width asks for 200.
  EXPECT_EQ(value_text(string_type, long_text.data(), 200, 0), std::string(79, 'q'));
  float big = 3.0e38f;
  EXPECT_EQ(value_text(float_type, &big, 200, 4).size(), 79u);
}

TEST(typed_data, display_text_is_cut_to_len_minus_two) {
  float zero = 0.0f;
  char out[81];
  build_display_str(float_type, "X Min", &zero, 8, 4, 80, out);
  EXPECT_STREQ(out, "X Min:   0.0000");
  // Length 10 leaves 8 characters: the 7 of "X Min: " and the first blank of the padded number.
  // Length 2 leaves none.
  build_display_str(float_type, "X Min", &zero, 8, 4, 10, out);
  EXPECT_STREQ(out, "X Min:  ");
  build_display_str(float_type, "X Min", &zero, 8, 4, 2, out);
  EXPECT_STREQ(out, "");
}

TEST(typed_data, construction_caps_the_width_and_builds_the_display_text) {
  char text[100] = "label";
  ttyped_data_obj item(text, "Name", 3, string_type, 500, 0, 4, 0.0f, 0.0f, "", 1);
  EXPECT_EQ(item.width, 80);
  EXPECT_EQ(item.id, 3);
  EXPECT_STREQ(item.display_str, "Name: label");
  // The item keeps a pointer to text, so the buffer must outlive it and changes reach the item
  // without a call.
  std::strcpy(text, "changed");
  EXPECT_STREQ(item.display_str, "Name: label");  // until rebuilt
  EXPECT_STREQ(item.get_display_str(), "Name: changed");
  EXPECT_STREQ(item.update_display_str(8), "Name: ");
}

TEST(typed_data, display_text_fills_the_81_bytes_at_most) {
  // len - 2 characters: 80 at len 82, the most display_str holds; longer
  // lengths build no more than that.
  char text[100] = "";
  // Sets 99 of the 100 bytes; the last stays 0 and ends the string.
  std::memset(text, 'v', 99);
  const std::string full = "N: " + std::string(77, 'v');
  ttyped_data_obj item(text, "N", 1, string_type, 80, 0, 4, 0.0f, 0.0f, "", 1);
  EXPECT_EQ(std::string(item.update_display_str(81)), full.substr(0, 79));
  EXPECT_EQ(std::string(item.update_display_str(82)), full.substr(0, 80));
  EXPECT_EQ(std::string(item.update_display_str(500)), full.substr(0, 80));
  // 78 characters, because get_display_str builds with length 80.
  EXPECT_EQ(std::string(item.get_display_str()), full.substr(0, 78));
}

TEST(typed_data, unknown_type_shows_only_the_name_and_opens_nothing) {
  int value = 5;
  ttyped_data_obj item(&value, "Odd", 1, static_cast<tdata_type>(9), 3, 0, 4, 0.0f, 0.0f, "", 1);
  EXPECT_STREQ(item.get_display_str(), "Odd: ");
  // No dialog: nothing is scripted, so any dialog would fail or hang the test.
  EXPECT_STREQ(item.get_new_value(nullptr, 80), "Odd: ");
  EXPECT_EQ(value, 5);
}
