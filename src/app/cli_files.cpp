#include "app/cli_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/cli_messages.h"
#include "image/bmp_writer.h"
#include "image/timage.h"

namespace {

struct tfile_identity {
  dev_t device;
  ino_t inode;
  std::string path;
};

std::vector<tfile_identity> input_files;

// Temporary files alive in this process, for the signal handler: a run
// stopped by Ctrl-C or a kill leaves none behind. Fixed storage, because the
// handler may only call async-signal-safe functions.
constexpr int max_live_temps = 8;
constexpr int temp_name_room = PATH_MAX + 1;
char live_temps[max_live_temps][temp_name_room];
volatile sig_atomic_t live_temp_used[max_live_temps];

void remove_live_temps(int signal_number) {
  for (int k = 0; k < max_live_temps; ++k)
    if (live_temp_used[k]) unlink(live_temps[k]);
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

int remember_temp(const std::string& path) {
  if (path.size() >= static_cast<std::size_t>(temp_name_room)) return -1;
  for (int k = 0; k < max_live_temps; ++k) {
    if (live_temp_used[k]) continue;
    std::memcpy(live_temps[k], path.c_str(), path.size() + 1);
    live_temp_used[k] = 1;
    return k;
  }
  return -1;
}

void forget_temp(const std::string& path) {
  for (int k = 0; k < max_live_temps; ++k)
    if (live_temp_used[k] && path == live_temps[k]) live_temp_used[k] = 0;
}

const tfile_identity* input_with(const struct stat& status) {
  for (const auto& input : input_files)
    if (input.device == status.st_dev && input.inode == status.st_ino) return &input;
  return nullptr;
}

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temp_folder() {
  const char* tmp = std::getenv("TMPDIR");
  return (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
}

// Makes a file from a mkstemp pattern; the descriptor, or -1 with errno.
int make_temp(const std::string& pattern, std::string& made) {
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  install_signal_cleanup();
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  made = name.data();
  remember_temp(made);
  return fd;
}

mode_t default_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size, int& error_number) {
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

// The refusals common to open() and check_output_path(); fills `status`
// when the path exists.
int refuse_output(const std::string& path, struct stat& status, bool& exists) {
  exists = false;
  if (path == "-") {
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

int check_input_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    say_os_error(path, "read", errno);
    return 0;
  }
  struct stat status {};
  const int stat_result = fstat(fd, &status);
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

toutput_file::toutput_file(std::string path) : path_(std::move(path)), target_(path_) {}

toutput_file::~toutput_file() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_path_.empty() && !committed_) {
    ::unlink(temp_path_.c_str());
    forget_temp(temp_path_);
  }
}

int toutput_file::fail(const char* verb, int error_number) {
  say_os_error(path_, verb, error_number);
  return 0;
}

int toutput_file::open() {
  struct stat status {};
  bool exists = false;
  if (!refuse_output(path_, status, exists)) return 0;
  direct_ = path_ == "-" || (exists && !S_ISREG(status.st_mode));
  mode_t mode = default_file_mode();
  std::string folder;
  if (direct_) {
    folder = temp_folder();
  } else {
    // Through a symbolic link, the file it names is replaced, not the link.
    struct stat link_status {};
    if (::lstat(path_.c_str(), &link_status) == 0 && S_ISLNK(link_status.st_mode)) {
      char resolved[PATH_MAX];
      if (::realpath(path_.c_str(), resolved) != nullptr) target_ = resolved;
    }
    if (exists) mode = status.st_mode & 07777;
    folder = folder_of(target_);
  }
  const std::string name = direct_ ? std::string("kor") : name_of(target_);
  fd_ = make_temp(folder + "/." + name + ".kor-XXXXXX", temp_path_);
  if (fd_ < 0) return fail("write", errno);
  if (!direct_ && ::fchmod(fd_, mode) != 0) return fail("write", errno);
  if (cli_messages() != nullptr) cli_messages()->show_name_as(temp_path_, path_);
  return 1;
}

int toutput_file::write(const std::vector<std::uint8_t>& bytes) {
  int error_number = 0;
  if (!write_all(fd_, bytes.data(), bytes.size(), error_number)) return fail("write", error_number);
  return 1;
}

long long toutput_file::size() const {
  struct stat status {};
  if (temp_path_.empty() || ::stat(temp_path_.c_str(), &status) != 0) return -1;
  return static_cast<long long>(status.st_size);
}

int toutput_file::copy_to_target() {
  const int in = ::open(temp_path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail("write", errno);
  int out = STDOUT_FILENO;
  if (path_ != "-") {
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
    if (!write_all(out, buffer.data(), static_cast<std::size_t>(n), error_number)) {
      result = fail("write", error_number);
      break;
    }
  }
  ::close(in);
  if (out != STDOUT_FILENO && ::close(out) != 0 && result) result = fail("write", errno);
  return result;
}

int toutput_file::commit() {
  if (fd_ >= 0) {
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return fail("write", errno);
  }
  if (direct_) return copy_to_target();
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) return fail("write", errno);
  committed_ = true;
  forget_temp(temp_path_);
  return 1;
}

tscratch_file::~tscratch_file() {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  forget_temp(path_);
}

int tscratch_file::open() {
  const std::string folder = temp_folder();
  const int fd = make_temp(folder + "/kor-XXXXXX", path_);
  if (fd < 0) {
    say_os_error(folder, "make a temporary file", errno);
    return 0;
  }
  ::close(fd);
  return 1;
}

int write_bmp_output(const std::string& path, const timage& image) {
  std::vector<std::uint8_t> bytes = encode_gray_bmp(image);
  if (bytes.empty()) {
    say_error(path, "the image is empty or too large for a BMP file; nothing written");
    return 0;
  }
  toutput_file output(path);
  return output.open() && output.write(bytes) && output.commit();
}
