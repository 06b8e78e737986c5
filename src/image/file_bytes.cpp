/*
 * Appends bytes from a descriptor through a fixed stack buffer, so the vector grows by what was
 * really read, not by what a header claimed.
 */
#include "image/file_bytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace {

constexpr std::size_t kread_piece_bytes = 32768;

}  // namespace

tfile_handle::~tfile_handle() {
  if (handle_ >= 0) ::close(handle_);
}

bool read_more(int handle, std::uint64_t count, std::vector<std::uint8_t>& bytes) {
  // The file's own size bounds the buffer; a pipe grows it only as bytes arrive.
  std::uint64_t expected = std::min<std::uint64_t>(count, kread_piece_bytes);
  struct stat info {};
  if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode))
    expected = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(info.st_size));
  // Capped because the sum could wrap: with 10 bytes held, a count of UINT64_MAX would give 9 and
  // the loop would read nothing.
  const std::uint64_t wanted_size =
      count > UINT64_MAX - bytes.size() ? UINT64_MAX : bytes.size() + count;
  try {
    bytes.reserve(bytes.size() + static_cast<std::size_t>(expected));
    std::uint8_t piece[kread_piece_bytes];
    while (bytes.size() < wanted_size) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(wanted_size - bytes.size(), sizeof piece));
      const ssize_t got = ::read(handle, piece, want);
      // A signal interrupted the read before any data came, so it is tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      bytes.insert(bytes.end(), piece, piece + got);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
