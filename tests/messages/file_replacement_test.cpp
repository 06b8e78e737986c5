// Replacing a file whole or not at all: the old file's permissions kept, a
// symbolic link followed, failures with their error number leaving the old
// file and no temporary, an abandoned replacement leaving the old file.

#include "messages/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Sorted because directory iteration has no fixed order. Hidden names are listed as well, so a
// temporary file left behind shows up whatever it is called.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  // The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID and
  // sticky.
  return status.st_mode & 07777;
}

}  // namespace

TEST(file_replacement, replaces_the_contents_keeping_the_permissions) {
  const std::string folder = temp_dir();
  const std::string path = folder + "/picture.bmp";
  std::ofstream(path) << "old";
  ::chmod(path.c_str(), 0640);
  EXPECT_EQ(replace_file(path, bytes_of("new contents")), 0);
  EXPECT_EQ(text_of(path), "new contents");
  // 0640 is not what a new file gets under the common mask 022, so a replacement that merely
  // created a file would be noticed.
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"picture.bmp"}));

  // The mask belongs to the whole process, so it is set to a known value for this one call and
  // then put back. A new file gets 0666 without the bits of 022, which is 0644.
  const mode_t mask = ::umask(022);
  EXPECT_EQ(replace_file(folder + "/new.bmp", bytes_of("x")), 0);
  ::umask(mask);
  EXPECT_EQ(mode_of(folder + "/new.bmp"), 0644u);
}

TEST(file_replacement, through_a_symbolic_link_the_file_it_names_is_replaced) {
  const std::string folder = temp_dir();
  fs::create_directory(folder + "/real");
  std::ofstream(folder + "/real/file.bmp") << "old";
  fs::create_symlink(folder + "/real/file.bmp", folder + "/link.bmp");
  // The class is used directly instead of replace_file, because the temporary's path can be looked
  // at only between open and commit.
  tfile_replacement file(folder + "/link.bmp");
  ASSERT_EQ(file.open(), 1);
  // The temporary has to lie beside the real file, not beside the link: a rename works only within
  // one file system, and the link may point into another.
  EXPECT_EQ(fs::path(file.temp_path()).parent_path(), fs::path(folder + "/real"));
  ASSERT_EQ(file.write(reinterpret_cast<const std::uint8_t*>("new"), 3), 1);
  ASSERT_EQ(file.commit(), 1);
  EXPECT_TRUE(fs::is_symlink(folder + "/link.bmp"));
  EXPECT_EQ(text_of(folder + "/real/file.bmp"), "new");
  EXPECT_EQ(names_in(folder + "/real"), (std::vector<std::string>{"file.bmp"}));
}

TEST(file_replacement, failures_give_their_error_and_leave_the_old_file) {
  const std::string folder = temp_dir();
  // replace_file returns 0 on success and otherwise the errno value, so each cause can be told
  // apart.
  EXPECT_EQ(replace_file(folder + "/missing/x.bmp", bytes_of("x")), ENOENT);
  fs::create_directory(folder + "/a folder");
  EXPECT_EQ(replace_file(folder + "/a folder", bytes_of("x")), EISDIR);
  EXPECT_TRUE(fs::is_directory(folder + "/a folder"));

  // Written but never committed: the old file stays, the temporary goes.
  std::ofstream(folder + "/kept.bmp") << "old";
  {
    // The inner block ends without a commit, so the destructor has to remove the temporary. The
    // exists check before that proves there was one to remove.
    tfile_replacement file(folder + "/kept.bmp");
    ASSERT_EQ(file.open(), 1);
    ASSERT_EQ(file.write(reinterpret_cast<const std::uint8_t*>("half"), 4), 1);
    EXPECT_TRUE(fs::exists(file.temp_path()));
  }
  EXPECT_EQ(text_of(folder + "/kept.bmp"), "old");
  // The listing covers the whole folder, so it also shows that the refused replacement of the
  // directory left nothing behind.
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a folder", "kept.bmp"}));
}
