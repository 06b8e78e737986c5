// Batches: `kor COMMAND IN... -o DIR` writes each result into DIR under its
// input's name, across worker processes; a failed file stops no other and
// leaves nothing behind, and the exit status says whether any failed.

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bmp_fixtures.h"
#include "kor_runner.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Inputs and the results of single runs go directly into dir_, while batches write into out_ below
// it. That keeps a listing of out_ down to what a batch left there.
class kor_batch : public ::testing::Test {
 protected:
  std::string dir_ = temp_dir();
  std::string out_ = dir_ + "/out";
  void SetUp() override { fs::create_directory(out_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
};

}  // namespace

// Mixes two kinds of failure, a file that is not a bitmap and a file that does not exist, with
// three good inputs on three workers.
TEST_F(kor_batch, one_bad_file_among_good_ones_fails_alone) {
  const std::vector<std::string> good = {testdata_path("spot_16x16_gray8.bmp"),
                                         testdata_path("chelsea_256_gray8.bmp"),
                                         testdata_path("camera_512_gray8.bmp")};
  std::ofstream(path("bad.bmp")) << "no picture in here, only these words";
  // The failing inputs stand between good ones, so a batch that stopped at its first failure would
  // lose chelsea and camera.
  const std::vector<std::string> args = {"encode", good[0], path("bad.bmp"), good[1],
                                         path("gone.bmp"), good[2], "-o", out_, "--jobs", "3",
                                         "--wavelet", "daub4"};
  const auto run = run_kor(args);
  EXPECT_EQ(run.exit_code, 1);
  // Each failure on its own line, in whatever order the workers finished.
  auto errors = lines_of(run.err);
  // Sorting makes the comparison independent of which worker finished first; both lines share the
  // same prefix, so bad.bmp comes before gone.bmp.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "kor: " + path("bad.bmp") + ": Not a bitmap image",
                        "kor: " + path("gone.bmp") + ": cannot read: No such file or directory"}));
  // The good ones are written exactly as single runs write them; nothing else.
  EXPECT_EQ(files_in(out_), (std::vector<std::string>{"camera_512_gray8.koz", "chelsea_256_gray8.koz",
                                                      "spot_16x16_gray8.koz"}));
  for (const auto& in : good) {
    const std::string name = fs::path(in).stem().string() + ".koz";
    // The reference run needs the same wavelet option as the batch, since the choice affects the
    // coefficients and is recorded in the header.
    ASSERT_EQ(run_kor({"encode", in, path(name), "--wavelet", "daub4"}).exit_code, 0);
    EXPECT_EQ(file_bytes(out_ + "/" + name), file_bytes(path(name))) << name;
  }
  // The table, in the order of the inputs.
  const auto table = lines_of(run.out);
  // One heading, five rows and the closing count make seven lines.
  ASSERT_EQ(table.size(), 7u) << run.out;
  EXPECT_EQ(table[0].rfind("input", 0), 0u) << table[0];
  for (const char* column : {"output", "result", "size", "bytes", "bpp", "ratio", "planes", "time"})
    EXPECT_NE(table[0].find(column), std::string::npos) << column;
  const char* results[] = {"ok", "failed", "ok", "failed", "ok"};
  const std::string inputs[] = {good[0], path("bad.bmp"), good[1], path("gone.bmp"), good[2]};
  for (int k = 0; k < 5; ++k) {
    // Row k + 1 belongs to input k, failed ones included. The space after the name makes sure that
    // the whole path was matched and not just the start of a longer one.
    EXPECT_EQ(table[k + 1].rfind(inputs[k] + " ", 0), 0u) << table[k + 1];
    EXPECT_NE(table[k + 1].find(std::string("  ") + results[k]), std::string::npos) << table[k + 1];
  }
  // Row 3 is the third input, chelsea; its byte count is compared with the size of the file on
  // disk.
  EXPECT_NE(table[3].find("256 x 256"), std::string::npos) << table[3];
  EXPECT_NE(table[3].find(std::to_string(fs::file_size(out_ + "/chelsea_256_gray8.koz"))), std::string::npos)
      << table[3];
  EXPECT_EQ(table[6], "5 files: 3 written, 2 failed");
}

TEST_F(kor_batch, every_picture_command_runs_as_a_batch) {
  const std::vector<std::string> inputs = {testdata_path("spot_16x16_gray8.bmp"),
                                           testdata_path("gradient_8x8_gray8.bmp")};
  for (const char* command : {"gray", "compress", "tmap"}) {
    // The three commands give their results the same .bmp names, so a file left by the previous
    // command could hide one that the current command failed to write.
    fs::remove_all(out_);
    fs::create_directory(out_);
    const auto run = run_kor({command, inputs[0], inputs[1], "-o", out_, "--quiet"});
    EXPECT_EQ(run.exit_code, 0) << command << run.err;
    // With --quiet a successful batch prints no table and no closing count.
    EXPECT_EQ(run.out, "");
    for (const auto& in : inputs) {
      const std::string name = fs::path(in).stem().string() + ".bmp";
      ASSERT_EQ(run_kor({command, in, path(name)}).exit_code, 0);
      EXPECT_EQ(file_bytes(out_ + "/" + name), file_bytes(path(name))) << command << " " << name;
    }
  }
  // Zerotree files back to pictures.
  ASSERT_EQ(run_kor({"encode", inputs[0], inputs[1], "-o", out_}).exit_code, 0);
  // Decoding gets its own directory because out_ still holds the .bmp files of the last command in
  // the loop, which have the same names as the decoded ones.
  fs::create_directory(path("decoded"));
  // Uses the long spelling --output-dir, where the other batches here use -o.
  const auto run = run_kor({"decode", out_ + "/spot_16x16_gray8.koz", out_ + "/gradient_8x8_gray8.koz",
                            "--output-dir", path("decoded")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(files_in(path("decoded")), (std::vector<std::string>{"gradient_8x8_gray8.bmp", "spot_16x16_gray8.bmp"}));
  EXPECT_EQ(lines_of(run.out).back(), "2 files: 2 written, 0 failed");
}

// Status 2 is expected where the arguments themselves are refused, and 1 where they are acceptable
// but the output directory does not exist. In each case there must be one line of error and no
// file in out_.
TEST_F(kor_batch, a_batch_that_cannot_be_named_or_placed_is_refused) {
  const std::string in = testdata_path("spot_16x16_gray8.bmp");
  fs::create_directory(path("other"));
  // The same file name in another directory: both inputs would have to become spot_16x16_gray8.bmp
  // in out_.
  fs::copy_file(in, path("other/spot_16x16_gray8.bmp"));
  struct tcase {
    std::vector<std::string> args;
    int exit_code;
  } cases[] = {
      {{"gray", in, path("other/spot_16x16_gray8.bmp"), "-o", out_}, 2},  // one output for two inputs
      {{"encode", in, "-o", out_, "--map", path("m.bmp")}, 2},
      {{"decode", in, "-o", out_, "--every-pass", path("p")}, 2},
      {{"gray", in, "-o", out_, "--jobs", "0"}, 2},
      {{"gray", in, path("x.bmp"), "--jobs", "2"}, 2},
      {{"compare", in, in, "-o", out_}, 2},
      {{"gray", in, "-o", path("missing")}, 1},
  };
  for (const auto& c : cases) {
    const auto run = run_kor(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << run.err;
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    EXPECT_TRUE(files_in(out_).empty());
  }
  EXPECT_EQ(run_kor({"gray", in, "-o", path("missing")}).err,
            "kor: " + path("missing") + ": cannot write into: No such file or directory\n");
}

// Runs the program on a pseudo-terminal, because the progress line is expected only when standard
// error is a terminal; run_kor at the end covers the other case.
TEST_F(kor_batch, a_terminal_sees_a_progress_line_that_is_cleared_at_the_end) {
  const std::string in = testdata_path("spot_16x16_gray8.bmp");
  const std::string other = testdata_path("gradient_8x8_gray8.bmp");
  std::string program = KOR_BINARY;
  std::vector<std::string> words = {program, "gray", in, other, "-o", out_, "--jobs", "1"};
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not be changed or resized until execv has
  // used them.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string out_path = path("table.txt");
  int terminal = -1;
  // Output still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Standard error stays the terminal; the table goes to a file.
    FILE* table = std::freopen(out_path.c_str(), "w", stdout);
    // _exit leaves the child without running the exit handlers it inherited from the test process.
    // The 127 then fails the status check in the parent.
    if (table == nullptr) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string screen;
  char buffer[256];
  // The terminal is drained before waitpid: a child blocked on a full terminal buffer would never
  // exit. On Linux the read fails, rather than returning 0, once the child's side is closed, so
  // both results end the loop.
  for (;;) {
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    screen.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(terminal);
  // The exit status has a meaning only if the child ended normally and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The carriage return goes back to the start of the line and ESC [K erases what is left of the
  // older text, so each update replaces the one before.
  EXPECT_NE(screen.find("\rkor: 0 of 2 done, 0 failed\033[K"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\rkor: 2 of 2 done, 0 failed\033[K"), std::string::npos) << screen;
  // Without four characters the substr below would start from a wrapped-around position and throw.
  ASSERT_GE(screen.size(), 4u);
  // The last four characters are a return and an erase with no text after them, which leaves the
  // line blank.
  EXPECT_EQ(screen.substr(screen.size() - 4), "\r\033[K") << screen;
  const auto table = file_bytes(out_path);
  EXPECT_EQ(lines_of(std::string(table.begin(), table.end())).back(), "2 files: 2 written, 0 failed");
  // Not a terminal: no progress line at all.
  EXPECT_EQ(run_kor({"gray", in, other, "-o", out_}).err, "");
}
