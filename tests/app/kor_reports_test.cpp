// What `kor` says: the summary of each command, the reports behind
// --verbose, nothing but errors with --quiet, one-line errors with the
// system's reason, compare's reading rules and the rate–distortion table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bmp_fixtures.h"
#include "kor_runner.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own fixture object, so dir_ is fetched afresh for each one. path() only joins
// names; it creates nothing and checks nothing, which lets the tests name files that must not
// exist.
class kor_reports : public ::testing::Test {
 protected:
  std::string dir_ = temp_dir();
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
};

// The summary without its time line(s), which vary from run to run.
std::string without_times(const std::string& summary) {
  // Both prefixes are tested with rfind at position 0, which looks at the start of the line only.
  // Each kept line gets its newline back, so expected texts must end in one too.
  std::string kept;
  for (const auto& line : lines_of(summary))
    if (line.rfind("Time: ", 0) != 0 && line.rfind("Times: ", 0) != 0) kept += line + "\n";
  return kept;
}

// "Time: 0.3 ms" or "Times: transform 0.1 ms, ..., total 0.3 ms" — a number
// of milliseconds in every part.
void expect_ms(const std::string& summary, const char* label, int parts) {
  // A missing label gives an empty value, so no part is found and the count at the end reports it
  // with the whole summary.
  const std::string value = value_after(summary, label);
  int found = 0;
  // Each " ms" marks the end of one part; the search resumes one character further on, so none is
  // counted twice.
  for (std::size_t at = value.find(" ms"); at != std::string::npos; at = value.find(" ms", at + 1)) {
    // Walks back from the space over digits and dots. In "transform 0.1 ms" it stops in front of
    // the 0; if no number stands there, begin stays equal to at and the check below fails.
    std::size_t begin = at;
    while (begin > 0 && (std::isdigit(static_cast<unsigned char>(value[begin - 1])) || value[begin - 1] == '.'))
      --begin;
    EXPECT_LT(begin, at) << value;
    ++found;
  }
  EXPECT_EQ(found, parts) << summary;
}

// Drops the two lines that name the operands and how they were read, so runs with swapped or
// differently read operands can be compared by their figures alone.
std::string figures_of(const std::string& compare_output) {
  std::string figures;
  for (const auto& line : lines_of(compare_output))
    if (line.rfind("Original: ", 0) != 0 && line.rfind("Decoded: ", 0) != 0) figures += line + "\n";
  return figures;
}

}  // namespace

TEST_F(kor_reports, each_command_ends_with_a_summary_of_its_figures) {
  const std::string in = testdata_path("spot_16x16_gray8.bmp");
  const std::string koz = path("s.koz");
  const auto encoded = run_kor({"encode", in, koz});
  ASSERT_EQ(encoded.exit_code, 0) << encoded.err;
  EXPECT_EQ(encoded.err, "");
  // The expected summary rests on this size: 121 * 8 / 256 = 3.78125 bits per pixel, printed as
  // 3.7812, and 256 / 121 = 2.1157, printed as 2.12.
  ASSERT_EQ(fs::file_size(koz), 121u);
  EXPECT_EQ(without_times(encoded.out),
            "Input: " + in + "\nOutput: " + koz +
                "\nImage: 16 x 16\nWavelet: Haar Wavelet\n"
                "Kept coefficients: 256 of 256 (100.00 %)\n"
                "File size: 121 bytes\nBits per pixel: 3.7812\n"
                "Compression ratio: 2.12 : 1 (against 256 bytes of 8-bit gray)\n"
                "Bit planes coded: 7 of 7\n");
  expect_ms(encoded.out, "Times: ", 4);

  // Decodes the file just encoded, so size, bits per pixel and ratio must come out the same. The
  // decoder adds the planes it read and has no line for kept coefficients.
  const auto decoded = run_kor({"decode", koz, path("s.bmp")});
  ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
  EXPECT_EQ(without_times(decoded.out),
            "Input: " + koz + "\nOutput: " + path("s.bmp") +
                "\nImage: 16 x 16\nWavelet: Haar Wavelet\n"
                "File size: 121 bytes\nBits per pixel: 3.7812\n"
                "Compression ratio: 2.12 : 1 (against 256 bytes of 8-bit gray)\n"
                "Bit planes coded: 7 of 7\nBit planes read: 7\n");
  expect_ms(decoded.out, "Time: ", 1);

  // A cap, decimation and another wavelet: 33 bytes = 18 + 15 for 64 pixels.
  const std::string gradient = testdata_path("gradient_8x8_gray8.bmp");
  const auto capped = run_kor({"encode", gradient, path("g.koz"), "--wavelet", "daub4", "--percent",
                               "50", "--max-planes", "4"});
  ASSERT_EQ(capped.exit_code, 0) << capped.err;
  // The size again fixes the figures: 33 * 8 / 64 = 4.125 bits per pixel and 64 / 33 = 1.94. Half
  // of the 64 coefficients is 32, and the cap leaves 4 of 10 planes coded.
  ASSERT_EQ(fs::file_size(path("g.koz")), 33u);
  EXPECT_EQ(without_times(capped.out),
            "Input: " + gradient + "\nOutput: " + path("g.koz") +
                "\nImage: 8 x 8\nWavelet: Daub4 Wavelet\n"
                "Kept coefficients: 32 of 64 (50.00 %)\n"
                "File size: 33 bytes\nBits per pixel: 4.1250\n"
                "Compression ratio: 1.94 : 1 (against 64 bytes of 8-bit gray)\n"
                "Bit planes coded: 4 of 10\n");
  // The decoder must still report the 10 planes the image had, although only the 4 in the file can
  // be read.
  const auto partly = run_kor({"decode", path("g.koz"), path("g.bmp")});
  EXPECT_NE(partly.out.find("Bit planes coded: 4 of 10\nBit planes read: 4\n"), std::string::npos)
      << partly.out;

  // No --percent is given here or for tmap below, and the expected shares differ: encode kept all
  // 256 coefficients, compress keeps 25 (25 / 256 = 9.77 %) and tmap 128. A changed default shows
  // up in these lines.
  const auto compressed = run_kor({"compress", in, path("c.bmp")});
  ASSERT_EQ(compressed.exit_code, 0) << compressed.err;
  EXPECT_EQ(without_times(compressed.out),
            "Input: " + in + "\nOutput: " + path("c.bmp") +
                "\nImage: 16 x 16\nWavelet: Haar Wavelet\nKept coefficients: 25 of 256 (9.77 %)\n");
  expect_ms(compressed.out, "Times: ", 4);

  const auto mapped = run_kor({"tmap", in, path("t.bmp"), "--wavelet", "daub6"});
  EXPECT_EQ(without_times(mapped.out),
            "Input: " + in + "\nOutput: " + path("t.bmp") +
                "\nImage: 16 x 16\nWavelet: Daub6 Wavelet\nKept coefficients: 128 of 256 (50.00 %)\n");
  expect_ms(mapped.out, "Time: ", 1);

  // A gray conversion involves no wavelet, so its summary ends with the image size. The sides are
  // odd and unequal, unlike those of the other inputs in this test.
  const auto gray = run_kor({"gray", testdata_path("odd_13x7_gray8.bmp"), path("g13.bmp")});
  EXPECT_EQ(without_times(gray.out), "Input: " + testdata_path("odd_13x7_gray8.bmp") + "\nOutput: " +
                                         path("g13.bmp") + "\nImage: 13 x 7\n");
  expect_ms(gray.out, "Time: ", 1);
}

TEST_F(kor_reports, verbose_shows_every_report_box_as_a_block_and_quiet_only_errors) {
  const std::string in = testdata_path("spot_16x16_gray8.bmp");
  const auto verbose = run_kor({"encode", in, path("v.koz"), "--verbose"});
  ASSERT_EQ(verbose.exit_code, 0) << verbose.err;
  // Caption in brackets, the text, a blank line; the summary after the boxes.
  const std::string boxes = verbose.out.substr(0, verbose.out.find("Input: "));
  EXPECT_EQ(boxes.rfind("[Zerotree Encoding]\nTransform complete.\n\n"
                        "[Zerotree Encoding]\nMax value: 127.00\nThreshold:  64.00\n"
                        "Max Bit Plane: 7\nSelected Max Bit Plane: 7\n\n"
                        "[Zerotree Encoding Time]\nTransform Time:      0\n",
                        0),
            0u)
      << boxes;
  // The second run writes to the same v.koz because the summary contains the output path; another
  // name would make the texts differ. It also leaves v.koz in place for the decode and the byte
  // comparison below.
  EXPECT_EQ(without_times(verbose.out.substr(boxes.size())),
            without_times(run_kor({"encode", in, path("v.koz")}).out));

  // The order matters: decode reads the v.koz made above and writes q4.bmp, which compare then
  // reads.
  const std::vector<std::vector<std::string>> commands = {
      {"gray", in, path("q1.bmp")},
      {"compress", in, path("q2.bmp")},
      {"tmap", in, path("q3.bmp")},
      {"encode", in, path("q.koz")},
      {"decode", path("v.koz"), path("q4.bmp")},
      {"compare", in, path("q4.bmp")},
      {"info", in},
      {"rd", in},
  };
  // Taken by value, since the list is const and each command needs --quiet appended to its own
  // copy.
  for (auto args : commands) {
    args.push_back("--quiet");
    const auto run = run_kor(args);
    EXPECT_EQ(run.exit_code, 0) << args[0] << run.err;
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err, "") << args[0];
  }
  // Verbosity may change only what is printed: the quiet encoding must equal the one made without
  // --quiet, byte for byte.
  EXPECT_EQ(file_bytes(path("q.koz")), file_bytes(path("v.koz")));
  // Errors still speak.
  const auto failed = run_kor({"gray", path("none.bmp"), path("x.bmp"), "--quiet"});
  // A file that cannot be read gives exit code 1, and the message reaches the error stream in
  // spite of --quiet.
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.err, "kor: " + path("none.bmp") + ": cannot read: No such file or directory\n");
  // The input is readable here, so the contradictory switches alone cause the failure. It has a
  // code of its own, 2, apart from the 1 of a failed file operation.
  EXPECT_EQ(run_kor({"gray", in, path("x.bmp"), "--quiet", "--verbose"}).exit_code, 2);
}

TEST_F(kor_reports, errors_are_one_line_with_the_file_and_the_reason) {
  const std::string in = testdata_path("spot_16x16_gray8.bmp");
  { std::ofstream(path("plain.txt")) << "not a folder"; }
  // The folder stands in for a file both as input and as output, giving "Is a directory" either
  // way. plain.txt is the opposite case: used as a parent folder it gives "Not a directory".
  fs::create_directory(path("folder"));
  struct tcase {
    std::vector<std::string> args;
    // Held without the line end, which the loop adds. As the whole error stream is compared, a
    // second line or a missing newline fails the case.
    std::string expected;
  } cases[] = {
      {{"gray", path("missing.bmp"), path("o.bmp")},
       "kor: " + path("missing.bmp") + ": cannot read: No such file or directory"},
      {{"compress", path("folder"), path("o.bmp")}, "kor: " + path("folder") + ": cannot read: Is a directory"},
      {{"decode", path("folder"), path("o.bmp")}, "kor: " + path("folder") + ": cannot read: Is a directory"},
      {{"info", path("missing.koz")}, "kor: " + path("missing.koz") + ": cannot read: No such file or directory"},
      {{"gray", in, "/nonexistent/o.bmp"}, "kor: /nonexistent/o.bmp: cannot write: No such file or directory"},
      {{"gray", in, path("plain.txt/o.bmp")}, "kor: " + path("plain.txt/o.bmp") + ": cannot write: Not a directory"},
      {{"encode", in, path("folder")}, "kor: " + path("folder") + ": cannot write: Is a directory"},
      {{"encode", in, path("o.koz"), "--map", "/nonexistent/m.bmp"},
       "kor: /nonexistent/m.bmp: cannot write: No such file or directory"},
      {{"compare", in, path("missing.koz")}, "kor: " + path("missing.koz") + ": cannot read: No such file or directory"},
      {{"rd", path("plain.txt")}, "kor: " + path("plain.txt") + ": Not a bitmap image"},
  };
  for (const auto& c : cases) {
    const auto run = run_kor(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.expected;
    EXPECT_EQ(run.err, c.expected + "\n");
    EXPECT_EQ(run.out, "") << c.expected;
  }
  // The cases share these output names, so one check after the loop covers them all. For o.koz it
  // means that an encode whose --map file cannot be written must not leave the zerotree file
  // behind either.
  EXPECT_FALSE(fs::exists(path("o.bmp")));
  EXPECT_FALSE(fs::exists(path("o.koz")));
}

TEST_F(kor_reports, compare_says_how_it_read_each_operand_and_levels_makes_it_symmetric) {
  // A gray-ramp original and its gray image: the conversion takes some
  // levels g to g - 1, so the two files differ as levels.
  const std::string a = testdata_path("camera_512_gray8.bmp");
  const std::string b = path("b.bmp");
  ASSERT_EQ(run_kor({"gray", a, b}).exit_code, 0);
  // These are the figures of a zero difference; 200 dB stands for the ratio that would otherwise
  // be infinite.
  const std::string identical =
      "Average Pixel Error: 0.0000%\nPSNR: 200.0000 dB\nMSE: 0.0000\nMax Difference: 0\n";
  const std::string converted = "(read through the gray conversion of its colours)";
  const std::string as_levels = "(gray-ramp BMP, read as its levels)";

  // ORIGINAL converted, DECODED a result read as levels: what kor made from it.
  const auto ab = run_kor({"compare", a, b});
  EXPECT_EQ(ab.out, "Original: " + a + " " + converted + "\nDecoded: " + b + " " + as_levels + "\n" + identical);
  // Swapped, the two readings differ: the surprise --levels removes.
  const auto ba = run_kor({"compare", b, a});
  // Now b goes through the conversion while a is read as plain levels, so the conversion is no
  // longer matched by the file on the other side.
  EXPECT_NE(figures_of(ba.out), identical);
  // The switch is put before the operands in one run and after them in the other, so both
  // positions are covered along with both operand orders.
  const auto ab_levels = run_kor({"compare", "--levels", a, b});
  const auto ba_levels = run_kor({"compare", b, a, "--levels"});
  EXPECT_EQ(ab_levels.out.rfind("Original: " + a + " " + as_levels + "\n", 0), 0u) << ab_levels.out;
  EXPECT_EQ(figures_of(ab_levels.out), figures_of(ba_levels.out));
  EXPECT_NE(figures_of(ab_levels.out), identical);
  // The figures are not zero but the largest step is 1, which fits a conversion that turns some
  // levels g into g - 1.
  EXPECT_EQ(value_after(ab_levels.out, "Max Difference: "), "1");

  // A file against itself, under either rule; a zerotree file too.
  for (const auto& same : {a, b}) {
    // A file compared with itself has to be read the same way on both sides. Were the second
    // operand read as levels, the ramp file a would differ from its own conversion.
    const auto plain = run_kor({"compare", same, same});
    EXPECT_EQ(plain.out, "Original: " + same + " " + converted + "\nDecoded: " + same +
                             " (the same file as the original, read the same way)\n" + identical);
    EXPECT_EQ(figures_of(run_kor({"compare", "--levels", same, same}).out), identical);
  }
  // The cap of 4 planes is what the "4 of 4 bit planes" below refers to: the count is of planes
  // stored in the file, not of those the image had.
  ASSERT_EQ(run_kor({"encode", a, path("a.koz"), "--max-planes", "4"}).exit_code, 0);
  const auto koz = run_kor({"compare", "--levels", path("a.koz"), path("a.koz")});
  EXPECT_EQ(koz.exit_code, 0) << koz.err;
  EXPECT_EQ(koz.out.rfind("Original: " + path("a.koz") + " (zerotree file, decoded: 4 of 4 bit planes)\n", 0), 0u)
      << koz.out;
  EXPECT_EQ(figures_of(koz.out), identical);
}

TEST_F(kor_reports, rd_rows_are_the_figures_of_separate_encodings_and_comparisons) {
  const std::string in = testdata_path("chelsea_256_gray8.bmp");
  // Each case holds only options that encode also accepts, because they are passed on to the
  // separate encodings below.
  struct tcase {
    std::vector<std::string> options;
  } cases[] = {{{"--wavelet", "daub4"}}, {{"--wavelet", "haar", "--percent", "30"}}, {{"--wavelet", "daub6", "--max-planes", "6"}}};
  for (const auto& c : cases) {
    std::vector<std::string> args = {"rd", in, "--csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto table = run_kor(args);
    ASSERT_EQ(table.exit_code, 0) << table.err;
    const auto rows = lines_of(table.out);
    // The header and at least three rows, so the loop below cannot pass by having next to nothing
    // to compare.
    ASSERT_GE(rows.size(), 4u) << table.out;
    EXPECT_EQ(rows[0], "plane,bytes,bpp,psnr_db,mse");
    // Row 0 is the header, so the index k is also the number of planes kept in that row's
    // encoding.
    for (std::size_t k = 1; k < rows.size(); ++k) {
      const std::string koz = path("k" + std::to_string(k) + ".koz");
      std::vector<std::string> encode = {"encode", in, koz, "--max-planes", std::to_string(k)};
      // Leaves out the case's own cap so that --max-planes k is the only one. The value is
      // recognised by its text "6", so a case with another cap, or another option with the value
      // 6, needs this filter changed.
      for (const auto& option : c.options)
        if (option != "--max-planes" && option != "6") encode.push_back(option);
      const auto encoded = run_kor(encode);
      ASSERT_EQ(encoded.exit_code, 0) << encoded.err;
      const auto compared = run_kor({"compare", in, koz});
      ASSERT_EQ(compared.exit_code, 0) << compared.err;
      const long long bytes = static_cast<long long>(fs::file_size(koz));
      const std::string psnr = value_after(compared.out, "PSNR: ");
      // Builds the CSV row from texts the other two commands printed, so rounding and number of
      // decimals must agree as well. The PSNR loses its last three characters, " dB".
      const std::string expected = std::to_string(k) + "," + std::to_string(bytes) + "," +
                                   value_after(encoded.out, "Bits per pixel: ") + "," +
                                   psnr.substr(0, psnr.size() - 3) + "," + value_after(compared.out, "MSE: ");
      EXPECT_EQ(rows[k], expected) << args[3];
    }
    // With a cap of 6 the table has to stop there: one header and six rows.
    if (c.options.size() == 4 && c.options[2] == "--max-planes") {
      EXPECT_EQ(rows.size(), 7u);
    }
  }
  // The table form holds the same rows, aligned, after the run's figures.
  const auto table = run_kor({"rd", in, "--wavelet", "daub4"});
  ASSERT_EQ(table.exit_code, 0) << table.err;
  // Only the start is compared, up to the first row. Its figures can be checked by hand: 22 * 8 /
  // 65536 = 0.0027 bits per pixel.
  EXPECT_EQ(table.out.rfind("Rate-distortion: " + in + "\nImage: 256 x 256\nWavelet: Daub4 Wavelet\n"
                            "Kept coefficients: 65536 of 65536 (100.00 %)\nBit planes coded: 14 of 14\n"
                            "plane      bytes       bpp   PSNR (dB)          MSE\n"
                            "    1         22    0.0027     12.8935    3366.4066\n",
                            0),
            0u)
      << table.out;
  expect_ms(table.out, "Times: ", 2);
}
