/*
 * Guards the files of a run: inputs are checked and remembered in a process-wide list, and outputs
 * are compared with that list before anything is created. An output object is opened, written and
 * then committed, in that order. A plain target goes through a replacement object, while standard
 * output and special files are filled by copying a finished temporary file. Each failure is
 * reported where it happens and returned as 0, so callers only pass it on.
 */
#include "app/cli_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/cli_messages.h"
#include "image/bmp_writer.h"
#include "image/timage.h"

namespace {

// Device and inode identify a file however its path is spelled, so hard links and symbolic links
// to an input are recognised too.
struct tfile_identity {
  dev_t device;
  ino_t inode;
  std::string path;
};

std::vector<tfile_identity> input_files;

// The pointer leads into the list and holds only until the list next grows or is cleared.
const tfile_identity* input_with(const struct stat& status) {
  for (const auto& input : input_files)
    if (input.device == status.st_dev && input.inode == status.st_ino) return &input;
  return nullptr;
}


// The refusals common to open() and check_output_path(); fills `status`
// when the path exists.
int refuse_output(const std::string& path, struct stat& status, bool& exists) {
  exists = false;
  if (path == "-") {
    // Standard output may be redirected to a file, so its descriptor is examined and the
    // comparison with the inputs covers it as well.
    if (fstat(STDOUT_FILENO, &status) != 0) {
      say_os_error("-", "write to standard output", errno);
      return 0;
    }
    exists = true;
  } else if (::stat(path.c_str(), &status) == 0) {
    exists = true;
    if (S_ISDIR(status.st_mode)) {
      say_os_error(path, "write", EISDIR);
      return 0;
    }
  }
  if (exists) {
    if (const tfile_identity* input = input_with(status)) {
      say_error(path, "is the same file as the input " + input->path + "; nothing written");
      return 0;
    }
  }
  if (path == "-" && isatty(STDOUT_FILENO)) {
    say_error("-", "standard output is a terminal; nothing written");
    return 0;
  }
  return 1;
}

}  // namespace

// Really opening the file lets the system decide on permission, and gives the exact reason when it
// refuses.
int check_input_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    say_os_error(path, "read", errno);
    return 0;
  }
  struct stat status {};
  const int stat_result = fstat(fd, &status);
  // Kept before close, which may overwrite errno.
  const int stat_error = errno;
  ::close(fd);
  if (stat_result != 0) {
    say_os_error(path, "read", stat_error);
    return 0;
  }
  if (S_ISDIR(status.st_mode)) {
    say_os_error(path, "read", EISDIR);
    return 0;
  }
  input_files.push_back({status.st_dev, status.st_ino, path});
  return 1;
}

void forget_input_files() { input_files.clear(); }

int check_output_path(const std::string& path) {
  struct stat status {};
  bool exists = false;
  return refuse_output(path, status, exists);
}

toutput_file::toutput_file(std::string path) : path_(std::move(path)) {}

toutput_file::~toutput_file() {
  if (direct_fd_ >= 0) ::close(direct_fd_);
  // In direct mode the temporary file goes even after a successful commit, because its contents
  // were copied and not renamed.
  if (!direct_temp_.empty()) {
    ::unlink(direct_temp_.c_str());
    forget_temp_file(direct_temp_);
  }
}

const std::string& toutput_file::temp_path() const {
  // The function returns a reference, so the empty answer before open() needs storage that
  // outlives the call.
  static const std::string none;
  if (direct_) return direct_temp_;
  return replacement_ ? replacement_->temp_path() : none;
}

int toutput_file::fail(const char* verb, int error_number) {
  say_os_error(path_, verb, error_number);
  return 0;
}

int toutput_file::open() {
  struct stat status {};
  bool exists = false;
  if (!refuse_output(path_, status, exists)) return 0;
  // Renaming over a device or pipe would replace it with a plain file, so those are written to
  // directly. stat follows links, so a link to a plain file counts as plain.
  direct_ = path_ == "-" || (exists && !S_ISREG(status.st_mode));
  if (direct_) {
    direct_fd_ = make_temp_file(temp_folder() + "/.kor.kor-XXXXXX", direct_temp_);
    if (direct_fd_ < 0) return fail("write", errno);
  } else {
    replacement_ = std::make_unique<tfile_replacement>(path_);
    if (!replacement_->open()) return fail("write", replacement_->error());
  }
  // The core sees only the temporary name; its messages are made to show the name the user gave.
  if (cli_messages() != nullptr) cli_messages()->show_name_as(temp_path(), path_);
  return 1;
}

int toutput_file::write(const std::vector<std::uint8_t>& bytes) {
  // Needs a successful open(): without one there is no replacement object to write to.
  if (!direct_) {
    if (!replacement_->write(bytes.data(), bytes.size())) return fail("write", replacement_->error());
    return 1;
  }
  int error_number = 0;
  if (!write_all_bytes(direct_fd_, bytes.data(), bytes.size(), error_number)) return fail("write", error_number);
  return 1;
}

long long toutput_file::size() const {
  struct stat status {};
  if (temp_path().empty() || ::stat(temp_path().c_str(), &status) != 0) return -1;
  return static_cast<long long>(status.st_size);
}

int toutput_file::copy_to_target() {
  const int in = ::open(direct_temp_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail("write", errno);
  int out = STDOUT_FILENO;
  if (path_ != "-") {
    // Neither created nor truncated: direct mode is chosen for a named path only when it already
    // exists and is not a plain file.
    out = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) {
      const int error_number = errno;
      ::close(in);
      return fail("write", error_number);
    }
  }
  std::vector<std::uint8_t> buffer(1 << 16);
  int result = 1;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = fail("write", errno);
      break;
    }
    if (n == 0) break;
    int error_number = 0;
    if (!write_all_bytes(out, buffer.data(), static_cast<std::size_t>(n), error_number)) {
      result = fail("write", error_number);
      break;
    }
  }
  ::close(in);
  // A late write error may surface only at close, so it counts as a failure, unless one was
  // already reported. Standard output stays open.
  if (out != STDOUT_FILENO && ::close(out) != 0 && result) result = fail("write", errno);
  return result;
}

int toutput_file::commit() {
  if (!direct_) {
    if (!replacement_ || !replacement_->commit()) return fail("write", replacement_ ? replacement_->error() : EBADF);
    return 1;
  }
  if (direct_fd_ >= 0) {
    const int closed = ::close(direct_fd_);
    // Cleared before the result is looked at, so the destructor does not close the same descriptor
    // again.
    direct_fd_ = -1;
    if (closed != 0) return fail("write", errno);
  }
  return copy_to_target();
}

int tscratch_file::open() {
  if (file_.open()) return 1;
  say_os_error(temp_folder(), "make a temporary file", file_.error());
  return 0;
}

int write_bmp_output(const std::string& path, const timage& image) {
  std::vector<std::uint8_t> bytes = encode_gray_bmp(image);
  if (bytes.empty()) {
    say_error(path, "the image is empty or too large for a BMP file; nothing written");
    return 0;
  }
  toutput_file output(path);
  // The first failing step stops the chain with its message already given, and the destructor
  // tidies up.
  return output.open() && output.write(bytes) && output.commit();
}
