#pragma once
// The files `kor` reads and writes, handled so that no run destroys one.
// Inputs are checked before the core opens them, so that a failure carries
// the operating system's reason, and each is remembered by device and inode.
// An output that is the same file as a remembered input is refused before
// anything is written. Every output is written into a temporary file in its
// own folder and renamed into place when complete, so a failed or
// interrupted run leaves the old file (or none) — never a part of one. An
// output that exists and is no plain file (a device such as /dev/full, a
// pipe) and "-" (standard output) are written directly, from a temporary
// file in the temporary folder, once the result is complete.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/file_replacement.h"

class timage;

// 1 when `path` can be opened for reading and is no folder; 0 after
// "kor: PATH: cannot read: reason". Remembers the file as an input.
int check_input_file(const std::string& path);
// Forgets every remembered input (a new batch job).
void forget_input_files();

class toutput_file {
 public:
  explicit toutput_file(std::string path);
  // Removes the temporary file unless commit() put it in place.
  ~toutput_file();
  toutput_file(const toutput_file&) = delete;
  toutput_file& operator=(const toutput_file&) = delete;

  // Refuses an output that is an input or a folder, then makes the
  // temporary file. 1, or 0 after the message.
  int open();
  // The temporary file, for writers that take a name (the zerotree encoder).
  const std::string& temp_path() const;
  const std::string& path() const { return path_; }
  // Appends bytes to the temporary file; 1, or 0 after the message.
  int write(const std::vector<std::uint8_t>& bytes);
  // Puts the finished file in place; 1, or 0 after the message (the old
  // file then untouched).
  int commit();
  // Size of the temporary file as it stands; -1 when it cannot be read.
  long long size() const;

 private:
  int fail(const char* verb, int error_number);
  int copy_to_target();

  std::string path_;  // as the user named it
  std::unique_ptr<tfile_replacement> replacement_;  // a plain file, or a new one
  // "-" or an existing file that is not a plain file: written from a file
  // in the temporary folder once complete.
  bool direct_ = false;
  std::string direct_temp_;
  int direct_fd_ = -1;
};

// A file of the run's own in the temporary folder ($TMPDIR or /tmp),
// removed when the object goes (or the run is stopped by a signal).
class tscratch_file {
 public:
  tscratch_file() = default;
  tscratch_file(const tscratch_file&) = delete;
  tscratch_file& operator=(const tscratch_file&) = delete;

  // 1, or 0 after the message.
  int open();
  const std::string& path() const { return file_.path(); }

 private:
  ttemp_file file_;
};

// The 8-bit gray-ramp BMP of `image` into `path` through a toutput_file.
// 1, or 0 after the message.
int write_bmp_output(const std::string& path, const timage& image);
// Refuses `path` as toutput_file::open would, without making anything.
int check_output_path(const std::string& path);
