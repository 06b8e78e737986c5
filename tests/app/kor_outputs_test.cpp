// No run of `kor` destroys a file: an output that is an input is refused
// before anything is written, a failure while writing leaves the old file
// whole and no temporary file behind, a full device and too little memory
// end in a message and exit status 1, and "-" writes the picture to
// standard output.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bmp_fixtures.h"
#include "kor_runner.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs kor under conditions in which writing must fail or go elsewhere, and checks that the user's
// files survive. The pattern is to prepare a work folder, take a snapshot of names and bytes, run
// a command and compare with a second snapshot, so that changed, lost and stray files all show up.
// Helper folders for temporary files or limited runs lie beside the work folder, outside the
// snapshot. Full devices, file-size limits and memory limits provoke the failures, and later runs
// without the obstacle show that the same kind of command can succeed.
class kor_outputs : public ::testing::Test {
 protected:
  std::string dir_ = temp_dir();
  // Must stay below the folder it is built from, because members are initialised in the order of
  // their declaration.
  std::string work_ = dir_ + "/work";
  void SetUp() override { fs::create_directory(work_); }
  std::string path(const std::string& name) const { return work_ + "/" + name; }

  // Every file in the work folder with its bytes.
  std::map<std::string, std::vector<std::uint8_t>> snapshot() const {
    // Keyed by name, so comparing two maps finds additional and missing files as well as changed
    // bytes. Permissions are not part of it.
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& name : files_in(work_)) files[name] = file_bytes(path(name));
    return files;
  }
};

// The stream is a temporary that is closed at the end of the statement, so the text is on disk
// before the next command starts. An existing file is replaced.
void write_text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// While it lives, kor's temporary files for devices and standard output go
// to `folder`.
class ttemp_folder {
 public:
  explicit ttemp_folder(const std::string& folder) {
    // The old value is copied into a string because the pointer from getenv may become invalid
    // once the variable is set anew. The comma keeps both assignments under the condition.
    if (const char* old = std::getenv("TMPDIR")) saved_ = old, had_ = true;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~ttemp_folder() {
    // A variable that did not exist is removed again and not set to an empty string, which other
    // programs could treat differently.
    if (had_) setenv("TMPDIR", saved_.c_str(), 1);
    else unsetenv("TMPDIR");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// The feature test sits in a nested condition because a preprocessor without it could not even
// parse the call, although the first half of a joined condition was false.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

}  // namespace

TEST_F(kor_outputs, an_output_that_is_an_input_is_refused_before_anything_is_written) {
  fs::copy_file(testdata_path("spot_16x16_gray8.bmp"), path("in.bmp"));
  ASSERT_EQ(run_kor({"encode", path("in.bmp"), path("in.koz")}).exit_code, 0);
  // A one-pass zerotree file under a name its own --every-pass would write.
  ASSERT_EQ(run_kor({"encode", path("in.bmp"), path("p-1.bmp"), "--max-planes", "1"}).exit_code, 0);
  // The hard link and the symbolic link reach the input under other names, so comparing path
  // strings would not be enough to recognise it.
  fs::create_hard_link(path("in.bmp"), path("link.bmp"));
  fs::create_symlink(path("in.bmp"), path("sym.bmp"));
  const auto before = snapshot();

  // The decode case names a harmless main output, but pass 1 with the prefix p would land on the
  // input itself. In the last case the output folder is the input's own, so the derived name
  // equals the input.
  struct tcase {
    std::vector<std::string> args;
    std::string output;  // the refused one
    std::string input;
  } cases[] = {
      {{"gray", path("in.bmp"), path("in.bmp")}, path("in.bmp"), path("in.bmp")},
      {{"compress", path("in.bmp"), path("link.bmp")}, path("link.bmp"), path("in.bmp")},
      {{"tmap", path("in.bmp"), path("sym.bmp")}, path("sym.bmp"), path("in.bmp")},
      {{"encode", path("in.bmp"), path("in.bmp")}, path("in.bmp"), path("in.bmp")},
      {{"encode", path("in.bmp"), path("new.koz"), "--map", path("link.bmp")}, path("link.bmp"), path("in.bmp")},
      {{"decode", path("in.koz"), path("in.koz")}, path("in.koz"), path("in.koz")},
      {{"decode", path("p-1.bmp"), path("new.bmp"), "--every-pass", path("p")}, path("p-1.bmp"), path("p-1.bmp")},
      {{"gray", path("in.bmp"), "-o", work_}, path("in.bmp"), path("in.bmp")},
  };
  for (const auto& c : cases) {
    const auto run = run_kor(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args[0] << " " << c.output;
    EXPECT_EQ(lines_of(run.err),
              std::vector<std::string>{"kor: " + c.output + ": is the same file as the input " + c.input +
                                       "; nothing written"})
        << run.err;
    // Also shows that the harmless first output of the map and pass cases was not created: every
    // output has to be checked before the first one is written.
    EXPECT_EQ(snapshot(), before) << c.args[0] << " " << c.output;
  }
  // Under another name, the same command writes.
  ASSERT_EQ(run_kor({"decode", path("p-1.bmp"), path("new.bmp"), "--every-pass", path("q")}).exit_code, 0);
  EXPECT_TRUE(read_gray_bmp(path("q-1.bmp")).valid);
}

TEST_F(kor_outputs, a_write_that_fails_midway_leaves_the_old_file_and_no_temporary_one) {
  const std::string in = testdata_path("chelsea_256_gray8.bmp");
  ASSERT_EQ(run_kor({"encode", in, path("c.koz")}).exit_code, 0);
  // Twice the limit set below, so encoding this picture again is certain to hit the limit partway
  // through the file.
  ASSERT_GT(fs::file_size(path("c.koz")), 8192u);
  // In the map case a single plane keeps the zerotree file small, so that the map is what exceeds
  // the limit. The snapshot then requires that the finished zerotree file is gone too.
  struct tcase {
    std::vector<std::string> args;
    std::string output;
    std::string message;  // after "kor: OUTPUT: "
  } cases[] = {
      {{"gray", in, path("old.bmp")}, path("old.bmp"), "cannot write: File too large"},
      {{"compress", in, path("old.bmp")}, path("old.bmp"), "cannot write: File too large"},
      {{"tmap", in, path("old.bmp")}, path("old.bmp"), "cannot write: File too large"},
      {{"decode", path("c.koz"), path("old.bmp")}, path("old.bmp"), "cannot write: File too large"},
      // The encoder's own words: the file is named in the text.
      {{"encode", in, path("old.koz")}, in, "Problem writing file " + path("old.koz") + "."},
      {{"encode", in, path("small.koz"), "--max-planes", "1", "--map", path("old.bmp")}, path("old.bmp"),
       "cannot write: File too large"},
  };
  for (const auto& c : cases) {
    // The old files are written anew and the snapshot taken afterwards in every round, so one case
    // cannot affect the next.
    write_text(path("old.bmp"), "the old picture");
    write_text(path("old.koz"), "the old zerotree file");
    const auto before = snapshot();
    tkor_limits limits;
    limits.file_size = 4096;
    const auto run = run_kor(c.args, "", limits);
    EXPECT_EQ(run.exit_code, 1) << c.args[0];
    EXPECT_EQ(run.err, "kor: " + c.output + ": " + c.message + "\n") << c.args[0];
    EXPECT_EQ(snapshot(), before) << c.args[0];
  }
  // Without the limit the old file is replaced, keeping its permissions.
  fs::permissions(path("old.bmp"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(run_kor({"gray", in, path("old.bmp")}).exit_code, 0);
  EXPECT_TRUE(read_gray_bmp(path("old.bmp")).valid);
  EXPECT_EQ(fs::status(path("old.bmp")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(kor_outputs, a_full_device_fails_every_command_with_its_reason) {
  const std::string in = testdata_path("spot_16x16_gray8.bmp");
  ASSERT_EQ(run_kor({"encode", in, path("s.koz")}).exit_code, 0);
  fs::create_directory(dir_ + "/tmp");
  // Declared after the input is encoded and in force until the test ends, so every failing command
  // below puts its temporary files in the watched folder.
  ttemp_folder temp(dir_ + "/tmp");
  const std::vector<std::vector<std::string>> cases = {
      {"gray", in, "/dev/full"},
      {"compress", in, "/dev/full"},
      {"tmap", in, "/dev/full"},
      {"encode", in, "/dev/full"},
      {"encode", in, path("m.koz"), "--map", "/dev/full"},
      {"decode", path("s.koz"), "/dev/full"},
  };
  // For the map case this also means that no zerotree file may remain, although only the map goes
  // to the full device.
  const auto before = snapshot();
  for (const auto& args : cases) {
    const auto run = run_kor(args);
    EXPECT_EQ(run.exit_code, 1) << args[0];
    EXPECT_EQ(run.err, "kor: /dev/full: cannot write: No space left on device\n") << args[0];
    EXPECT_EQ(snapshot(), before) << args[0];
    for (const auto& name : files_in(dir_ + "/tmp"))  // the runner's own folders aside
      EXPECT_EQ(name.rfind("kor-test-", 0), 0u) << args[0] << ": " << name;
  }
}

TEST_F(kor_outputs, too_little_memory_for_a_large_picture_fails_every_command_cleanly) {
  if (sanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
  // 4096 x 4096 needs 16 MB of pixels and 64 MB per float matrix; kor
  // starts in far less than the limit.
  const int side = 4096;
  write_indexed_bmp(path("big.bmp"), side, side, gray_ramp(),
                    std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side, 100));
  // The zerotree input is made without a limit, because the limited runs could not produce it.
  ASSERT_EQ(run_kor({"encode", path("big.bmp"), path("big.koz")}).exit_code, 0);
  fs::create_directory(dir_ + "/out");
  const std::string out = dir_ + "/out";
  tkor_limits limits;
  // 30 MiB, less than half of one 64 MB float matrix for this picture.
  limits.address_space = 30LL << 20;
  // A control run: if the program could not even start, every case below would fail with the wrong
  // cause.
  ASSERT_EQ(run_kor({"--version"}, "", limits).exit_code, 0) << "kor must start under the limit";
  const std::vector<std::vector<std::string>> cases = {
      {"gray", path("big.bmp"), out + "/g.bmp"},
      {"compress", path("big.bmp"), out + "/c.bmp"},
      {"tmap", path("big.bmp"), out + "/t.bmp"},
      {"encode", path("big.bmp"), out + "/e.koz", "--map", out + "/m.bmp"},
      {"decode", path("big.koz"), out + "/d.bmp", "--every-pass", out + "/p"},
      {"compare", path("big.bmp"), path("big.koz")},
      {"rd", path("big.bmp")},
      {"info", path("big.bmp")},
      {"gray", path("big.bmp"), "-o", out},
  };
  for (const auto& args : cases) {
    const auto run = run_kor(args, "", limits);
    EXPECT_EQ(run.exit_code, 1) << args[0] << run.err;
    const auto lines = lines_of(run.err);
    // Needed because the loop over the lines would accept an empty error stream.
    EXPECT_FALSE(lines.empty()) << args[0];
    // The prefix ends after the dot, so it fits both the bitmap and the zerotree input, whichever
    // the command names.
    for (const auto& line : lines) EXPECT_EQ(line.rfind("kor: " + path("big."), 0), 0u) << line;
    EXPECT_TRUE(files_in(out).empty()) << args[0];
  }
}

TEST_F(kor_outputs, a_dash_writes_the_picture_to_standard_output_and_the_summary_to_stderr) {
  const std::string in = testdata_path("spot_16x16_gray8.bmp");
  ASSERT_EQ(run_kor({"encode", in, path("s.koz")}).exit_code, 0);
  // Each pair holds the same command twice, first to standard output and then to a file, which
  // serves as the expected bytes for that round.
  const std::vector<std::vector<std::string>> pairs[] = {
      {{"gray", in, "-"}, {"gray", in, path("f.bmp")}},
      {{"compress", in, "-", "--percent", "20"}, {"compress", in, path("f.bmp"), "--percent", "20"}},
      {{"tmap", in, "-"}, {"tmap", in, path("f.bmp")}},
      {{"decode", path("s.koz"), "-"}, {"decode", path("s.koz"), path("f.bmp")}},
  };
  for (const auto& pair : pairs) {
    const auto piped = run_kor(pair[0]);
    ASSERT_EQ(piped.exit_code, 0) << piped.err;
    ASSERT_EQ(run_kor(pair[1]).exit_code, 0);
    const auto expected = file_bytes(path("f.bmp"));
    EXPECT_EQ(std::vector<std::uint8_t>(piped.out.begin(), piped.out.end()), expected) << pair[0][0];
    // The summary has to move to the error stream, since a single line of text on standard output
    // would corrupt the picture.
    EXPECT_NE(piped.err.find("Output: standard output\n"), std::string::npos) << piped.err;
  }
  // The map picture too, while the zerotree file goes to its file.
  const auto map = run_kor({"encode", in, path("m.koz"), "--map", "-", "--max-planes", "2"});
  ASSERT_EQ(map.exit_code, 0) << map.err;
  // These two letters open every Windows bitmap, so the stream begins with the picture and not
  // with report text.
  EXPECT_EQ(map.out.substr(0, 2), "BM");
  EXPECT_NE(map.err.find("Map picture: standard output\n"), std::string::npos) << map.err;
  // Not for a zerotree file, nor as an input.
  EXPECT_EQ(run_kor({"encode", in, "-"}).exit_code, 2);
  EXPECT_EQ(run_kor({"gray", "-", path("x.bmp")}).exit_code, 2);
}
