#pragma once
// Replacing a file so that it is always either the old file or the whole new
// one: the new contents go into a temporary file in the same folder, which is
// renamed over the old file once complete. Through a symbolic link the file
// it names is replaced, not the link; the new file keeps the old one's
// permissions (a new file gets the default ones). A failed or interrupted
// write leaves the old file (or none) and no temporary: the temporary files
// of this process are also removed when it is stopped by SIGINT, SIGTERM,
// SIGHUP or SIGPIPE.
//
// Failures come back as the operating system's error number; the callers
// word their own messages.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Makes a file from a mkstemp pattern ("/tmp/kor-XXXXXX") and remembers it
// for removal on a stopping signal; its descriptor, or -1 with errno set.
int make_temp_file(const std::string& pattern, std::string& made);
// The file is no longer removed on a stopping signal (it was renamed into
// place, or removed).
void forget_temp_file(const std::string& path);
// Writes all `size` bytes; false with `error_number` set.
bool write_all_bytes(int fd, const std::uint8_t* data, std::size_t size, int& error_number);
// "." for a bare name, "/" for a file at the root.
std::string folder_of(const std::string& path);
// $TMPDIR, or /tmp.
std::string temp_folder();

// A file of the process's own in the temporary folder, removed when the
// object goes (or the process is stopped by a signal).
class ttemp_file {
 public:
  ttemp_file() = default;
  ~ttemp_file();
  ttemp_file(const ttemp_file&) = delete;
  ttemp_file& operator=(const ttemp_file&) = delete;

  // Makes the (empty) file; 1, or 0 with error().
  int open();
  const std::string& path() const { return path_; }
  int error() const { return error_; }

 private:
  std::string path_;
  int error_ = 0;
};

class tfile_replacement {
 public:
  explicit tfile_replacement(std::string path);
  // Removes the temporary file unless commit() put it in place.
  ~tfile_replacement();
  tfile_replacement(const tfile_replacement&) = delete;
  tfile_replacement& operator=(const tfile_replacement&) = delete;

  // Makes the temporary file beside the file replaced; 1, or 0 with error().
  int open();
  // Appends bytes to the temporary file; 1, or 0 with error().
  int write(const std::uint8_t* data, std::size_t size);
  // Closes the temporary file and renames it over the target; 1, or 0 with
  // error() (the old file then untouched).
  int commit();

  // The temporary file, for writers that take a name.
  const std::string& temp_path() const { return temp_path_; }
  // What is replaced: the path, or where its symbolic link points.
  const std::string& target() const { return target_; }
  int error() const { return error_; }

 private:
  int fail(int error_number);

  std::string path_;
  std::string target_;
  std::string temp_path_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

// The whole file at once through a tfile_replacement: 0 when `path` holds
// `bytes`, else the error number of what failed (nothing replaced then).
int replace_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
