/*
 * Writes new contents to a temporary file and renames it over the target, so that readers never
 * meet a half-written file. A tfile_replacement goes through open, write and commit in that order;
 * its destructor cleans up whatever was not committed. Temporary names also sit in a fixed table,
 * which a signal handler walks to delete them before the process ends.
 */
#include "messages/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Temporary files alive in this process, for the signal handler. Fixed
// storage, because the handler may only call async-signal-safe functions.
constexpr int max_live_temps = 8;
constexpr int temp_name_room = PATH_MAX + 1;
char live_temps[max_live_temps][temp_name_room];
// A slot's name counts only while its flag is set; the type is one that a signal handler may read.
volatile sig_atomic_t live_temp_used[max_live_temps];

void remove_live_temps(int signal_number) {
  for (int k = 0; k < max_live_temps; ++k)
    if (live_temp_used[k]) unlink(live_temps[k]);
  // With the default action restored, the raised signal ends the process as that signal normally
  // would, instead of entering this handler again.
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void install_signal_cleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
    std::signal(signal_number, remove_live_temps);
}

// A path too long for a slot, or a ninth live file, goes unrecorded; the signal handler then does
// not remove it, but the owning object's destructor still does.
void remember_temp(const std::string& path) {
  if (path.size() >= static_cast<std::size_t>(temp_name_room)) return;
  for (int k = 0; k < max_live_temps; ++k) {
    if (live_temp_used[k]) continue;
    std::memcpy(live_temps[k], path.c_str(), path.size() + 1);
    // Set after the copy, so the handler cannot unlink a partly written name.
    live_temp_used[k] = 1;
    return;
  }
}

std::string name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t default_file_mode() {
  // The mask can be read only by setting it, hence the second call to put it back. A mask of 022
  // gives mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int make_temp_file(const std::string& pattern, std::string& made) {
  // mkostemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  install_signal_cleanup();
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  made = name.data();
  remember_temp(made);
  return fd;
}

void forget_temp_file(const std::string& path) {
  for (int k = 0; k < max_live_temps; ++k)
    if (live_temp_used[k] && path == live_temps[k]) live_temp_used[k] = 0;
}

// A write may accept fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
// remaining 6. A call interrupted before writing anything is repeated.
bool write_all_bytes(int fd, const std::uint8_t* data, std::size_t size, int& error_number) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_number = errno;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string temp_folder() {
  const char* tmp = std::getenv("TMPDIR");
  return (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
}

ttemp_file::~ttemp_file() {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  // Forgotten only after the unlink, so a signal in between still finds the name listed.
  forget_temp_file(path_);
}

int ttemp_file::open() {
  const int fd = make_temp_file(temp_folder() + "/kor-XXXXXX", path_);
  if (fd < 0) {
    // Saved at once, before another call can change errno.
    error_ = errno;
    path_.clear();
    return 0;
  }
  ::close(fd);
  return 1;
}

tfile_replacement::tfile_replacement(std::string path) : path_(std::move(path)), target_(path_) {}

tfile_replacement::~tfile_replacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_path_.empty() && !committed_) {
    ::unlink(temp_path_.c_str());
    forget_temp_file(temp_path_);
  }
}

int tfile_replacement::fail(int error_number) {
  error_ = error_number;
  return 0;
}

int tfile_replacement::open() {
  mode_t mode = default_file_mode();
  struct stat link_status {};
  if (::lstat(path_.c_str(), &link_status) == 0 && S_ISLNK(link_status.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path_.c_str(), resolved) != nullptr) target_ = resolved;
  }
  struct stat status {};
  if (::stat(target_.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return fail(EISDIR);
    mode = status.st_mode & 07777;
  }
  // The same folder keeps both names on one file system, which rename requires. For /a/b.txt the
  // pattern is /a/.b.txt.kor-XXXXXX.
  fd_ = make_temp_file(folder_of(target_) + "/." + name_of(target_) + ".kor-XXXXXX", temp_path_);
  if (fd_ < 0) return fail(errno);
  // mkostemp creates the file with mode 0600, so the intended permissions must be set explicitly.
  if (::fchmod(fd_, mode) != 0) return fail(errno);
  return 1;
}

int tfile_replacement::write(const std::uint8_t* data, std::size_t size) {
  if (fd_ < 0) return fail(EBADF);
  int error_number = 0;
  if (!write_all_bytes(fd_, data, size, error_number)) return fail(error_number);
  return 1;
}

int tfile_replacement::commit() {
  if (temp_path_.empty()) return fail(EBADF);
  if (fd_ >= 0) {
    const int closed = ::close(fd_);
    // Cleared even when close failed, so that the destructor does not close the same number twice.
    fd_ = -1;
    if (closed != 0) return fail(errno);
  }
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) return fail(errno);
  committed_ = true;
  forget_temp_file(temp_path_);
  return 1;
}

int replace_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  tfile_replacement file(path);
  if (file.open() && file.write(bytes.data(), bytes.size()) && file.commit()) return 0;
  // EIO stands in when no error was recorded, since 0 would tell the caller that the file was
  // replaced.
  return file.error() != 0 ? file.error() : EIO;
}
