/*
 * Checks the bitmap reader from raw bytes to the header, colour table and pixel data it hands out,
 * along with the messages shown when it refuses a file. Most cases start from a small valid
 * bitmap, change one thing, and parse it in memory; others go through a temporary or shared file
 * to cover the opening step. Expected messages are scripted before the call that raises them. The
 * later tests cover the helpers around the reader: pixel indices within a row, integer powers, the
 * info box and the size limit for matrices.
 */
#include "image/bmp_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "image/bmp_file.h"
#include "image/bmp_info.h"
#include "image/bmp_matrix_limit.h"
#include "bmp_test_bytes.h"
#include "support/test_support.h"

namespace {

int parse(const std::vector<std::uint8_t>& bytes, tbmp_file& bmp) {
  return parse_bmp(bytes.data(), bytes.size(), bmp);
}

// The stream is a temporary object, destroyed at the end of its statement, so the file is written
// and closed before the path is returned. A second call with the same name replaces the file.
std::string write_temp(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  const std::string path = temp_dir() + "/" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// what only labels the case in a failure report; message is the complete text the reader must
// show.
struct treject_case {
  const char* what;
  tbmp_fields fields;
  const char* message;
};

// Every case gets a fresh copy of a valid 2 x 2 one-bit bitmap, so its changes cannot leak into
// the next. The parameter is a plain function pointer, which rules out lambdas with captures.
tbmp_fields with(void (*change)(tbmp_fields&)) {
  tbmp_fields f = two_by_two_bw();
  change(f);
  return f;
}

}  // namespace

TEST(bmp_reader, rejects_each_bad_header_with_its_message) {
  // The base file has 54 header bytes, 8 table bytes and 8 pixel bytes, 70 in all, and many
  // messages follow from that. An offset of 63 leaves 70 - 63 = 7 pixel bytes. A width of 65536
  // one-bit pixels takes 8192 bytes a row, or 16384 for two rows. A width of 2147483646 takes
  // 268435456 bytes a row, and 40 such rows exceed a 32-bit size. The height INT32_MIN is reported
  // as 2147483648, a magnitude that no longer fits in 32 signed bits.
  const treject_case cases[] = {
      {"type", with([](tbmp_fields& f) { f.type[1] = 'A'; }), "Not a bitmap image"},
      {"rle8 on 1 bit", with([](tbmp_fields& f) { f.compression = 1; }),
       "RLE8 compression needs 8 bits per pixel, not 1"},
      {"rle4 on 8 bits", with([](tbmp_fields& f) { f.bit_count = 8; f.compression = 2; }),
       "RLE4 compression needs 4 bits per pixel, not 8"},
      {"bitfields on 1 bit", with([](tbmp_fields& f) { f.compression = 3; }),
       "Bit fields need 16 or 32 bits per pixel, not 1"},
      {"bitfields on 24 bits", with([](tbmp_fields& f) { f.bit_count = 24; f.compression = 3; }),
       "Bit fields need 16 or 32 bits per pixel, not 24"},
      {"jpeg", with([](tbmp_fields& f) { f.bit_count = 24; f.compression = 4; }),
       "JPEG-compressed bitmaps not accepted"},
      {"png", with([](tbmp_fields& f) { f.bit_count = 24; f.compression = 5; }),
       "PNG-compressed bitmaps not accepted"},
      {"compression 6", with([](tbmp_fields& f) { f.compression = 6; }),
       "Compression 6 not accepted (only none, RLE8, RLE4 or bit fields)"},
      {"os/2 2 header", with([](tbmp_fields& f) { f.header_size = 64; }),
       "Info header of 64 bytes not accepted (only 12, 40, 52, 56, 108 or 124 bytes)"},
      {"header size 0", with([](tbmp_fields& f) { f.header_size = 0; }),
       "Info header of 0 bytes not accepted (only 12, 40, 52, 56, 108 or 124 bytes)"},
      {"v5 header in a short file", with([](tbmp_fields& f) { f.header_size = 124; }),
       "Bitmap info header cut short: the file ends inside it"},
      {"top-down rle", with([](tbmp_fields& f) { f.bit_count = 8; f.compression = 1; f.height = -2; }),
       "Top-down bitmaps (negative height) cannot be RLE-compressed"},
      {"zero width", with([](tbmp_fields& f) { f.width = 0; }),
       "Bitmap width and height must be positive (width 0, height 2)"},
      {"negative width", with([](tbmp_fields& f) { f.width = -3; }),
       "Bitmap width and height must be positive (width -3, height 2)"},
      {"zero height", with([](tbmp_fields& f) { f.height = 0; }),
       "Bitmap width and height must be positive (width 2, height 0)"},
      {"wide", with([](tbmp_fields& f) { f.width = 65536; }),
       "Pixel data cut short: 16384 bytes declared, 8 in the file"},
      {"tall", with([](tbmp_fields& f) { f.height = 2147483647; }),
       "Bitmap 2 x 2147483647 too large (at most 2147483646 per side)"},
      {"rows beyond the size field", with([](tbmp_fields& f) { f.width = 2147483646; f.height = 40; }),
       "Bitmap too large for its image size field"},
      {"0 bits", with([](tbmp_fields& f) { f.bit_count = 0; }),
       "0 bits per pixel not accepted (only 1, 4, 8, 16, 24 or 32)"},
      {"2 bits", with([](tbmp_fields& f) { f.bit_count = 2; }),
       "2 bits per pixel not accepted (only 1, 4, 8, 16, 24 or 32)"},
      {"15 bits", with([](tbmp_fields& f) { f.bit_count = 15; }),
       "15 bits per pixel not accepted (only 1, 4, 8, 16, 24 or 32)"},
      {"int32 min height", with([](tbmp_fields& f) { f.height = INT32_MIN; }),
       "Bitmap 2 x 2147483648 too large (at most 2147483646 per side)"},
      {"3 of 2 colours", with([](tbmp_fields& f) { f.colours_used = 3; }),
       "Colours used (3) above the 2 that 1-bit pixels can index"},
      {"huge colour count", with([](tbmp_fields& f) { f.bit_count = 8; f.colours_used = 0xFFFFFFFF; }),
       "Colours used (4294967295) above the 256 that 8-bit pixels can index"},
      {"image size below the rows", with([](tbmp_fields& f) { f.image_size = 7; }),
       "Image size 7 too small for 2 rows of 4 bytes"},
      {"table cut short", with([](tbmp_fields& f) { f.table.resize(7); f.pixels.clear(); }),
       "Palette read error"},
      {"no table at all", with([](tbmp_fields& f) { f.bit_count = 8; f.pixels.clear(); }),
       "Palette read error"},
      {"pixels cut short", with([](tbmp_fields& f) { f.pixels.resize(5); }),
       "Pixel data cut short: 8 bytes declared, 5 in the file"},
      {"image size beyond the file", with([](tbmp_fields& f) { f.image_size = 100; }),
       "Pixel data cut short: 100 bytes declared, 8 in the file"},
      {"offset inside the table", with([](tbmp_fields& f) { f.pixel_offset = 58; }),
       "Pixel data offset 58 lies inside the headers and colour table, which end at byte 62"},
      {"offset inside the header", with([](tbmp_fields& f) { f.pixel_offset = 14; }),
       "Pixel data offset 14 lies inside the headers and colour table, which end at byte 62"},
      {"offset beyond the file", with([](tbmp_fields& f) { f.pixel_offset = 999999; }),
       "Pixel data offset 999999 lies beyond the end of the file (70 bytes)"},
      {"offset leaves too few pixel bytes", with([](tbmp_fields& f) { f.pixel_offset = 63; }),
       "Pixel data cut short: 8 bytes declared, 7 in the file"},
      {"16-bit masks overlapping", with([](tbmp_fields& f) {
         // With bit fields the table bytes hold three little-endian 32-bit masks for red, green
         // and blue; 00 F8 00 00 is 0xF800. Green 0x0FE0 reaches up to bit 11, which is also red's
         // lowest bit.
         f.bit_count = 16; f.compression = 3; f.table = {0x00, 0xF8, 0, 0, 0xE0, 0x0F, 0, 0, 0x1F, 0, 0, 0};
       }), "16-bit images with these masks are not supported (red 0x0000F800, green 0x00000FE0, blue 0x0000001F)"},
      {"16-bit mask with a gap", with([](tbmp_fields& f) {
         // 0xB800 has bits 15, 13, 12 and 11 set but not 14, so the red bits are not one unbroken
         // run.
         f.bit_count = 16; f.compression = 3; f.table = {0x00, 0xB8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
       }), "16-bit images with these masks are not supported (red 0x0000B800, green 0x000007E0, blue 0x0000001F)"},
      {"16-bit mask outside the pixel", with([](tbmp_fields& f) {
         // Red is unbroken and overlaps nothing, but it occupies bits 16 to 23, which a 16-bit
         // pixel does not have.
         f.bit_count = 16; f.compression = 3; f.table = {0x00, 0x00, 0xFF, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
       }), "16-bit images with these masks are not supported (red 0x00FF0000, green 0x000007E0, blue 0x0000001F)"},
      {"32-bit zero mask", with([](tbmp_fields& f) {
         // Red and green are usable here; a blue mask with no bits is enough to refuse the file.
         f.bit_count = 32; f.compression = 3; f.table = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0};
       }), "32-bit images with these masks are not supported (red 0x00FF0000, green 0x0000FF00, blue 0x00000000)"},
      {"masks cut short", with([](tbmp_fields& f) {
         // Only 4 of the 12 mask bytes are present. The pixels have to be cleared as well, because
         // their 8 bytes would otherwise be read as the two missing masks.
         f.bit_count = 16; f.compression = 3; f.table = {0, 0xF8, 0, 0}; f.pixels.clear();
       }), "Bit field masks cut short: the file ends inside them"},
  };
  for (const treject_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new script for each case, so the count of shown messages below starts from zero.
    tscripted_messages user;
    user->expect("Read BMP", c.message);
    tbmp_file bmp;
    EXPECT_EQ(parse(bmp_bytes(c.fields), bmp), 0);
    // A refused file must leave neither a table nor pixels behind, even when the fault is found
    // after the table was read.
    EXPECT_TRUE(bmp.colour_table.empty());
    EXPECT_TRUE(bmp.pixel_data.empty());
    // Exactly one message: the reader stops at the first fault instead of reporting those that
    // follow from it.
    ASSERT_EQ(user->shown().size(), 1u);
    // The mask 0xF0 keeps just the icon bits of the message box style.
    EXPECT_EQ(user->shown()[0].style & 0xF0u, 0x30u);  // style 4: exclamation
  }
}

TEST(bmp_reader, rejects_files_too_short_for_their_headers) {
  const std::vector<std::uint8_t> whole = bmp_bytes(two_by_two_bw());
  // The sizes sit on both sides of each boundary: 14 bytes end the file header, 54 the info
  // header, 62 the table and 70 the pixels. With 2 bytes the letters BM are there, but without the
  // full file header the file still does not count as a bitmap.
  const struct {
    std::size_t size;
    const char* message;
  } cases[] = {
      {0, "Not a bitmap image"},
      {2, "Not a bitmap image"},
      {13, "Not a bitmap image"},
      {14, "Bitmap info header cut short: the file ends inside it"},
      {53, "Bitmap info header cut short: the file ends inside it"},
      {54, "Palette read error"},
      {61, "Palette read error"},
      {62, "Pixel data cut short: 8 bytes declared, 0 in the file"},
      {69, "Pixel data cut short: 8 bytes declared, 7 in the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    tscripted_messages user;
    user->expect("Read BMP", c.message);
    tbmp_file bmp;
    // The pointer leads to the complete file and only the size is reduced. A reader that ignored
    // the size would find everything it needs and show no message.
    EXPECT_EQ(parse_bmp(whole.data(), c.size, bmp), 0);
  }
}

TEST(bmp_reader, failed_read_keeps_the_header_fields_it_got_to) {
  tscripted_messages user;
  user->expect("Read BMP", "Palette read error");
  tbmp_fields f = two_by_two_bw();
  f.width = 640;
  f.height = 480;
  f.bit_count = 8;
  // Without table and pixels the file ends right after the headers, so the failure comes at the
  // first table byte.
  f.table.clear();
  f.pixels.clear();
  tbmp_file bmp;
  EXPECT_EQ(parse(bmp_bytes(f), bmp), 0);
  EXPECT_EQ(bmp.header.width, 640);
  EXPECT_EQ(bmp.header.height, 480);
  // Both values are worked out by the reader before it turns to the table. 640 bytes a row is
  // already a multiple of 4, so 640 * 480 = 307200, and 8-bit pixels give 256 colours.
  EXPECT_EQ(bmp.header.image_size, 307200u);
  EXPECT_EQ(bmp.header.colours_used, 256u);
}

// A 60-byte file that claims 60000 x 60000 8-bit pixels (3.6 GB) is turned
// down from the bytes present, before any buffer for them exists; one that
// claims 100000 x 100000 already because its rows overflow the size field.
TEST(bmp_reader, huge_claim_in_a_tiny_file_allocates_nothing_big) {
  // Numbers are little-endian: 0x60, 0xEA is 0xEA60, or 60000. The parts add up to 14 + 40 + 4 + 2
  // = 60 bytes, and the pixel offset of 58 points at the last two.
  const std::vector<std::uint8_t> sixty = {
      'B', 'M', 60, 0, 0, 0, 0, 0, 0, 0, 58, 0, 0, 0,   // file header
      40, 0, 0, 0,                                       // header size
      0x60, 0xEA, 0, 0, 0x60, 0xEA, 0, 0,                // 60000 x 60000
      1, 0, 8, 0,                                        // planes, 8 bits
      0, 0, 0, 0, 0, 0, 0, 0,                            // no compression, size 0
      0, 0, 0, 0, 0, 0, 0, 0,                            // resolution
      1, 0, 0, 0, 0, 0, 0, 0,                            // one colour
      9, 9, 9, 0,                                        // the colour
      1, 2};                                             // two pixel bytes
  ASSERT_EQ(sixty.size(), 60u);
  const std::string path = write_temp(sixty, "claims_60000.bmp");
  std::vector<std::uint8_t> hundred_thousand = sixty;  // 100000 x 100000
  // Width starts at byte 18 and height at byte 22. 100000 is 0x0186A0, stored as A0 86 01; the
  // fourth byte is already 0. The commas join the three assignments into one loop body.
  for (std::size_t at : {18u, 22u}) hundred_thousand[at] = 0xA0, hundred_thousand[at + 1] = 0x86,
                                    hundred_thousand[at + 2] = 0x01;
  const std::string big_path = write_temp(hundred_thousand, "claims_100000.bmp");
  // In a child process with its address space capped at 512 MB.
  const auto read_capped = [&path, &big_path] {
    rlimit limit{};
    // 512 shifted left by 20 is 536870912 bytes. The limit cannot be raised again by an ordinary
    // process, so it must be set only in the child, never in the test program itself.
    limit.rlim_cur = limit.rlim_max = rlim_t{512} << 20;
    setrlimit(RLIMIT_AS, &limit);
    // The child has no scripted user, so this answerer replies OK to every message and records the
    // texts for the check below.
    ttest_answerer quiet;
    quiet.answer_all(IDOK);
    set_message_answerer(&quiet);
    tbmp_file bmp;
    const int result = read_bmp_file(path.c_str(), bmp);
    const int big_result = read_bmp_file(big_path.c_str(), bmp);
    const bool told =
        quiet.shown().size() == 2 &&
        quiet.shown()[0].text == "Pixel data cut short: 3600000000 bytes declared, 2 in the file" &&
        quiet.shown()[1].text == "Bitmap too large for its image size field";
    // Failures recorded in the child would not reach the parent, so the exit code carries the
    // verdict. _Exit leaves at once, without running destructors or exit handlers.
    std::_Exit(result == 0 && big_result == 0 && told ? 0 : 1);
  };
  // EXPECT_EXIT runs the call in a separate process. An allocation beyond the limit would end it
  // in some way other than exit code 0 and fail the test.
  EXPECT_EXIT(read_capped(),
      ::testing::ExitedWithCode(0), "");
}

TEST(bmp_reader, colour_count_and_image_size_follow_the_header) {
  tscripted_messages user;
  {
    // 256 x 256 8-bit, colours used 0: a full 1024-byte table, image size 65536.
    tbmp_fields f;
    f.width = 256;
    f.height = 256;
    f.bit_count = 8;
    f.table.assign(1024, 0);
    f.pixels.assign(65536, 3);
    tbmp_file bmp;
    ASSERT_EQ(parse(bmp_bytes(f), bmp), 1);
    EXPECT_EQ(bmp.colour_table.size(), 256u);
    EXPECT_EQ(bmp.header.colours_used, 256u);
    EXPECT_EQ(bmp.header.image_size, 65536u);
    EXPECT_EQ(bmp.pixel_data.size(), 65536u);
  }
  {
    // Colours used 20 on 8 bits: 80 table bytes, the pixels start right after.
    tbmp_fields f;
    f.width = 3;
    f.height = 2;
    f.bit_count = 8;
    f.colours_used = 20;
    // Each entry carries its own number as blue, so the check of entry 19 shows that the last one
    // was read from the right place.
    for (int i = 0; i < 20; ++i) f.table.insert(f.table.end(), {std::uint8_t(i), 0, 0, 0});
    // Three pixels and one padding byte a row, two rows: the 8 bytes expected as image size. They
    // match only if reading starts right after 20 entries, not after 256.
    f.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    tbmp_file bmp;
    ASSERT_EQ(parse(bmp_bytes(f), bmp), 1);
    EXPECT_EQ(bmp.colour_table.size(), 20u);
    EXPECT_EQ(bmp.colour_table[19].blue, 19);
    EXPECT_EQ(bmp.header.image_size, 8u);  // width 3 -> 4 bytes a row
    EXPECT_EQ(bmp.pixel_data, f.pixels);
  }
  {
    // 4 bits, colours used 0: 16 entries; a larger image size than the rows
    // need is kept whole when the file holds it.
    tbmp_fields f;
    f.width = 5;
    f.height = 1;
    f.bit_count = 4;
    // Five 4-bit pixels need 20 bits, padded to 4 bytes, so 8 of the 12 declared bytes are
    // surplus.
    f.image_size = 12;
    f.table.assign(64, 7);
    f.pixels.assign(12, 0x21);
    f.pixels.push_back(0xEE);  // bytes after the image are not part of it
    tbmp_file bmp;
    ASSERT_EQ(parse(bmp_bytes(f), bmp), 1);
    EXPECT_EQ(bmp.colour_table.size(), 16u);
    EXPECT_EQ(bmp.pixel_data.size(), 12u);
  }
  // None of the three files may cause a message; an unusual colour count or image size is not a
  // fault in itself.
  EXPECT_TRUE(user->shown().empty());
}

TEST(bmp_reader, pixel_indices_come_top_row_first_high_bits_leftmost) {
  tscripted_messages user;
  tbmp_file bmp;
  ASSERT_EQ(parse(bmp_bytes(two_by_two_bw()), bmp), 1);
  // Row 0 is the top row, although the file stores it last. The picture has white-index pixels on
  // one diagonal only, so a flipped row order would swap the results of both rows.
  EXPECT_EQ(bmp_index_in_row(bmp_row_from_top(bmp, 0), 1, 0), 1u);
  EXPECT_EQ(bmp_index_in_row(bmp_row_from_top(bmp, 0), 1, 1), 0u);
  EXPECT_EQ(bmp_index_in_row(bmp_row_from_top(bmp, 1), 1, 0), 0u);
  EXPECT_EQ(bmp_index_in_row(bmp_row_from_top(bmp, 1), 1, 1), 1u);
  // Two pixels share a byte, the left one in the high half: 0xAB gives A and then B, and pixel 2
  // starts the next byte.
  const std::uint8_t nibbles[] = {0xAB, 0xC0};
  EXPECT_EQ(bmp_index_in_row(nibbles, 4, 0), 0xAu);
  EXPECT_EQ(bmp_index_in_row(nibbles, 4, 1), 0xBu);
  EXPECT_EQ(bmp_index_in_row(nibbles, 4, 2), 0xCu);
  // Pixel 7 is the lowest bit of the first byte and pixel 8 the highest bit of the second, so this
  // covers the step from one byte to the next.
  const std::uint8_t bits[] = {0x01, 0x80};
  EXPECT_EQ(bmp_index_in_row(bits, 1, 7), 1u);
  EXPECT_EQ(bmp_index_in_row(bits, 1, 8), 1u);
  EXPECT_EQ(bmp_index_in_row(bits, 1, 6), 0u);
}

TEST(bmp_reader, reads_every_shared_test_image) {
  const struct {
    const char* file;
    int width, height, bits;
    unsigned colours;
  } images[] = {
      {"chelsea_256_gray8.bmp", 256, 256, 8, 256},   {"camera_512_gray8.bmp", 512, 512, 8, 256},
      {"astronaut_512_color8.bmp", 512, 512, 8, 256}, {"logo_256_color4.bmp", 256, 256, 4, 16},
      {"horse_512_bw1.bmp", 512, 512, 1, 2},          {"coffee_320x240_color8.bmp", 320, 240, 8, 256},
      {"gradient_8x8_gray8.bmp", 8, 8, 8, 256},       {"spot_16x16_gray8.bmp", 16, 16, 8, 256},
      {"flat_64x64_gray8.bmp", 64, 64, 8, 256},       {"odd_13x7_gray8.bmp", 13, 7, 8, 256},
      {"odd_13x7_color4.bmp", 13, 7, 4, 16},          {"odd_13x7_bw1.bmp", 13, 7, 1, 2},
  };
  for (const auto& image : images) {
    SCOPED_TRACE(image.file);
    tscripted_messages user;
    tbmp_file bmp;
    ASSERT_EQ(read_bmp_file(testdata_path(image.file).c_str(), bmp), 1);
    EXPECT_EQ(bmp.header.width, image.width);
    EXPECT_EQ(bmp.header.height, image.height);
    EXPECT_EQ(bmp.header.bit_count, image.bits);
    EXPECT_EQ(bmp.colour_table.size(), image.colours);
    // Integer division rounds each row up to whole 32-bit words. For odd_13x7_color4 that is (52 +
    // 31) / 32 = 2 words, or 8 bytes, and 56 bytes for 7 rows; the one-bit version needs 4 bytes a
    // row and 28 in all.
    const std::uint64_t row = ((image.bits * image.width + 31) / 32) * 4;
    EXPECT_EQ(bmp.pixel_data.size(), row * image.height);
  }
}

TEST(bmp_reader, file_reading_reports_like_parsing) {
  std::vector<std::uint8_t> bytes = bmp_bytes(two_by_two_bw());
  {
    tscripted_messages user;
    tbmp_file bmp;
    ASSERT_EQ(read_bmp_file(write_temp(bytes, "ok.bmp").c_str(), bmp), 1);
    EXPECT_EQ(bmp.pixel_data, two_by_two_bw().pixels);
  }
  {
    // Cutting the 70-byte file to 66 leaves 4 of its 8 pixel bytes, while headers and table stay
    // complete.
    bytes.resize(66);
    tscripted_messages user;
    user->expect("Read BMP", "Pixel data cut short: 8 bytes declared, 4 in the file");
    tbmp_file bmp;
    EXPECT_EQ(read_bmp_file(write_temp(bytes, "short.bmp").c_str(), bmp), 0);
  }
  {
    tscripted_messages user;
    // A file that cannot be opened is reported under its own title, unlike the empty file below,
    // which opens and then fails as a bitmap.
    user->expect("Open File");
    tbmp_file bmp;
    EXPECT_EQ(read_bmp_file((temp_dir() + "/missing.bmp").c_str(), bmp), 0);
  }
  {
    tscripted_messages user;
    user->expect("Read BMP", "Not a bitmap image");
    tbmp_file bmp;
    EXPECT_EQ(read_bmp_file(write_temp({}, "empty.bmp").c_str(), bmp), 0);
  }
}

TEST(bmp_reader, power_n_multiplies_and_is_one_for_no_exponent) {
  EXPECT_EQ(power_n(2, 8), 256);
  EXPECT_EQ(power_n(2, 1), 2);
  EXPECT_EQ(power_n(2, 0), 1);
  // A negative exponent gives 1 like 0 does, not a fraction.
  EXPECT_EQ(power_n(5, -1), 1);
  EXPECT_EQ(power_n(3, 4), 81);
}

TEST(bmp_reader, bitmap_info_shows_four_lines) {
  tscripted_messages user;
  user->expect("Bitmap Info", "File: c:\\pics\\a.bmp\r\nWidth: 640\r\nHeight: 480\r\nImage Size: 307200");
  EXPECT_EQ(show_bmp_info("c:\\pics\\a.bmp", 640, 480, 307200), 1);
  // Once more the mask isolates the icon bits of the style.
  EXPECT_EQ(user->shown()[0].style & 0xF0u, 0x40u);  // style 2: information
}

// The fifth line says how the file held a picture that is not a plain BMP;
// a plain one keeps the four lines.
TEST(bmp_reader, bitmap_info_says_how_the_file_held_its_pixels) {
  // Plain means a 40-byte header, no compression, bottom row first and 1 or 8 bits here; those
  // cases expect an empty line. Any departure brings the whole line, with header size and bit
  // count, followed by the compression and then "top-down" where they apply. For PNG the header
  // size is left out.
  const struct {
    tpicture_format format;
    std::uint32_t header_size, compression;
    unsigned bit_count;
    bool top_down;
    const char* line;
  } cases[] = {
      {tpicture_format::bmp, 40, 0, 8, false, ""},
      {tpicture_format::bmp, 40, 0, 1, false, ""},
      {tpicture_format::bmp, 40, 0, 24, false, "Stored: BMP, 40-byte header, 24 bits per pixel"},
      {tpicture_format::bmp, 124, 3, 32, false, "Stored: BMP, 124-byte header, 32 bits per pixel, bit fields"},
      {tpicture_format::bmp, 40, 1, 8, false, "Stored: BMP, 40-byte header, 8 bits per pixel, RLE8"},
      {tpicture_format::bmp, 108, 2, 4, true, "Stored: BMP, 108-byte header, 4 bits per pixel, RLE4, top-down"},
      {tpicture_format::bmp, 40, 0, 8, true, "Stored: BMP, 40-byte header, 8 bits per pixel, top-down"},
      {tpicture_format::bmp, 12, 0, 8, false, "Stored: BMP, 12-byte OS/2 header, 8 bits per pixel"},
      {tpicture_format::png, 0, 0, 48, false, "Stored: PNG, 48 bits per pixel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    tbmp_stored stored;
    stored.format = c.format;
    stored.header_size = c.header_size;
    stored.compression = c.compression;
    stored.bit_count = c.bit_count;
    stored.top_down = c.top_down;
    EXPECT_EQ(picture_stored_line(stored), c.line);
  }

  tscripted_messages user;
  tbmp_file bmp;
  bmp.header.width = 3;
  bmp.header.height = 2;
  bmp.header.bit_count = 32;
  bmp.header.image_size = 24;
  bmp.stored.format = tpicture_format::png;
  // The header says 32 bits and the stored record 24. The expected line names 24, so it describes
  // the file and not the pixels in memory, which take 3 * 4 * 2 = 24 bytes.
  bmp.stored.bit_count = 24;
  user->expect("Bitmap Info", "File: a.png\r\nWidth: 3\r\nHeight: 2\r\nImage Size: 24\r\nStored: PNG, 24 bits per pixel");
  EXPECT_EQ(show_picture_info("a.png", bmp), 1);
  // Resetting the record removes the PNG mark. With a 40-byte header and 8 bits the picture then
  // counts as plain and the fifth line goes away, although the header itself is unchanged.
  bmp.stored = tbmp_stored{};
  bmp.stored.header_size = 40;
  bmp.stored.bit_count = 8;
  user->expect("Bitmap Info", "File: a.bmp\r\nWidth: 3\r\nHeight: 2\r\nImage Size: 24");
  EXPECT_EQ(show_picture_info("a.bmp", bmp), 1);
  EXPECT_EQ(user->shown().size(), 2u);
}

TEST(bmp_reader, matrix_limit_check) {
  tscripted_messages user;
  // The limit itself is still accepted, for both sides at once.
  EXPECT_EQ(check_bmp_fits_matrix(16249, 16249), 1);
  EXPECT_EQ(check_bmp_fits_matrix(1, 1), 1);
  // The two messages are scripted in the order of the calls below. Each side exceeds the limit by
  // one in turn while the other is small, so a check of the total number of pixels would not be
  // enough.
  user->expect("Read BMP", "Image 16250 x 4 does not fit a float matrix (at most 16249 x 16249)");
  user->expect("Read BMP", "Image 4 x 16250 does not fit a float matrix (at most 16249 x 16249)");
  EXPECT_EQ(check_bmp_fits_matrix(16250, 4), 0);
  EXPECT_EQ(check_bmp_fits_matrix(4, 16250), 0);
}
