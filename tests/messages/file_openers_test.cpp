/*
 * Exercises the three ways of opening a file: an output stream, an input stream and an input
 * descriptor. Each opener returns 1 on success and 0 after showing a message, and the scripted
 * messages fix caption and text.
 */
#include "messages/file_openers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_support.h"

TEST(file_openers, blank_names_are_refused_without_touching_the_stream) {
  tscripted_messages user;
  // A marker that is never dereferenced: if a refused call wrote to the stream, even a null, the
  // comparison below would fail.
  FILE* stream = reinterpret_cast<FILE*>(0x1);
  user->expect("UTOFILE: open output binary stream", "Output binary file name is blank.");
  EXPECT_EQ(open_output_binary_stream(&stream, ""), 0);
  user->expect("UTOFILE: open input binary stream", "Input file name is blank.");
  EXPECT_EQ(open_input_binary_stream(&stream, nullptr), 0);
  EXPECT_EQ(stream, reinterpret_cast<FILE*>(0x1));
  // 0x11 is OK and Cancel with the stop icon; the 0x31 further down has the exclamation icon.
  EXPECT_EQ(user->shown()[0].style, 0x11u);
}

TEST(file_openers, open_failures_name_the_file) {
  tscripted_messages user;
  const std::string missing = temp_dir() + "/no/such/folder/out.koz";
  FILE* stream = nullptr;
  user->expect("UTOFILE: open output binary stream", "Problem opening binary file " + missing + ".");
  EXPECT_EQ(open_output_binary_stream(&stream, missing.c_str()), 0);
  EXPECT_EQ(stream, nullptr);
  user->expect("UTOFILE: open input binary stream", "Problem opening file " + missing + ".");
  EXPECT_EQ(open_input_binary_stream(&stream, missing.c_str()), 0);
  // Starts at a value other than -1, so the check proves that the failing call itself stored the
  // -1.
  int handle = 5;
  user->expect("Open File", "Can't open file: \r\n" + missing);
  EXPECT_EQ(open_input_binary_file(missing.c_str(), &handle), 0);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(user->shown().back().style, 0x31u);
}

TEST(file_openers, successful_opens_give_usable_stream_and_descriptor) {
  tscripted_messages user;
  const std::string name = temp_dir() + "/f.bin";
  FILE* out = nullptr;
  ASSERT_EQ(open_output_binary_stream(&out, name.c_str()), 1);
  std::fputs("kor", out);
  // Closing flushes the three bytes, which the two reads below depend on.
  std::fclose(out);
  FILE* in = nullptr;
  ASSERT_EQ(open_input_binary_stream(&in, name.c_str()), 1);
  EXPECT_EQ(std::fgetc(in), 'k');
  std::fclose(in);
  int handle = -1;
  ASSERT_EQ(open_input_binary_file(name.c_str(), &handle), 1);
  char c = 0;
  EXPECT_EQ(::read(handle, &c, 1), 1);
  EXPECT_EQ(c, 'k');
  ::close(handle);
}
