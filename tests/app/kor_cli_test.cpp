// `kor` driven as a user drives it: real files in, files and reports out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_fixtures.h"
#include "kor_runner.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the kor program on bitmap, PNG and zerotree files and checks exit codes, both output
// streams and the files left behind. Each test gets its own fixture, so its outputs land in the
// folder made for that fixture and the steps inside a test build on each other: a gray image or
// zerotree file made first is the operand of later commands. Reports are taken apart by the small
// text helpers, and pictures are read back as levels or compared byte by byte. Status 2 stands for
// a bad command line and 1 for files that cannot be processed.
class kor_cli : public ::testing::Test {
 protected:
  std::string dir_ = temp_dir();
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
};

// The gray conversion of a palette colour at 256 levels: float factors,
// double sum, truncation.
int gray_of(int red, int green, int blue) {
  // As floats the three factors add up to slightly less than 256, so a neutral gray loses one
  // level to the truncation: 255 becomes 254, 128 becomes 127, and 0 stays 0. The expected levels
  // throughout these tests depend on that, so rounding here would break them.
  const float kr = 256 * 0.3f, kg = 256 * 0.59f, kb = 256 * 0.11f;
  const double sum = double(red) * kr + double(green) * kg + double(blue) * kb;
  return static_cast<int>(sum * (1.0 / 256.0));
}

// "PSNR: 31.2345 dB" -> 31.2345
double psnr_of(const std::string& compare_output) {
  // The number parser stops at the first character that cannot belong to a number, so the unit
  // after the figure does no harm. A missing line gives -1, which fails every lower bound used
  // below instead of throwing.
  const std::string value = value_after(compare_output, "PSNR: ");
  return value.empty() ? -1.0 : std::stod(value);
}

// The figure lines of a comparison, without the lines that say how the
// operands were read.
std::string figures_of(const std::string& compare_output) {
  std::string figures;
  // Searching backwards from position 0 can match only at the very start of the line, so a figure
  // line that merely contained one of these words would be kept.
  for (const auto& line : lines_of(compare_output))
    if (line.rfind("Original: ", 0) != 0 && line.rfind("Decoded: ", 0) != 0) figures += line + "\n";
  return figures;
}

// Quotes each word, so that an empty argument or one with spaces can be told apart in a failure
// message.
std::string join(const std::vector<std::string>& words) {
  std::string all;
  for (const auto& w : words) all += "'" + w + "' ";
  return all;
}

}  // namespace

TEST_F(kor_cli, help_and_version) {
  const auto help = run_kor({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* word : {"Usage: kor", "gray", "compress", "tmap", "encode", "decode", "compare",
                           "info", "--wavelet", "--percent", "--max-planes", "--map", "--every-pass"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  EXPECT_EQ(help.err, "");
  // --help anywhere helps rather than complaining.
  EXPECT_EQ(run_kor({"encode", "--help"}).out, help.out);
  const auto version = run_kor({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "kor (KOR System) 1.0\n");
}

// The input exists in every case that names one, so status 2 can come only from the arguments. The
// decode cases even name a bitmap as input: the options must be judged before the file is opened,
// or the status would be 1.
TEST_F(kor_cli, usage_errors_exit_2_with_a_one_line_hint_and_touch_nothing) {
  const std::string in = testdata_path("chelsea_256_gray8.bmp");
  const std::string out = path("out.bmp");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate", in, out},
      {"gray", in},
      {"gray", in, out, "extra"},
      {"info"},
      {"info", in, out},
      {"compress", in, out, "--wavelet", "daub5"},
      {"compress", in, out, "--wavelet"},
      {"compress", in, out, "--percent", "101"},
      {"compress", in, out, "--percent", "-1"},
      {"compress", in, out, "--percent", "ten"},
      {"compress", in, out, "--percent", "nan"},
      {"compress", in, out, "--percent="},
      {"tmap", in, out, "--max-planes", "3"},
      {"encode", in, out, "--max-planes", "33"},
      {"encode", in, out, "--max-planes", "-1"},
      {"encode", in, out, "--max-planes", "2.5"},
      {"encode", in, out, "--map"},
      {"gray", in, out, "--percent", "5"},
      {"decode", in, out, "--map", "m.bmp"},
      {"compress", in, out, "-p", "5"},
      {"compress", in, out, "--colour", "red"},
      {"compress", in, out, "--threads", "0"},
      {"encode", in, out, "--threads", "-2"},
      {"decode", in, out, "--threads", "two"},
      {"tmap", in, out, "--threads", "257"},
      {"gray", in, out, "--threads", "2"},
  };
  // All cases share one output path that is never created, so a command that writes despite its
  // error is caught in its own round.
  for (const auto& args : cases) {
    const auto run = run_kor(args);
    EXPECT_EQ(run.exit_code, 2) << join(args);
    const auto lines = lines_of(run.err);
    // This has to be fatal, because the checks below index the first line.
    ASSERT_EQ(lines.size(), 1u) << join(args) << run.err;
    EXPECT_EQ(lines[0].rfind("kor: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("kor --help"), std::string::npos) << lines[0];
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(out)) << join(args);
  }
}

TEST_F(kor_cli, options_take_names_codes_and_equals_forms) {
  const std::string in = testdata_path("spot_16x16_gray8.bmp");
  // The same wavelet by name and by code gives the same file.
  ASSERT_EQ(run_kor({"tmap", in, path("a.bmp"), "--wavelet", "daub6", "--percent", "5"}).exit_code, 0);
  // Wavelet code 2 and the name daub6 must select the same transform; the third run adds upper
  // case and options placed before the file names.
  ASSERT_EQ(run_kor({"tmap", in, path("b.bmp"), "--wavelet=2", "--percent=5"}).exit_code, 0);
  ASSERT_EQ(run_kor({"tmap", "--percent", "5", "--wavelet", "DAUB6", in, path("c.bmp")}).exit_code, 0);
  EXPECT_EQ(file_bytes(path("a.bmp")), file_bytes(path("b.bmp")));
  EXPECT_EQ(file_bytes(path("a.bmp")), file_bytes(path("c.bmp")));
  // A file whose name starts with '-' follows "--".
  fs::copy_file(in, path("-spot.bmp"));
  // The folder passed as the second argument is where the relative names are resolved, which is
  // why the result is then looked for there. Relative names are needed, as a full path would not
  // begin with a dash.
  EXPECT_EQ(run_kor({"gray", "--", "-spot.bmp", "d.bmp"}, dir_).exit_code, 0);
  EXPECT_TRUE(read_gray_bmp(path("d.bmp")).valid);
}

// Every missing name contains the words "no such file" in lower case, so finding them in the error
// text shows that the message names the file at fault.
TEST_F(kor_cli, missing_and_broken_files_exit_1_after_the_message) {
  const std::string missing = path("no such file.bmp");
  const std::string out = path("out.bmp");
  const std::vector<std::vector<std::string>> cases = {
      {"gray", missing, out},
      {"compress", missing, out},
      {"tmap", missing, out},
      {"encode", missing, path("out.koz")},
      {"decode", path("no such file.koz"), out},
      {"compare", missing, testdata_path("spot_16x16_gray8.bmp")},
      {"compare", testdata_path("spot_16x16_gray8.bmp"), missing},
      {"compare", testdata_path("spot_16x16_gray8.bmp"), path("no such file.koz")},
      {"info", missing},
      {"info", path("no such file.koz")},
  };
  for (const auto& args : cases) {
    const auto run = run_kor(args);
    EXPECT_EQ(run.exit_code, 1) << join(args);
    EXPECT_NE(run.err.find("no such file"), std::string::npos) << join(args) << run.err;
    EXPECT_EQ(run.out, "") << join(args);
    EXPECT_FALSE(fs::exists(out)) << join(args);
    // The encode case has an output name of its own, so the check on the bitmap name would not
    // notice a file it left behind.
    EXPECT_FALSE(fs::exists(path("out.koz"))) << join(args);
  }
  // Not a bitmap at all.
  {
    std::FILE* f = std::fopen(path("text.bmp").c_str(), "wb");
    std::fputs("hello, this is not a picture at all, just some words to read", f);
    // Closing flushes the buffered text; the program started next would otherwise find an empty
    // file.
    std::fclose(f);
  }
  const auto run = run_kor({"compress", path("text.bmp"), out});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "kor: " + path("text.bmp") + ": Not a bitmap image\n");
  EXPECT_FALSE(fs::exists(out));
}

// The expected functions take the stored value and subtract the one level that the conversion
// loses, with 0 held at 0. In the gradient, row 0 column 1 stores 4 and gives 3; white in the spot
// and black-and-white files gives 254.
TEST_F(kor_cli, gray_gives_the_known_levels_of_the_hand_made_files) {
  struct tcase {
    const char* file;
    int width, height;
    // A plain function pointer is enough because the lambdas capture nothing.
    int (*expected)(int row, int col);
  } cases[] = {
      {"gradient_8x8_gray8.bmp", 8, 8, [](int r, int c) { return std::max(0, 4 * (8 * r + c) - 1); }},
      {"spot_16x16_gray8.bmp", 16, 16, [](int r, int c) { return r == 3 && c == 10 ? 254 : 0; }},
      {"flat_64x64_gray8.bmp", 64, 64, [](int, int) { return 127; }},
      {"odd_13x7_gray8.bmp", 13, 7, [](int r, int c) { return std::max(0, 16 * r + c - 1); }},
      {"odd_13x7_bw1.bmp", 13, 7, [](int r, int c) { return (r + c) % 2 ? 254 : 0; }},
  };
  for (const auto& c : cases) {
    const std::string out = path(std::string("gray-") + c.file);
    const auto run = run_kor({"gray", testdata_path(c.file), out});
    ASSERT_EQ(run.exit_code, 0) << c.file << run.err;
    const auto bmp = read_gray_bmp(out);
    ASSERT_TRUE(bmp.valid) << c.file << ": " << bmp.problem;
    // The size is checked fatally before the loop, which reads pixels by the expected width and
    // height. The width of 13 also makes the file rows carry padding, so a reader that ignored it
    // would shift every row after the first.
    ASSERT_EQ(bmp.width, c.width) << c.file;
    ASSERT_EQ(bmp.height, c.height) << c.file;
    for (int r = 0; r < c.height; ++r)
      for (int col = 0; col < c.width; ++col)
        ASSERT_EQ(bmp.level(r, col), c.expected(r, col)) << c.file << " at " << r << "," << col;
  }
  // The 16 VGA colours of the 4-bit file, index (r + c) mod 16.
  const int vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                          {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                          {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  ASSERT_EQ(run_kor({"gray", testdata_path("odd_13x7_color4.bmp"), path("c4.bmp")}).exit_code, 0);
  const auto bmp = read_gray_bmp(path("c4.bmp"));
  ASSERT_TRUE(bmp.valid) << bmp.problem;
  std::set<int> seen;
  // The sum of row and column runs from 0 to 18, so all sixteen palette entries occur at least
  // once.
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 13; ++c) {
      const int* rgb = vga[(r + c) % 16];
      EXPECT_EQ(bmp.level(r, c), gray_of(rgb[0], rgb[1], rgb[2])) << r << "," << c;
      seen.insert(bmp.level(r, c));
    }
  // Literal results guard against an error shared by the program and the helper. Pure red gives
  // 255 * 0.3 = 76.5, cut to 76, and yellow gives 76.5 + 150.45 = 226.95, cut to 226; rounding
  // would give 227.
  EXPECT_EQ(seen, (std::set<int>{0, 14, 28, 38, 52, 75, 76, 89, 104, 113, 127, 150, 178, 191, 226, 254}));
}

TEST_F(kor_cli, compress_reports_and_rebuilds_a_sane_image) {
  const std::string in = testdata_path("chelsea_256_gray8.bmp");
  ASSERT_EQ(run_kor({"gray", in, path("gray.bmp")}).exit_code, 0);
  // The later checks compare against this converted image and not the input, so that the level
  // lost in the gray conversion is not counted as compression loss.
  const auto gray = read_gray_bmp(path("gray.bmp"));

  // Default: Haar, 10 %. The three reports, each its own block, with --verbose.
  const auto run = run_kor({"compress", in, path("c10.bmp"), "--verbose"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Two blocks share the same heading, so each search includes the line after it. The leading line
  // breaks in the other searches require an empty line between blocks.
  const auto first = run.out.find("[Compress]\nImage Min: ");
  const auto times = run.out.find("\n\n[Elapsed Time]\nWavelet Transform Time:");
  const auto ranges = run.out.find("\n\n[Compress]\nTransform min: ");
  ASSERT_EQ(first, 0u) << run.out;
  ASSERT_NE(times, std::string::npos) << run.out;
  ASSERT_NE(ranges, std::string::npos) << run.out;
  EXPECT_LT(first, times);
  EXPECT_LT(times, ranges);
  EXPECT_LT(ranges, run.out.find("\n\nInput: "));
  EXPECT_EQ(run.err, "");
  const auto c10 = read_gray_bmp(path("c10.bmp"));
  ASSERT_TRUE(c10.valid) << c10.problem;
  EXPECT_EQ(c10.width, 256);
  EXPECT_EQ(c10.height, 256);
  const auto figures = run_kor({"compare", path("gray.bmp"), path("c10.bmp")});
  ASSERT_EQ(figures.exit_code, 0) << figures.err;
  // With a peak of 256, 25 dB is an rms error of about 14.4 levels and 60 dB one of about 0.26.
  // The upper bound shows that something really was dropped, since identical pictures report 200
  // dB.
  EXPECT_GT(psnr_of(figures.out), 25.0) << figures.out;
  EXPECT_LT(psnr_of(figures.out), 60.0) << figures.out;

  // Everything kept: each pixel back, or one less (truncation of 99.9999).
  ASSERT_EQ(run_kor({"compress", in, path("c100.bmp"), "--percent", "100", "--wavelet", "daub4"}).exit_code, 0);
  const auto c100 = read_gray_bmp(path("c100.bmp"));
  ASSERT_TRUE(c100.valid);
  for (std::size_t k = 0; k < gray.levels.size(); ++k) {
    // The difference is signed, so a pixel that came back brighter gives a negative value and
    // fails as well.
    const int d = gray.levels[k] - c100.levels[k];
    ASSERT_TRUE(d == 0 || d == 1) << k << ": " << int(gray.levels[k]) << " -> " << int(c100.levels[k]);
  }
  // Nothing kept: black.
  ASSERT_EQ(run_kor({"compress", in, path("c0.bmp"), "--percent", "0"}).exit_code, 0);
  const auto c0 = read_gray_bmp(path("c0.bmp"));
  ASSERT_TRUE(c0.valid);
  EXPECT_TRUE(std::all_of(c0.levels.begin(), c0.levels.end(), [](int v) { return v == 0; }));
  // More kept, closer to the original.
  ASSERT_EQ(run_kor({"compress", in, path("c30.bmp"), "--percent", "30"}).exit_code, 0);
  // The earlier figures come from the 10 % run against the same gray image, so only the kept share
  // differs. A failed comparison would yield -1 and fail here.
  EXPECT_GT(psnr_of(run_kor({"compare", path("gray.bmp"), path("c30.bmp")}).out), psnr_of(figures.out));
}

// Black pixels stand for kept coefficients, so their number is bounded by the percentage: at most
// 131072 of 262144 with the default options, 26214 at 10 % and none at 0 %.
TEST_F(kor_cli, tmap_is_black_and_white_with_at_most_the_kept_share_black) {
  const std::string in = testdata_path("camera_512_gray8.bmp");
  struct tcase { std::vector<std::string> options; long most_black; } cases[] = {
      {{}, 512L * 512 / 2},
      {{"--percent", "10", "--wavelet", "daub6"}, 512L * 512 / 10},
      {{"--percent", "0"}, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"tmap", in, path("map.bmp")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = run_kor(args);
    ASSERT_EQ(run.exit_code, 0) << join(args) << run.err;
    EXPECT_EQ(run.err, "") << "the map shows no reports";
    const auto map = read_gray_bmp(path("map.bmp"));
    ASSERT_TRUE(map.valid) << map.problem;
    long black = 0;
    for (int v : map.levels) {
      ASSERT_TRUE(v == 0 || v == 255) << v;
      black += v == 0;
    }
    EXPECT_LE(black, c.most_black) << join(args);
    // The lower bound, 6553 pixels for the 10 % case, rules out a map that is all white. It is
    // skipped for 0 %, where no black pixel may exist and a strict comparison with 0 would fail.
    if (c.most_black > 0) {
      EXPECT_GT(black, c.most_black / 4) << join(args);
    }
  }
}

// Repeats the whole round trip for each wavelet under its own file names. The decoder is given no
// wavelet option, so it has to learn the type from the file.
TEST_F(kor_cli, encode_decode_compare_a_real_image) {
  const std::string in = testdata_path("camera_512_gray8.bmp");
  ASSERT_EQ(run_kor({"gray", in, path("gray.bmp")}).exit_code, 0);
  for (const char* wavelet : {"haar", "daub4", "daub6"}) {
    const std::string koz = path(std::string(wavelet) + ".koz");
    const std::string decoded = path(std::string(wavelet) + ".bmp");
    const auto encoded = run_kor({"encode", in, koz, "--wavelet", wavelet, "--verbose"});
    ASSERT_EQ(encoded.exit_code, 0) << encoded.err;
    EXPECT_NE(encoded.out.find("[Zerotree Encoding Time]\nTransform Time:"), std::string::npos) << encoded.out;
    const auto run = run_kor({"decode", koz, decoded, "--verbose"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("[Zerotree Decoding]\nWavelet Type:"), std::string::npos) << run.out;
    const auto image = read_gray_bmp(decoded);
    ASSERT_TRUE(image.valid) << image.problem;
    EXPECT_EQ(image.width, 512);

    const auto by_bmp = run_kor({"compare", in, decoded});
    ASSERT_EQ(by_bmp.exit_code, 0) << by_bmp.err;
    const auto lines = lines_of(by_bmp.out);
    // Fatal, because the six lines are then checked by index. Their order is part of what is
    // tested: two lines on how the operands were read, then four figures.
    ASSERT_EQ(lines.size(), 6u) << by_bmp.out;
    EXPECT_EQ(lines[0], "Original: " + in + " (read through the gray conversion of its colours)");
    EXPECT_EQ(lines[1], "Decoded: " + decoded + " (gray-ramp BMP, read as its levels)");
    EXPECT_EQ(lines[2].rfind("Average Pixel Error: ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[2].back(), '%');
    EXPECT_EQ(lines[3].rfind("PSNR: ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[3].substr(lines[3].size() - 3), " dB");
    EXPECT_EQ(lines[4].rfind("MSE: ", 0), 0u) << lines[4];
    EXPECT_EQ(lines[5].rfind("Max Difference: ", 0), 0u) << lines[5];
    // Every plane coded: close to the original.
    EXPECT_GT(psnr_of(by_bmp.out), 35.0) << wavelet << ": " << by_bmp.out;

    // The .koz operand is decoded first: the very same figures.
    const auto by_koz = run_kor({"compare", in, koz});
    ASSERT_EQ(by_koz.exit_code, 0) << by_koz.err;
    // Only the figures can be equal, as the lines on the operands name different files and
    // describe different ways of reading them.
    EXPECT_EQ(figures_of(by_koz.out), figures_of(by_bmp.out)) << wavelet;
    EXPECT_NE(by_koz.out.find("Decoded: " + koz + " (zerotree file, decoded: "), std::string::npos)
        << by_koz.out;
  }
}

TEST_F(kor_cli, compare_reads_gray_ramp_results_as_levels_and_other_bmps_as_pictures) {
  // The gray image of a colour picture is identical to the picture's gray
  // conversion: a gray-ramp BMP is read as its levels, not converted again.
  const std::string colour = testdata_path("astronaut_512_color8.bmp");
  ASSERT_EQ(run_kor({"gray", colour, path("gray.bmp")}).exit_code, 0);
  const auto same = run_kor({"compare", colour, path("gray.bmp")});
  ASSERT_EQ(same.exit_code, 0) << same.err;
  // Without any error the logarithm in the PSNR would be infinite; 200 dB is the finite figure
  // reported in its place.
  const std::string identical =
      "Average Pixel Error: 0.0000%\nPSNR: 200.0000 dB\nMSE: 0.0000\nMax Difference: 0\n";
  EXPECT_EQ(figures_of(same.out), identical);
  // Any other BMP is converted like the original.
  fs::copy_file(colour, path("copy.bmp"));
  // The copy still has its colour table, so both operands go through the conversion and every
  // level agrees.
  EXPECT_EQ(figures_of(run_kor({"compare", colour, path("copy.bmp")}).out), identical);

  // A hand-made gray-ramp file one level above the original's gray image
  // everywhere: rms 1, PSNR 20 log10(256).
  const auto gray = read_gray_bmp(path("gray.bmp"));
  std::vector<std::uint8_t> plus_one(gray.levels.size());
  bool ceiling = false;
  for (std::size_t k = 0; k < plus_one.size(); ++k) {
    // Adding one to 255 would wrap to 0 in a byte and turn a difference of 1 into 255. The
    // conversion yields at most 254, and the assertion after the loop confirms it for this
    // picture.
    ceiling |= gray.levels[k] == 255;
    plus_one[k] = gray.levels[k] + 1;
  }
  ASSERT_FALSE(ceiling);
  write_indexed_bmp(path("plus.bmp"), 512, 512, gray_ramp(), plus_one);
  const auto plus = run_kor({"compare", colour, path("plus.bmp")});
  ASSERT_EQ(plus.exit_code, 0) << plus.err;
  // One level out of 256 is 0.390625 %, and 20 log10(256 / 1) is 48.1648 dB, so the peak used is
  // 256 and not 255.
  const std::string one_off =
      "Average Pixel Error: 0.3906%\nPSNR: 48.1648 dB\nMSE: 1.0000\nMax Difference: 1\n";
  EXPECT_EQ(figures_of(plus.out), one_off);

  // The same indices under a table that is not exactly the ramp are colours.
  auto almost = gray_ramp();
  // The sum is 7 * 0.3 + 7 * 0.59 + 6 * 0.11 = 6.89, cut to 6. One changed blue value is enough to
  // stop the table from counting as the ramp.
  almost[7].blue = 6;  // converts to 6, like the ramp entry (7, 7, 7)
  std::vector<std::uint8_t> sevens(64, 7);
  write_indexed_bmp(path("sevens.bmp"), 8, 8, almost, sevens);
  write_indexed_bmp(path("ramp7.bmp"), 8, 8, gray_ramp(), sevens);
  // Original converted: 7 -> 6. Ramp operand read as 7 (differ by 1), the
  // other one converted like the original (equal).
  fs::copy_file(path("ramp7.bmp"), path("ramp7-copy.bmp"));
  // The roles are not symmetric: the first operand is converted even when it is a ramp file, while
  // the second is then read as its levels. A ramp file therefore differs by one level from its own
  // copy.
  EXPECT_EQ(figures_of(run_kor({"compare", path("ramp7.bmp"), path("ramp7-copy.bmp")}).out), one_off);
  EXPECT_EQ(figures_of(run_kor({"compare", path("ramp7.bmp"), path("sevens.bmp")}).out), identical);
}

// The message is filed under the second operand, although it gives both sizes. The text is
// compared whole, including the two spaces before the second size.
TEST_F(kor_cli, compare_refuses_pictures_of_different_sizes) {
  const auto run = run_kor({"compare", testdata_path("chelsea_256_gray8.bmp"),
                            testdata_path("camera_512_gray8.bmp")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "kor: " + testdata_path("camera_512_gray8.bmp") +
                         ": Image sizes don't match! Original Image: 256 X 256; Decoded Image:  512 X 512\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(kor_cli, every_pass_writes_one_image_per_pass_each_sharper) {
  const std::string in = testdata_path("chelsea_256_gray8.bmp");
  ASSERT_EQ(run_kor({"encode", in, path("c.koz"), "--wavelet", "daub4", "--max-planes", "5"}).exit_code, 0);
  const auto run = run_kor({"decode", path("c.koz"), path("final.bmp"), "--every-pass", path("pass")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_EQ(run_kor({"gray", in, path("gray.bmp")}).exit_code, 0);
  double previous = 0.0;
  // Five coded planes give five passes, numbered from 1 and without padding, as five has a single
  // digit. Starting from 0 dB also makes a failed comparison, read as -1, fail in the first round.
  for (int p = 1; p <= 5; ++p) {
    const std::string name = path("pass-" + std::to_string(p) + ".bmp");
    ASSERT_TRUE(read_gray_bmp(name).valid) << name;
    const double psnr = psnr_of(run_kor({"compare", path("gray.bmp"), name}).out);
    EXPECT_GT(psnr, previous) << p;
    previous = psnr;
  }
  // Together with the loop these two checks fix the range of numbers: nothing is written before
  // the first pass or after the last.
  EXPECT_FALSE(fs::exists(path("pass-6.bmp")));
  EXPECT_FALSE(fs::exists(path("pass-0.bmp")));
  // The last pass and the normal output must come from the same reconstruction, so they agree in
  // every byte and not just in their figures.
  EXPECT_EQ(file_bytes(path("pass-5.bmp")), file_bytes(path("final.bmp")));
  // Without the option, only the final image.
  ASSERT_EQ(run_kor({"decode", path("c.koz"), path("only.bmp")}).exit_code, 0);
  EXPECT_EQ(file_bytes(path("only.bmp")), file_bytes(path("final.bmp")));

  // Eleven planes: the numbers are padded to two digits, so the names sort
  // in the order of the passes.
  ASSERT_EQ(run_kor({"encode", in, path("all.koz")}).exit_code, 0);
  // A folder of its own lets the listing be compared as a whole: any additional or missing file
  // makes the two lists differ.
  fs::create_directory(path("passes"));
  ASSERT_EQ(run_kor({"decode", path("all.koz"), path("all.bmp"), "--every-pass", path("passes/p")}).exit_code, 0);
  std::vector<std::string> expected;
  // Builds p-01 to p-09, then p-10 and p-11. Without the zero, p-10 would sort before p-2.
  for (int p = 1; p <= 11; ++p) expected.push_back((p < 10 ? "p-0" : "p-") + std::to_string(p) + ".bmp");
  EXPECT_EQ(files_in(path("passes")), expected);
  EXPECT_EQ(file_bytes(path("passes/p-11.bmp")), file_bytes(path("all.bmp")));
}

TEST_F(kor_cli, encode_options_cap_the_planes_decimate_and_write_the_map) {
  const std::string in = testdata_path("chelsea_256_gray8.bmp");
  const auto run = run_kor({"encode", in, path("a.koz"), "--max-planes", "3", "--percent", "20",
                            "--map", path("map.bmp"), "--verbose"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("[Zerotree Encoding]\nDecimation complete.\n\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Selected Max Bit Plane: 3"), std::string::npos) << run.out;
  // 20 % of the 65536 coefficients is 13107.2, cut to 13107; the share printed after it is rounded
  // back to 20.00.
  EXPECT_EQ(value_after(run.out, "Kept coefficients: "), "13107 of 65536 (20.00 %)");
  // Coded of available: the report's selected and maximum plane.
  EXPECT_NE(run.out.find("Max Bit Plane: 11\nSelected Max Bit Plane: 3"), std::string::npos) << run.out;
  EXPECT_EQ(value_after(run.out, "Bit planes coded: "), "3 of 11");
  // Read back from the file, to show that the cap of three planes is stored in the header and not
  // just reported. Type 0 is the wavelet used when none is named.
  const auto info = run_kor({"info", path("a.koz")});
  ASSERT_EQ(info.exit_code, 0) << info.err;
  EXPECT_NE(info.out.find("Rows: 256\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Bit Plane Total: 3\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Wavelet Type: 0\n"), std::string::npos) << info.out;
  const auto map = read_gray_bmp(path("map.bmp"));
  ASSERT_TRUE(map.valid) << map.problem;
  EXPECT_EQ(map.width, 256);
  const std::set<int> map_grays = {0, 64, 128, 192, 255};
  std::set<int> seen(map.levels.begin(), map.levels.end());
  for (int v : seen) EXPECT_TRUE(map_grays.count(v)) << v;
  // Membership alone would also accept a map of one single gray, so at least three different ones
  // are required.
  EXPECT_GE(seen.size(), 3u);
  // No decimation by default.
  const auto plain = run_kor({"encode", in, path("b.koz"), "--verbose"});
  ASSERT_EQ(plain.exit_code, 0);
  EXPECT_EQ(plain.out.find("Decimation complete."), std::string::npos) << plain.out;
  // The line on kept coefficients appears without decimation too, and then counts all 256 * 256 of
  // them.
  EXPECT_EQ(value_after(plain.out, "Kept coefficients: "), "65536 of 65536 (100.00 %)");
}

// Neither side of 320 x 240 is a power of two and the sides differ, so a result that was padded or
// squared to suit the transform would show up in the sizes checked here.
TEST_F(kor_cli, compresses_and_encodes_any_size_at_its_own_size) {
  const std::string in = testdata_path("coffee_320x240_color8.bmp");
  const auto run = run_kor({"compress", in, path("c.bmp"), "--percent", "100"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto compressed = read_gray_bmp(path("c.bmp"));
  ASSERT_TRUE(compressed.valid) << compressed.problem;
  EXPECT_EQ(compressed.width, 320);
  EXPECT_EQ(compressed.height, 240);
  const auto compared = run_kor({"compare", in, path("c.bmp")});
  ASSERT_EQ(compared.exit_code, 0) << compared.err;
  // 45 dB is an rms error of about 1.4 levels. Truncation that took one level from every pixel
  // would alone give 48.16 dB, so the bound leaves little room for other loss.
  EXPECT_GE(psnr_of(compared.out), 45.0);

  ASSERT_EQ(run_kor({"encode", in, path("c.koz")}).exit_code, 0);
  ASSERT_EQ(run_kor({"decode", path("c.koz"), path("d.bmp")}).exit_code, 0);
  const auto decoded = read_gray_bmp(path("d.bmp"));
  ASSERT_TRUE(decoded.valid) << decoded.problem;
  EXPECT_EQ(decoded.width, 320);
  EXPECT_EQ(decoded.height, 240);
  const auto by_koz = run_kor({"compare", in, path("c.koz")});
  ASSERT_EQ(by_koz.exit_code, 0) << by_koz.err;
  EXPECT_GE(psnr_of(by_koz.out), 45.0);

  const auto map = run_kor({"tmap", in, path("t.bmp")});
  ASSERT_EQ(map.exit_code, 0) << map.err;
  const auto picture = read_gray_bmp(path("t.bmp"));
  ASSERT_TRUE(picture.valid) << picture.problem;
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 240);
}

// A PNG and a 24-bit BMP of the palette picture (made by convert) open in
// every command that reads a picture and give its gray image.
TEST_F(kor_cli, reads_png_and_true_colour_bmp_inputs) {
  const std::string in = testdata_path("odd_13x7_color4.bmp");
  // Needs ImageMagick's convert on the search path. The single quotes keep a path with spaces
  // together in the shell.
  ASSERT_EQ(std::system(("convert '" + in + "' '" + path("o.png") + "'").c_str()), 0);
  // The type option forces three bytes per pixel in place of a palette, and the BMP3 prefix
  // selects the version 3 bitmap header.
  ASSERT_EQ(std::system(("convert '" + in + "' -type truecolor 'BMP3:" + path("o24.bmp") + "'").c_str()), 0);
  ASSERT_EQ(run_kor({"gray", in, path("g.bmp")}).exit_code, 0);
  for (const char* copy : {"o.png", "o24.bmp"}) {
    SCOPED_TRACE(copy);
    ASSERT_EQ(run_kor({"gray", path(copy), path("gc.bmp")}).exit_code, 0);
    // Equal bytes mean that the file format leaves no trace in the result: the palette colours and
    // the decoded pixels pass through the same conversion.
    EXPECT_EQ(file_bytes(path("gc.bmp")), file_bytes(path("g.bmp")));
    const auto info = run_kor({"info", path(copy)});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    EXPECT_NE(info.out.find("Width: 13"), std::string::npos) << info.out;
    EXPECT_EQ(run_kor({"encode", path(copy), path("o.koz")}).exit_code, 0);
    EXPECT_EQ(run_kor({"compress", path(copy), path("oc.bmp")}).exit_code, 0);
    EXPECT_EQ(run_kor({"tmap", path(copy), path("ot.bmp")}).exit_code, 0);
    EXPECT_EQ(run_kor({"compare", path(copy), path("g.bmp")}).exit_code, 0);
  }
}

TEST_F(kor_cli, a_truncated_zerotree_file_keeps_the_complete_passes_and_fails) {
  const std::string in = testdata_path("chelsea_256_gray8.bmp");
  ASSERT_EQ(run_kor({"encode", in, path("full.koz")}).exit_code, 0);
  auto bytes = file_bytes(path("full.koz"));
  // The file must be long enough for a third of it to hold at least one complete pass; otherwise
  // the checks on the partial image would have nothing to work on.
  ASSERT_GT(bytes.size(), 2000u);
  bytes.resize(bytes.size() / 3);
  {
    std::FILE* f = std::fopen(path("cut.koz").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const auto run = run_kor({"decode", path("cut.koz"), path("cut.bmp")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cut.koz"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("pass"), std::string::npos) << run.err;
  // The image of the complete passes is still written.
  EXPECT_TRUE(read_gray_bmp(path("cut.bmp")).valid);
  // Compared directly, the cut file gives the figures of that same image,
  // after the same report, and fails like the decoding.
  const auto by_bmp = run_kor({"compare", in, path("cut.bmp")});
  ASSERT_EQ(by_bmp.exit_code, 0) << by_bmp.err;
  const auto by_koz = run_kor({"compare", in, path("cut.koz")});
  EXPECT_EQ(by_koz.exit_code, 1);
  EXPECT_EQ(figures_of(by_koz.out), figures_of(by_bmp.out));
  EXPECT_NE(by_koz.err.find("cut.koz ends in bit plane"), std::string::npos) << by_koz.err;
}

TEST_F(kor_cli, a_picture_wider_than_a_matrix_is_a_picture_but_no_pipeline_input) {
  std::vector<std::uint8_t> strip(70000);
  // The values run from 0 to 250 and start again, so each fits in a byte and is a valid index into
  // the ramp.
  for (std::size_t k = 0; k < strip.size(); ++k) strip[k] = static_cast<std::uint8_t>(k % 251);
  write_indexed_bmp(path("strip.bmp"), 70000, 1, gray_ramp(), strip);
  const auto gray = run_kor({"gray", path("strip.bmp"), path("gray.bmp")});
  ASSERT_EQ(gray.exit_code, 0) << gray.err;
  const auto image = read_gray_bmp(path("gray.bmp"));
  ASSERT_TRUE(image.valid) << image.problem;
  ASSERT_EQ(image.width, 70000);
  // Column 250 holds 250, which the gray conversion lowers to 249. Reading so far into the row
  // also shows that the pixels kept their places.
  EXPECT_EQ(image.level(0, 250), 249);
  const auto info = run_kor({"info", path("strip.bmp")});
  EXPECT_NE(info.out.find("Width: 70000\nHeight: 1\n"), std::string::npos) << info.out;
  const auto compress = run_kor({"compress", path("strip.bmp"), path("c.bmp")});
  EXPECT_EQ(compress.exit_code, 1);
  // Only the start of the message is compared, so more text may follow the stated size.
  EXPECT_EQ(compress.err.rfind("kor: " + path("strip.bmp") + ": Image 70000 x 1 does not fit a float matrix", 0), 0u)
      << compress.err;
  EXPECT_FALSE(fs::exists(path("c.bmp")));
}

TEST_F(kor_cli, info_prints_the_bitmap_info_or_the_zerotree_header) {
  const std::string in = testdata_path("camera_512_gray8.bmp");
  const auto bmp = run_kor({"info", in});
  ASSERT_EQ(bmp.exit_code, 0) << bmp.err;
  // One byte per pixel and a width that needs no padding: 512 * 512 = 262144.
  EXPECT_EQ(bmp.out, "File: " + in + "\nWidth: 512\nHeight: 512\nImage Size: 262144\n");
  EXPECT_EQ(bmp.err, "");
  const auto odd = run_kor({"info", testdata_path("odd_13x7_bw1.bmp")});
  // The image size counts stored bytes, not pixels: 13 pixels at one bit each take 2 bytes, padded
  // to 4 per row, and 7 rows make 28.
  EXPECT_NE(odd.out.find("Width: 13\nHeight: 7\nImage Size: 28\n"), std::string::npos) << odd.out;

  // A flat picture codes no Haar plane: the 18-byte header alone. (Daub4 and
  // Daub6 leave 2 x 2 and 4 x 4 smooth values, all but (1, 1) coded.)
  ASSERT_EQ(run_kor({"encode", testdata_path("flat_64x64_gray8.bmp"), path("flat.koz")}).exit_code, 0);
  EXPECT_EQ(fs::file_size(path("flat.koz")), 18u);
  const auto koz = run_kor({"info", path("flat.koz")});
  ASSERT_EQ(koz.exit_code, 0) << koz.err;
  // The gray conversion turns the stored 128 into 127. The Haar steps gather the whole picture in
  // one lowpass value, 127 * 4096 / 64 = 8128, and leave every other coefficient 0, hence no
  // planes.
  EXPECT_EQ(koz.out,
            "Wavelet Type: 0\nRows: 64\nLowpass Value: 8128.0000\nMax Bit Plane: 0\nBit Plane Total: 0\n");
  // Decoded, it is the flat gray again; progressively, that image is the
  // one after pass 0.
  ASSERT_EQ(run_kor({"decode", path("flat.koz"), path("flat.bmp"), "--every-pass", path("p")}).exit_code, 0);
  const auto flat = read_gray_bmp(path("flat.bmp"));
  ASSERT_TRUE(flat.valid);
  // A tolerance of one level allows for truncation on the way back from the transform.
  for (int v : flat.levels) EXPECT_NEAR(v, 127, 1);
  EXPECT_EQ(file_bytes(path("p-0.bmp")), file_bytes(path("flat.bmp")));
  EXPECT_FALSE(fs::exists(path("p-1.bmp")));
  // A header that describes nothing decodable is refused.
  {
    std::FILE* f = std::fopen(path("bad.koz").c_str(), "wb");
    // The twelve bytes not listed are zero. The array is as long as a complete header, so the
    // refusal must come from its contents and not from a short read.
    const unsigned char header[18] = {0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    std::fwrite(header, 1, sizeof header, f);
    std::fclose(f);
  }
  const auto bad = run_kor({"info", path("bad.koz")});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("bad.koz"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.out, "");
}

TEST_F(kor_cli, every_thread_count_writes_the_same_files) {
  const std::string in = testdata_path("camera_512_gray8.bmp");
  // The run with one thread has to come first, since its files are the reference for the other
  // two; in that first round the files are compared with themselves.
  for (const char* threads : {"1", "3", "16"}) {
    SCOPED_TRACE(threads);
    const std::string t = threads;
    ASSERT_EQ(run_kor({"encode", in, path(t + ".koz"), "--wavelet", "daub6", "--threads", threads}).exit_code, 0);
    // The equals form is used here and the separate form in the other two commands, so both
    // spellings of the option are exercised.
    ASSERT_EQ(run_kor({"decode", path(t + ".koz"), path(t + "-decoded.bmp"), "--threads=" + t}).exit_code, 0);
    ASSERT_EQ(run_kor({"compress", in, path(t + "-compressed.bmp"), "--threads", threads}).exit_code, 0);
    EXPECT_EQ(file_bytes(path(t + ".koz")), file_bytes(path("1.koz")));
    EXPECT_EQ(file_bytes(path(t + "-decoded.bmp")), file_bytes(path("1-decoded.bmp")));
    EXPECT_EQ(file_bytes(path(t + "-compressed.bmp")), file_bytes(path("1-compressed.bmp")));
  }
}
