/*
 * Checks the wavelet pipelines from single pixel rules up to whole pictures. Small images with
 * transforms worked out by hand fix exact pixels and box texts, while seeded noise is compared
 * with the same steps run directly on a twavelet_2d_array. The compression path transforms, drops
 * coefficients, inverts and reports in three boxes. The map path stops before the inverse, paints
 * the sign of each coefficient and shows no report. A tscripted_messages object has to be alive
 * before a pipeline is called, because it answers the boxes and turns an unscripted one into a
 * failure. The last tests cover the settings, odd sizes and failed allocations.
 */
#include "wavelet/compression_pipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "image/matrix2d.h"
#include "image/timage.h"
#include "support/test_support.h"
#include "wavelet/twavelet_2d_array.h"
#include "wavelet/twavelets.h"
#include "wavelet/wavelet_settings.h"

namespace {

// rows x cols image from row-major values, top row first.
void fill(timage& image, int rows, int cols, const std::vector<int>& values) {
  // A fatal assertion needs a void function. On failure it leaves only fill, before a pixel of an
  // unallocated image is written.
  ASSERT_TRUE(image.allocate_image_struct(rows, cols));
  // Pixels count from 1 and values from 0: in a 2 x 2 image, pixel (2, 1) takes values[(2 - 1) * 2
  // + 0], which is values[2].
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j)
      image.pixels[i][j] = static_cast<unsigned char>(values[(i - 1) * cols + (j - 1)]);
}

// The raw output of mt19937 is fixed by the C++ standard, so a seed gives the same picture with
// every library. A standard distribution would not promise that.
void fill_noise(timage& image, int side, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<int> values(side * side);
  for (int& v : values) v = static_cast<int>(generator() % 256);
  fill(image, side, side, values);
}

// Lists the pixels in the order fill takes them, so a result can be compared directly with the
// list a picture was made from.
std::vector<int> pixels_of(const timage& image) {
  std::vector<int> out;
  for (int i = 1; i <= image.rows; ++i)
    for (int j = 1; j <= image.cols; ++j) out.push_back(image.pixels[i][j]);
  return out;
}

const char* const zero_times =
    "Wavelet Transform Time:   0\r\nDecimation Time:   0\r\nTotal Compression Time:   0\r\n"
    "Inverse Transform Time:   0\r\nTotal Elapsed Time: 0\r\n";

}  // namespace

TEST(compression_pipeline, reconstruction_truncates_toward_zero_then_clamps) {
  // 0.9999 and 99.9999 rule out rounding, and 255.9 has to stop at 255. NaN is false in every
  // ordered comparison, so a clamp made of two range checks alone would pass it on to the integer
  // cast, where the result is undefined; the last row fixes it at 0.
  struct tcase { float value; int pixel; } cases[] = {
      {-0.7f, 0},    {-300.0f, 0},  {0.0f, 0},      {0.9999f, 0},   {99.9999f, 99}, {100.0f, 100},
      {254.99f, 254}, {255.0f, 255}, {255.9f, 255}, {300.0f, 255},  {1e30f, 255},   {-1e30f, 0},
      {std::numeric_limits<float>::infinity(), 255}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(reconstruction_pixel(c.value), c.pixel) << c.value;
}

TEST(compression_pipeline, map_is_black_only_for_strictly_positive_coefficients) {
  EXPECT_EQ(transform_map_pixel(1e-30f), 0);
  EXPECT_EQ(transform_map_pixel(40.0f), 0);
  EXPECT_EQ(transform_map_pixel(0.0f), 255);
  // Negative zero compares equal to zero, so it is not strictly positive and stays white.
  EXPECT_EQ(transform_map_pixel(-0.0f), 255);
  EXPECT_EQ(transform_map_pixel(-5.0f), 255);
}

TEST(compression_pipeline, captions_use_the_window_formats) {
  // The percent takes at least five columns with two decimals: 7.5 is padded to " 7.50", 10 fits
  // as "10.00", and 100 widens the field to "100.00".
  EXPECT_EQ(compression_caption("Haar Wavelet", 10.0f, "a.bmp"), "Haar Wavelet (10.00%): a.bmp");
  EXPECT_EQ(compression_caption("Daub6 Wavelet", 7.5f, "b.bmp"), "Daub6 Wavelet ( 7.50%): b.bmp");
  EXPECT_EQ(compression_caption("Daub4 Wavelet", 100.0f, "c"), "Daub4 Wavelet (100.00%): c");
  EXPECT_EQ(transform_caption("Daub4 Wavelet", 50.0f, "x.bmp"),
            "Daub4 Wavelet Transform (50.00%): x.bmp");
  // A name of 300 characters must come through whole, so the caption may not be cut to a shorter
  // fixed length.
  const std::string long_name(300, 'n');
  EXPECT_EQ(transform_caption("Haar Wavelet", 0.0f, long_name.c_str()),
            "Haar Wavelet Transform ( 0.00%): " + long_name);
}

TEST(compression_pipeline, compression_reports_ranges_and_times_in_order) {
  // A flat 4 x 4 image of 10: the Haar transform is 40 at (1, 1) and 0
  // elsewhere, so the reported transform range (without (1, 1)) is 0 .. 0.
  timage source;
  fill(source, 4, 4, std::vector<int>(16, 10));
  timage result;
  tHaar_wavelet haar;
  tscripted_messages user;
  user->expect("Compress", "Image Min: 10\r\nImage Max: 10\r\nImage Range: 0");
  user->expect("Elapsed Time", zero_times);
  user->expect("Compress",
               "Transform min:  0.0000\r\nTransform max:  0.0000\r\nInverse min: 10.0000\r\n"
               "Inverse max: 10.0000");
  // With every coefficient kept, the inverse spreads the 40 over the picture again as 40 / 4 = 10
  // per pixel, hence the inverse range 10 .. 10.
  EXPECT_EQ(wavelet_compression(source, haar, 100.0f, result), 1);
  EXPECT_EQ(pixels_of(result), std::vector<int>(16, 10));
  for (const auto& box : user->shown()) EXPECT_EQ(box.style, 0x41u) << box.caption;
}

TEST(compression_pipeline, image_range_starts_at_the_first_pixel) {
  timage source;
  // No pixel is 0 or 255, so a minimum started at 0 or a maximum started at 255 would show in the
  // text. Started at the first pixel, 7, the range moves to 3 and 200, and 200 - 3 = 197.
  fill(source, 2, 2, {7, 3, 200, 9});
  timage result;
  tHaar_wavelet haar;
  tscripted_messages user;
  user->expect("Compress", "Image Min: 3\r\nImage Max: 200\r\nImage Range: 197");
  // Only the first box has its text checked here; the two later reports just get OK.
  user->answer_all(IDOK);
  EXPECT_EQ(wavelet_compression(source, haar, 100.0f, result), 1);
}

TEST(compression_pipeline, keeping_everything_rebuilds_the_source_up_to_truncation) {
  for (int type : {HAAR_WAVELET, DAUB4_WAVELET, DAUB6_WAVELET}) {
    timage source;
    // The type code shifts the seed, so each wavelet works on a different picture.
    fill_noise(source, 32, 7 + type);
    timage result;
    const auto wavelet = make_wavelet(type);
    tscripted_messages user;
    user->answer_all(IDOK);
    ASSERT_EQ(wavelet_compression(source, *wavelet, 100.0f, result), 1);
    ASSERT_EQ(result.rows, 32);
    ASSERT_EQ(result.cols, 32);
    int exact = 0;
    for (int i = 1; i <= 32; ++i)
      for (int j = 1; j <= 32; ++j) {
        const int s = source.pixels[i][j];
        // A source pixel of 0 can only come back as 0: s - 1 would be -1, which an unsigned byte
        // cannot hold.
        const int r = result.pixels[i][j];
        // A rebuilt 99.9999 truncates to 99: each pixel comes back as itself
        // or one less, never more.
        EXPECT_TRUE(r == s || r == s - 1) << type << " " << i << "," << j << ": " << s << " -> " << r;
        exact += r == s;
      }
    EXPECT_GT(exact, 0) << type;
    EXPECT_EQ(user->shown().size(), 3u);
  }
}

TEST(compression_pipeline, keeping_nothing_gives_black_and_still_reports_the_undecimated_range) {
  timage source;
  fill(source, 2, 2, {0, 10, 0, 0});
  timage result;
  tHaar_wavelet haar;
  tscripted_messages user;
  user->expect("Compress");
  user->expect("Elapsed Time");
  // Rows: (0, 10) -> (7.07, -7.07); columns then give 5, -5 / 5, -5.
  user->expect("Compress",
               "Transform min: -5.0000\r\nTransform max:  5.0000\r\nInverse min:  0.0000\r\n"
               "Inverse max:  0.0000");
  // Zero percent keeps none of the four coefficients, so the inverse is 0 everywhere. The
  // transform range still reads -5 .. 5 because it is taken before coefficients are dropped; its
  // maximum comes from (2, 1), as (1, 1) is left out.
  EXPECT_EQ(wavelet_compression(source, haar, 0.0f, result), 1);
  EXPECT_EQ(pixels_of(result), std::vector<int>(4, 0));
}

TEST(compression_pipeline, rebuilt_values_outside_the_gray_range_are_clamped) {
  // Keeping one coefficient of a 0 / 255 checkerboard leaves its mean 127.5
  // everywhere; keeping a quarter of a sharp edge overshoots past 0 and 255.
  timage source;
  std::vector<int> edge(64);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) edge[i * 8 + j] = j < 3 ? 0 : 255;
  fill(source, 8, 8, edge);
  timage result;
  tDaub6_wavelet daub6;
  tscripted_messages user;
  user->answer_all(IDOK);
  ASSERT_EQ(wavelet_compression(source, daub6, 25.0f, result), 1);
  // The inverse range stands in the third box. With fewer boxes at() throws, which fails the test
  // instead of reading past the end.
  const std::string& range = user->shown().at(2).text;
  const auto at = range.find("Inverse min: ");
  ASSERT_NE(at, std::string::npos);
  // 13 is the length of "Inverse min: " and of "Inverse max: ". stof skips the padding blanks and
  // stops at the line end.
  const float inverse_min = std::stof(range.substr(at + 13));
  const float inverse_max = std::stof(range.substr(range.find("Inverse max: ") + 13));
  // The picture has to overshoot, or there would be nothing to clamp. The upper limit is 256
  // because a value such as 255.9 already truncates to 255 without a clamp.
  ASSERT_TRUE(inverse_min < 0.0f || inverse_max >= 256.0f) << range;
  for (int v : pixels_of(result)) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 255);
  }
}

TEST(compression_pipeline, transform_map_shows_positive_kept_coefficients_black) {
  timage source;
  fill(source, 2, 2, {0, 10, 0, 0});
  timage result;
  tHaar_wavelet haar;
  tscripted_messages user;  // the map pipeline shows no report
  EXPECT_EQ(wavelet_transform(source, haar, 100.0f, result), 1);
  // Coefficients 5, -5 / 5, -5: the negative column shows white like a zero.
  EXPECT_EQ(pixels_of(result), (std::vector<int>{0, 255, 0, 255}));
}

TEST(compression_pipeline, transform_map_blackens_at_most_the_kept_share) {
  timage source;
  fill_noise(source, 64, 3);
  tscripted_messages user;
  // The bounds are shares of 64 * 64 = 4096 coefficients: 50 % is 2048, and 10 % is 409.6, cut to
  // 409. They are ceilings and not exact counts, since a kept negative coefficient is painted
  // white.
  struct tcase { float percent; int most_black; } cases[] = {{50.0f, 2048}, {10.0f, 409}, {0.0f, 0}};
  for (const auto& c : cases) {
    timage result;
    tDaub4_wavelet daub4;
    ASSERT_EQ(wavelet_transform(source, daub4, c.percent, result), 1);
    int black = 0;
    for (int v : pixels_of(result)) {
      EXPECT_TRUE(v == 0 || v == 255);
      black += v == 0;
    }
    EXPECT_LE(black, c.most_black) << c.percent;
    // At 0 percent the ceiling of 0 already demands an all-white map, so black pixels are required
    // only above that.
    if (c.percent > 0.0f) {
      EXPECT_GT(black, 0) << c.percent;
    }
  }
  // Everything kept: black exactly where the transform is positive.
  tmatrix2d m(64, 64);
  for (int i = 1; i <= 64; ++i)
    for (int j = 1; j <= 64; ++j) m.get()[i][j] = source.pixels[i][j];
  tDaub4_wavelet daub4;
  // The array works on the rows of m in place: m is filled before transform, holds the
  // coefficients afterwards, and must outlive reference.
  twavelet_2d_array reference(m.get(), &daub4, 64, 64);
  reference.transform();
  timage result;
  ASSERT_EQ(wavelet_transform(source, daub4, 100.0f, result), 1);
  for (int i = 1; i <= 64; ++i)
    for (int j = 1; j <= 64; ++j)
      ASSERT_EQ(result.pixels[i][j], m.get()[i][j] > 0.0f ? 0 : 255) << i << "," << j;
}

TEST(compression_pipeline, settings_choose_wavelet_and_percent) {
  timage source;
  fill_noise(source, 16, 11);
  tscripted_messages user;
  user->answer_all(IDOK);
  twavelet_settings settings;
  // Only the code is set, so wavelet_name still holds its Haar default. The match with Daub4 below
  // shows that the code, not the name, chooses the wavelet.
  settings.wavelet_type = DAUB4_WAVELET;
  // The two percents differ so that a mix-up shows: the compression has to follow 20 and the map
  // 30.
  settings.compression_percent = 20.0f;
  settings.threshold_percent = 30.0f;
  timage by_settings, by_hand;
  tDaub4_wavelet daub4;
  ASSERT_EQ(get_wavelet_compressed_image(source, settings, by_settings), 1);
  ASSERT_EQ(wavelet_compression(source, daub4, 20.0f, by_hand), 1);
  EXPECT_EQ(pixels_of(by_settings), pixels_of(by_hand));
  ASSERT_EQ(show_wavelet_transform(source, settings, by_settings), 1);
  ASSERT_EQ(wavelet_transform(source, daub4, 30.0f, by_hand), 1);
  EXPECT_EQ(pixels_of(by_settings), pixels_of(by_hand));
  // An unknown type code is Haar.
  settings.wavelet_type = 7;
  tHaar_wavelet haar;
  ASSERT_EQ(show_wavelet_transform(source, settings, by_settings), 1);
  ASSERT_EQ(wavelet_transform(source, haar, 30.0f, by_hand), 1);
  EXPECT_EQ(pixels_of(by_settings), pixels_of(by_hand));
}

TEST(compression_pipeline, result_is_replaced_at_the_source_size_and_source_kept) {
  timage source;
  fill_noise(source, 8, 5);
  const auto before = pixels_of(source);
  timage result;
  // The result starts with another size, 3 x 5, so the call cannot simply write into the pixels it
  // finds.
  result.allocate_image_struct(3, 5);
  tHaar_wavelet haar;
  tscripted_messages user;
  ASSERT_EQ(wavelet_transform(source, haar, 50.0f, result), 1);
  EXPECT_EQ(result.rows, 8);
  EXPECT_EQ(result.cols, 8);
  EXPECT_EQ(pixels_of(source), before);
}

TEST(compression_pipeline, failures_return_zero_after_the_allocators_message) {
  tHaar_wavelet haar;
  {
    timage empty;
    timage result;
    tscripted_messages user;  // an empty source is the caller's slip: no box
    EXPECT_EQ(wavelet_compression(empty, haar, 10.0f, result), 0);
    EXPECT_EQ(wavelet_transform(empty, haar, 10.0f, result), 0);
  }
  {
    // One row of 16384 pixels: the image is fine, a matrix row is not.
    timage wide;
    // A row of 16384 coefficients at 4 bytes each needs 65536 bytes, which the matrix refuses; the
    // image row needs one byte per pixel. Both sides are powers of two, so no extension is
    // involved.
    ASSERT_TRUE(wide.allocate_image_struct(1, 16384));
    wide.init_image_struct(3);
    timage result;
    tscripted_messages user;
    // No "Compress" box is scripted, so the failure has to come before the first report. An
    // expectation serves one box, which is why it is set again for the second call.
    user->expect("UTMATRIX", "Col Size: Attempt to malloc blocksize larger than 64K");
    EXPECT_EQ(wavelet_compression(wide, haar, 10.0f, result), 0);
    user->expect("UTMATRIX", "Col Size: Attempt to malloc blocksize larger than 64K");
    EXPECT_EQ(wavelet_transform(wide, haar, 10.0f, result), 0);
  }
}

TEST(wavelet_settings, defaults_and_names) {
  twavelet_settings settings;
  EXPECT_EQ(settings.wavelet_type, 0);
  EXPECT_EQ(settings.compression_percent, 10.0f);
  EXPECT_EQ(settings.threshold_percent, 50.0f);
  EXPECT_STREQ(settings.wavelet_name, "Haar Wavelet");
  // The cases share one settings object, and the Daub rows come first, so code 0 has to write the
  // Haar name and cannot just find the default still there.
  struct tcase { int type; const char* name; } cases[] = {
      {1, "Daub4 Wavelet"}, {2, "Daub6 Wavelet"}, {0, "Haar Wavelet"}, {7, "Haar Wavelet"}, {-1, "Haar Wavelet"}};
  for (const auto& c : cases) {
    set_wavelet_name(settings, c.type);
    EXPECT_STREQ(settings.wavelet_name, c.name) << c.type;
  }
}

TEST(wavelet_settings, percent_prompts_and_their_ranges) {
  EXPECT_STREQ(compression_percent_prompt.caption, "Compression Percent");
  EXPECT_STREQ(compression_percent_prompt.prompt, "Enter new compression percent");
  // The widths match the longest accepted value at these decimals: 100.0000 has 8 characters, and
  // 100.00 below has 6.
  EXPECT_EQ(compression_percent_prompt.width, 8);
  EXPECT_EQ(compression_percent_prompt.decimals, 4);
  EXPECT_STREQ(transform_threshold_prompt.caption, "Transform Threshold Percent");
  EXPECT_STREQ(transform_threshold_prompt.prompt, "Enter new transform threshold %");
  EXPECT_EQ(transform_threshold_prompt.width, 6);
  EXPECT_EQ(transform_threshold_prompt.decimals, 2);
  for (const auto* prompt : {&compression_percent_prompt, &transform_threshold_prompt}) {
    EXPECT_TRUE(percent_accepted(*prompt, 0.0));
    EXPECT_TRUE(percent_accepted(*prompt, 100.0));
    EXPECT_TRUE(percent_accepted(*prompt, 99.99));
    EXPECT_FALSE(percent_accepted(*prompt, -0.001));
    EXPECT_FALSE(percent_accepted(*prompt, 100.001));
    // NaN is neither below 0 nor above 100, so a check that only rejects values outside the range
    // would let it in. The value has to be proved inside.
    EXPECT_FALSE(percent_accepted(*prompt, std::nan("")));
  }
}

TEST(wavelet_settings, wavelet_dialog_buttons) {
  // The button number is 1852 plus the type code, and an unknown code falls back to the first
  // button.
  EXPECT_EQ(wavelet_button_for_type(0), 1852);
  EXPECT_EQ(wavelet_button_for_type(1), 1853);
  EXPECT_EQ(wavelet_button_for_type(2), 1854);
  EXPECT_EQ(wavelet_button_for_type(9), 1852);
  // Checks stand in the order of the type codes. With none set the previous type stays, as in {0,
  // 0, 0} with 1; with two set the lower code wins, as in {0, 1, 1}, which gives 1.
  struct tcase { int checks[3]; int previous; int chosen; } cases[] = {
      {{0, 0, 1}, 0, 2}, {{0, 1, 0}, 2, 1}, {{1, 0, 0}, 2, 0}, {{0, 0, 0}, 1, 1}, {{0, 1, 1}, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(wavelet_type_from_checks(c.checks, c.previous), c.chosen);
}

// The pipelines decide for themselves whether to decimate and how many
// coefficients to keep (so that a failed decimation can be told); their
// results must stay those of twavelet_2d_array::decimate at every percent,
// the 99.99 boundary and an exact-integer keep count included.
TEST(compression_pipeline, results_equal_transform_decimate_inverse_by_hand) {
  // 100 x 100 gives the exact-integer keep count (7.25 % keeps 725); only the
  // map can be made of it, the compression needs powers of two.
  for (int side : {100, 64}) {
    timage source;
    std::mt19937 generator(17);
    std::vector<int> values(side * side);
    for (int& v : values) v = static_cast<int>(generator() % 256);
    fill(source, side, side, values);
    tscripted_messages user;
    user->answer_all(IDOK);
    // 7.25 has an exact binary form, so 10000 * 7.25 / 100 is exactly 725 at side 100, while at
    // side 64 the same percent gives 296.96 of 4096.
    for (float percent : {0.0f, 7.25f, 10.0f, 50.0f, 99.99f, 100.0f}) {
      SCOPED_TRACE(std::to_string(side) + " at " + std::to_string(percent));
      tDaub4_wavelet daub4;
      tmatrix2d by_hand(side, side);
      for (int i = 1; i <= side; ++i)
        for (int j = 1; j <= side; ++j) by_hand.get()[i][j] = source.pixels[i][j];
      twavelet_2d_array transform(by_hand.get(), &daub4, side, side);
      transform.transform();
      transform.decimate(percent);
      // The map must be read here: the inverse below overwrites the coefficients, because each
      // step works in by_hand itself.
      std::vector<int> map;
      for (int i = 1; i <= side; ++i)
        for (int j = 1; j <= side; ++j) map.push_back(by_hand.get()[i][j] > 0.0f ? 0 : 255);
      transform.inverse_transform();
      std::vector<int> rebuilt;
      for (int i = 1; i <= side; ++i)
        for (int j = 1; j <= side; ++j) {
          const float v = by_hand.get()[i][j];
          // Spells out the clamp and truncation again instead of calling reconstruction_pixel, so
          // the expected picture does not depend on the function under test.
          rebuilt.push_back(v <= 0.0f ? 0 : v >= 255.0f ? 255 : static_cast<int>(v));
        }
      timage result;
      ASSERT_EQ(wavelet_transform(source, daub4, percent, result), 1);
      EXPECT_EQ(pixels_of(result), map);
      // At side 100 the compression extends the picture first and by_hand does not, so their
      // rebuilt pixels are comparable only at 64.
      if (side == 64) {
        ASSERT_EQ(wavelet_compression(source, daub4, percent, result), 1);
        EXPECT_EQ(pixels_of(result), rebuilt);
      }
    }
  }
}

// Any other side is extended by mirror reflection, compressed and cropped
// back: with every coefficient kept a flat picture comes back flat at its own
// size (without the extension the inverse pyramid would not retrace the
// forward one). The map, which rebuilds nothing, is made unextended.
TEST(compression_pipeline, compression_takes_sides_that_are_not_powers_of_two) {
  tHaar_wavelet haar;
  const struct {
    int rows, cols;
  } sizes[] = {{7, 13}, {240, 320}, {8, 12}, {3, 4}, {1, 3}};
  // In 7 x 13 and 240 x 320 both sides need extending, in the others only one. A side of 1 counts
  // as a power of two, so 1 x 3 grows only in its columns.
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.cols));
    timage source;
    fill(source, size.rows, size.cols, std::vector<int>(size.rows * size.cols, 100));
    timage result;
    tscripted_messages user;
    user->answer_all(IDOK);
    EXPECT_EQ(wavelet_compression(source, haar, 100.0f, result), 1);
    // Equality is strict here, unlike in the noise test: a pixel rebuilt as 99.9999 would truncate
    // to 99 and fail.
    EXPECT_EQ(pixels_of(result), std::vector<int>(size.rows * size.cols, 100));
    EXPECT_EQ(wavelet_transform(source, haar, 50.0f, result), 1);
    EXPECT_EQ(result.rows, size.rows);
    EXPECT_EQ(result.cols, size.cols);
  }
  // Single columns, down to a single pixel. These sides are powers of two, so nothing is extended,
  // and the side of 1 has no pairs to transform.
  for (int side : {1, 2, 4, 64}) {
    timage source;
    fill(source, side, 1, std::vector<int>(side, 100));
    timage result;
    tscripted_messages user;
    user->answer_all(IDOK);
    EXPECT_EQ(wavelet_compression(source, haar, 100.0f, result), 1) << side;
    EXPECT_EQ(pixels_of(result), std::vector<int>(side, 100)) << side;
  }
}
