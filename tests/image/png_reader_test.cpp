// The PNG reader's refusals: not a PNG, damage libpng finds, and sizes the
// file cannot justify, refused before anything is allocated for them.

#include "image/png_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/picture_reader.h"
#include "support/test_support.h"

namespace {

using tbytes = std::vector<std::uint8_t>;

// Computes the CRC-32 that PNG chunks carry, one bit at a time: the register starts as all ones,
// takes each byte at its low end and is inverted on return. claiming() needs it so that a changed
// header still passes the checksum test.
std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes the most significant byte first, the order PNG uses: 16 becomes 0, 0, 0, 16.
void put_be(std::uint8_t* out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

// A 16 x 8 gray PNG made by convert.
tbytes small_png() {
  const std::string path = temp_dir() + "/small.png";
  const std::string command =
      "convert -size 16x8 gradient: -colorspace gray -define png:color-type=0 '" + path + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  return tbytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same file claiming another size, its header checksum made good again.
tbytes claiming(tbytes png, std::uint32_t width, std::uint32_t height) {
  // A PNG starts with 8 signature bytes, then the header chunk's length at 8, its type at 12, the
  // width at 16, the height at 20 and the checksum at 29. The checksum covers the type and 13 data
  // bytes, hence 17 bytes from offset 12, and has to be computed after both sizes are written.
  put_be(png.data() + 16, width);
  put_be(png.data() + 20, height);
  put_be(png.data() + 29, crc32_of(png.data() + 12, 17));
  return png;
}


}  // namespace

TEST(png_reader, reads_the_small_file_as_a_gray_ramp_palette_picture) {
  tscripted_messages user;
  const tbytes png = small_png();
  tbmp_file bmp;
  ASSERT_EQ(parse_png(png.data(), png.size(), bmp), 1);
  EXPECT_EQ(bmp.header.width, 16);
  EXPECT_EQ(bmp.header.height, 8);
  EXPECT_EQ(bmp.header.bit_count, 8);
  EXPECT_EQ(bmp.colour_table.size(), 256u);
  EXPECT_EQ(bmp.stored.format, tpicture_format::png);
  // The gradient runs from white at the top to black at the bottom.
  EXPECT_EQ(bmp_colour_at(bmp, 0, 0).red, 255);
  // The row comes before the column here: (7, 15) is the last pixel of 8 rows by 16 columns.
  EXPECT_EQ(bmp_colour_at(bmp, 7, 15).red, 0);
}

TEST(png_reader, refusals_name_what_is_wrong) {
  const tbytes png = small_png();
  // The fixed offsets below depend on this length: the copies are changed at bytes 20 to 32, and
  // one loses its last 20 bytes.
  ASSERT_GT(png.size(), 60u);
  tbytes bad_crc = png;
  bad_crc[20] ^= 1;  // height changed, checksum not
  tbytes cut = png;
  cut.resize(cut.size() - 20);  // inside the image data or its end
  // The sizes are picked so that each reaches its own refusal. 2000000 x 1 has few pixels but a
  // side too long, 10000 x 10000 is 100000000 pixels and over the limit, and 8000 x 8000 is
  // 64000000, under it, so only the file's length can rule it out.
  const struct {
    const char* what;
    tbytes bytes;
    std::string message;
    // True where the rest of the message is libpng's own wording, so only the start is compared.
    bool prefix;
  } cases[] = {
      {"empty", {}, "Not a PNG image", false},
      {"a BMP", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "Not a PNG image", false},
      {"signature only", tbytes(png.begin(), png.begin() + 8), "PNG image damaged: ", true},
      {"header checksum", bad_crc, "PNG image damaged: ", true},
      {"cut short", cut, "PNG image damaged: ", true},
      {"side above libpng's limit", claiming(png, 2000000, 1), "PNG image damaged: ", true},
      {"too many pixels", claiming(png, 10000, 10000),
       "PNG image 10000 x 10000 too large (at most 67108864 pixels)", false},
      {"more than the file can pack", claiming(png, 8000, 8000),
       "PNG image 8000 x 8000 cannot be packed into a file of " + std::to_string(png.size()) + " bytes", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tscripted_messages user;
    user->expect("Read PNG");
    tbmp_file bmp;
    EXPECT_EQ(parse_png(c.bytes.data(), c.bytes.size(), bmp), 0);
    EXPECT_TRUE(bmp.pixel_data.empty());
    ASSERT_EQ(user->shown().size(), 1u);
    if (c.prefix) {
      // rfind from position 0 can match only at the very start, which makes this a starts-with
      // test.
      EXPECT_EQ(user->shown()[0].text.rfind(c.message, 0), 0u) << user->shown()[0].text;
      EXPECT_GT(user->shown()[0].text.size(), c.message.size());
    } else {
      EXPECT_EQ(user->shown()[0].text, c.message);
    }
  }
}

TEST(png_reader, picture_reader_tells_png_from_bmp_by_the_bytes) {
  const tbytes png = small_png();
  const std::string named_bmp = temp_dir() + "/really_a_png.bmp";
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before it is read back.
  std::ofstream(named_bmp, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  {
    tscripted_messages user;
    tbmp_file bmp;
    ASSERT_EQ(read_picture_file(named_bmp.c_str(), bmp), 1);
    EXPECT_EQ(bmp.stored.format, tpicture_format::png);
  }
  {
    const std::string other = temp_dir() + "/text.png";
    std::ofstream(other) << "hello";
    tscripted_messages user;
    user->expect("Read BMP", "Not a bitmap image");
    tbmp_file bmp;
    EXPECT_EQ(read_picture_file(other.c_str(), bmp), 0);
  }
}
