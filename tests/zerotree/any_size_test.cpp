// Any picture size: the mirror extension, compression and zerotree coding of
// sides that are not powers of two (and pictures that are not square), the
// size trailer of their files, and power-of-two squares unchanged byte for byte.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "image/bmp_writer.h"
#include "image/mirror_extension.h"
#include "image/timage.h"
#include "support/test_support.h"
#include "wavelet/compression_pipeline.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelets.h"
#include "zerotree/koz_trailer.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"
#include "zerotree_fixtures.h"

namespace {

// Peak signal-to-noise ratio in dB for 8-bit levels: an error of 1 in every pixel gives about
// 48.1, an error of 2 about 42.1, so the bound of 45 used below allows a mean squared error of
// about 2.06. Equal pictures would divide by zero and get 99 instead, which passes that bound. The
// loops follow the size of a, so b must be at least as large.
double psnr(const timage& a, const timage& b) {
  double squares = 0;
  for (int i = 1; i <= a.rows; ++i)
    for (int j = 1; j <= a.cols; ++j) {
      const double d = double(a.pixels[i][j]) - b.pixels[i][j];
      squares += d * d;
    }
  if (squares == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 * a.rows * a.cols / squares);
}

// A picture of the given size sampled (nearest neighbour) from a shared one.
void sampled(const std::string& name, int rows, int cols, timage& out) {
  const timage& from = cached_test_image(name);
  ASSERT_EQ(out.allocate_image_struct(rows, cols), 1);
  // Integer division rounds down, which keeps the source index within 1 to from.rows. Taking 300
  // rows from 256, row 300 reads 1 + 299 * 256 / 300 = 256; at equal sizes the picture is copied
  // unchanged.
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j)
      out.pixels[i][j] = from.pixels[1 + (i - 1) * from.rows / rows][1 + (j - 1) * from.cols / cols];
}

std::uint64_t fnv1a(const tbytes& bytes) {
  // 64-bit FNV-1a: each byte is xored in before the multiplication, which wraps modulo 2^64. The
  // fingerprints in the last test hold only for this order.
  std::uint64_t h = 0xcbf29ce484222325u;
  for (std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3u;
  return h;
}

struct tdecoded {
  int result = 0;
  timage image;
  std::vector<std::pair<int, int>> shown_sizes;
};

void decode(const std::string& path, int progressive, tdecoded& out) {
  tzerotree_decoder_state state;
  out.result = zerotree_decode_file(path.c_str(), progressive, out.image, state,
                                    [&](const timage& image, int, int) {
                                      // Notes the size at the moment of each display, so a pass
                                      // shown before cropping would be caught even if the final
                                      // image had the right size.
                                      out.shown_sizes.push_back({image.rows, image.cols});
                                    });
}

}  // namespace

TEST(mirror_extension, folds_at_the_edges_as_often_as_needed) {
  tscripted_messages user;
  timage source;
  ASSERT_EQ(source.allocate_image_struct(2, 3), 1);
  const int values[2][3] = {{1, 2, 3}, {4, 5, 6}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) source.pixels[i][j] = static_cast<unsigned char>(values[i - 1][j - 1]);
  timage extended;
  ASSERT_EQ(mirror_extend(source, 5, 8, extended), 1);
  // The edge pixel is repeated at each fold, so the pattern has a period of twice the side:
  // columns 1 to 8 read source columns 1 2 3 3 2 1 1 2, and rows 1 to 5 read source rows 1 2 2 1
  // 1.
  const int want[5][8] = {{1, 2, 3, 3, 2, 1, 1, 2}, {4, 5, 6, 6, 5, 4, 4, 5}, {4, 5, 6, 6, 5, 4, 4, 5},
                          {1, 2, 3, 3, 2, 1, 1, 2}, {1, 2, 3, 3, 2, 1, 1, 2}};
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(extended.pixels[i][j], want[i - 1][j - 1]) << i << "," << j;
  EXPECT_EQ(enclosing_power_of_two(1), 1);
  EXPECT_EQ(enclosing_power_of_two(320), 512);
  EXPECT_EQ(enclosing_power_of_two(512), 512);
  EXPECT_EQ(enclosing_power_of_two(637), 1024);
  // An extension past the float matrix is refused with both sizes.
  timage wide;
  // With false the sides are extended separately: 1 row stays 1, while 9000 columns go up to
  // 16384, past the limit of 16249. One row is enough to reach the refusal without a large
  // picture.
  ASSERT_EQ(wide.allocate_image_struct(1, 9000), 1);
  user->expect("Compress", "The image of 1 rows and 9000 columns would be extended to 1 x 16384, which does not "
                           "fit a float matrix (at most 16249 x 16249).");
  EXPECT_EQ(extend_to_power_of_two(wide, false, "Compress", extended), 0);
}

// All planes, no decimation, decoded and cropped; and the compression at
// 100 %: both within 45 dB of the picture, at its own size, for each wavelet.
TEST(any_size, round_trips_of_sides_that_are_not_powers_of_two) {
  const struct {
    const char* picture;
    int rows, cols;
    // The smallest power of two that holds the longer side: 637 columns need 1024, although 427
    // rows would fit in 512.
    int side;  // of the coded square
  } sizes[] = {{"coffee_320x240_color8.bmp", 240, 320, 512},
               {"astronaut_512_color8.bmp", 427, 637, 1024},
               {"odd_13x7_gray8.bmp", 7, 13, 16},
               {"chelsea_256_gray8.bmp", 300, 300, 512}};
  for (const auto& size : sizes) {
    timage source;
    sampled(size.picture, size.rows, size.cols, source);
    for (short type : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.cols) + " wavelet " +
                   std::to_string(type));
      tscripted_messages user;
      // Any message box that comes up is answered OK, so the test does not depend on which ones
      // appear.
      user->answer_all(IDOK);
      const std::string path = temp_dir() + "/any.koz";
      tzerotree_encoder_settings settings;
      settings.wavelet_type = type;
      timage map_picture;
      tzerotree_encoder_state state;
      ASSERT_EQ(zerotree_encoding(source, settings, path.c_str(), map_picture, state), 1);
      EXPECT_EQ(map_picture.rows, size.side);
      const tbytes bytes = read_bytes(path);
      // The header takes 18 bytes and the trailer 12, so a larger file has something coded between
      // them. The check also keeps the pointer to the last 12 bytes inside the buffer.
      ASSERT_GT(bytes.size(), 18u + 12u);
      tkoz_trailer trailer;
      ASSERT_TRUE(parse_koz_trailer(bytes.data() + bytes.size() - 12, 12, size.side, trailer));
      EXPECT_EQ(trailer.rows, size.rows);
      EXPECT_EQ(trailer.cols, size.cols);

      tdecoded decoded;
      decode(path, 1, decoded);
      ASSERT_EQ(decoded.result, 1);
      // Both dimensions must match before psnr runs, because it reads the decoded image with the
      // source's bounds.
      ASSERT_EQ(decoded.image.rows, size.rows);
      ASSERT_EQ(decoded.image.cols, size.cols);
      EXPECT_GE(psnr(source, decoded.image), 45.0);
      // Every pass shown is already cropped.
      ASSERT_FALSE(decoded.shown_sizes.empty());
      for (const auto& shown : decoded.shown_sizes) EXPECT_EQ(shown, std::make_pair(size.rows, size.cols));

      const auto wavelet = make_wavelet(type);
      timage compressed;
      ASSERT_EQ(wavelet_compression(source, *wavelet, 100.0f, compressed), 1);
      ASSERT_EQ(compressed.rows, size.rows);
      ASSERT_EQ(compressed.cols, size.cols);
      EXPECT_GE(psnr(source, compressed), 45.0);
    }
  }
}

// A decoder that stops after the plane total never sees the trailer: without
// it the same file decodes to the whole extended square, whose top-left part
// is the cropped picture.
TEST(any_size, without_its_trailer_a_file_decodes_the_extended_square) {
  tscripted_messages user;
  user->answer_all(IDOK);
  const timage& source = cached_test_image("odd_13x7_color4.bmp");
  const std::string path = temp_dir() + "/odd.koz";
  timage map_picture;
  tzerotree_encoder_state state;
  ASSERT_EQ(zerotree_encoding(source, {}, path.c_str(), map_picture, state), 1);
  tbytes bytes = read_bytes(path);
  tdecoded cropped;
  decode(path, 0, cropped);
  ASSERT_EQ(cropped.image.rows, 7);

  const std::string bare = temp_dir() + "/bare.koz";
  // Only the 12 trailer bytes go: a 4-byte tag and two 4-byte sizes. Header and symbols stay as
  // they were, so the decoder knows no size but the coded side of 16.
  write_bytes(bare, tbytes(bytes.begin(), bytes.end() - 12));
  tdecoded square;
  decode(bare, 0, square);
  ASSERT_EQ(square.result, 1);
  ASSERT_EQ(square.image.rows, 16);
  ASSERT_EQ(square.image.cols, 16);
  // Only the 7 x 13 corner is compared; the rest of the square holds the mirrored extension, which
  // the cropped picture does not have.
  for (int i = 1; i <= 7; ++i)
    for (int j = 1; j <= 13; ++j) EXPECT_EQ(square.image.pixels[i][j], cropped.image.pixels[i][j]);

  // Bytes after the symbols that are not exactly a trailer for this square
  // change nothing either: one byte too many, another side, a bad tag.
  tbytes longer = bytes;
  longer.push_back(0);
  tbytes other_side = bytes;
  // The row count follows the 4-byte tag, so its lowest byte lies 8 from the end; 40 replaces the
  // 7 there and the higher bytes stay zero.
  other_side[other_side.size() - 8] = 40;  // 40 rows: more than the side 16
  tbytes bad_tag = bytes;
  bad_tag[bad_tag.size() - 12] = 'X';
  for (const tbytes* variant : {&longer, &other_side, &bad_tag}) {
    write_bytes(bare, *variant);
    tdecoded whole;
    decode(bare, 1, whole);
    // An unusable trailer is no error: decoding still succeeds, and only the cropping is left out.
    ASSERT_EQ(whole.result, 1);
    EXPECT_EQ(whole.image.rows, 16);
    EXPECT_EQ(whole.image.cols, 16);
  }
}

TEST(koz_trailer, accepts_only_a_size_its_square_encloses) {
  const auto bytes_of = [](std::int32_t rows, std::int32_t cols) {
    tbytes out = {'K', 'O', 'Z', 's'};
    // Each value is written lowest byte first, so 320 becomes 40 01 00 00 in hex. The cast to
    // unsigned before the shift gives negative values a defined pattern: -3 becomes FD FF FF FF.
    for (std::int32_t v : {rows, cols})
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
    return out;
  };
  // A size is accepted when both sides are at least 1, the square is the smallest power of two
  // that holds the longer one, and the picture does not fill that square. So 240 x 320 fits 512
  // but neither 1024, which is larger than needed, nor 256, which is too small; 16 x 3 passes
  // because only one side reaches 16, and 512 x 512 is refused because nothing would be cropped.
  const struct {
    std::int32_t rows, cols;
    int side;
    bool accepted;
  } cases[] = {{240, 320, 512, true}, {7, 13, 16, true},     {1, 9, 16, true},     {16, 3, 16, true},
               {240, 320, 1024, false}, {240, 320, 256, false}, {512, 512, 512, false}, {0, 5, 8, false},
               {-3, 5, 8, false},       {5, 9, 8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols) + " in " + std::to_string(c.side));
    const tbytes b = bytes_of(c.rows, c.cols);
    tkoz_trailer trailer;
    EXPECT_EQ(parse_koz_trailer(b.data(), b.size(), c.side, trailer), c.accepted);
  }
  const tbytes b = bytes_of(7, 13);
  tkoz_trailer trailer;
  // The size is valid for 16, so the refusal comes from the length alone, one byte short of 12.
  EXPECT_FALSE(parse_koz_trailer(b.data(), 11, 16, trailer));
}

// The files and pictures of power-of-two squares are those the coder and the
// pipeline gave before any size was taken (fingerprints of those bytes).
TEST(any_size, power_of_two_squares_are_unchanged_byte_for_byte) {
  const struct {
    const char* picture;
    short type;
    std::size_t koz_bytes;
    std::uint64_t koz_fnv;
  } encoded[] = {
      {"chelsea_256_gray8.bmp", 0, 66511, 0xeb190473063bfa3cu}, {"chelsea_256_gray8.bmp", 1, 62855, 0x857e205a6537d7b8u},
      {"chelsea_256_gray8.bmp", 2, 61935, 0x7d6d2ef33316076fu}, {"logo_256_color4.bmp", 0, 39923, 0x3947e191745acadcu},
      {"logo_256_color4.bmp", 1, 47300, 0xda6ea5fb136efe51u},   {"logo_256_color4.bmp", 2, 49759, 0x7516981468b801b1u},
  };
  tscripted_messages user;
  user->answer_all(IDOK);
  for (const auto& e : encoded) {
    SCOPED_TRACE(std::string(e.picture) + " wavelet " + std::to_string(e.type));
    const std::string path = temp_dir() + "/square.koz";
    // Apart from the wavelet the defaults apply, so the fingerprints depend on them too: a changed
    // default alters the files even when the coder is untouched.
    tzerotree_encoder_settings settings;
    settings.wavelet_type = e.type;
    timage map_picture;
    tzerotree_encoder_state state;
    ASSERT_EQ(zerotree_encoding(cached_test_image(e.picture), settings, path.c_str(), map_picture, state), 1);
    const tbytes bytes = read_bytes(path);
    EXPECT_EQ(bytes.size(), e.koz_bytes);
    EXPECT_EQ(fnv1a(bytes), e.koz_fnv);
  }
  // Indexed by wavelet type, so the order must stay 0, 1, 2.
  const std::uint64_t compressed_fnv[] = {0xf80d08ad5b97eb5bu, 0x7dbba0cc4230d7bfu, 0xe83b62670c570d16u};
  for (short type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    const auto wavelet = make_wavelet(type);
    timage result;
    ASSERT_EQ(wavelet_compression(cached_test_image("chelsea_256_gray8.bmp"), *wavelet, 10.0f, result), 1);
    const tbytes bytes = encode_gray_bmp(result);
    // The same for each wavelet: 65536 pixels of one byte, 54 bytes of BMP headers and a 256-entry
    // palette of 1024 bytes.
    EXPECT_EQ(bytes.size(), 66614u);
    EXPECT_EQ(fnv1a(bytes), compressed_fnv[type]);
  }
}
