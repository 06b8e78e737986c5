#pragma once
// Reading an input file piece by piece into memory, never more than asked
// for and never more than the file holds: the readers ask for what their
// headers declare, so a short file costs only its own size.

#include <cstdint>
#include <vector>

// An open file descriptor, closed when the handle goes.
class tfile_handle {
 public:
  explicit tfile_handle(int handle) : handle_(handle) {}
  ~tfile_handle();
  tfile_handle(const tfile_handle&) = delete;
  tfile_handle& operator=(const tfile_handle&) = delete;
  int get() const { return handle_; }

 private:
  int handle_;
};

// Appends up to `count` more bytes of `handle` to `bytes`, read in pieces of
// at most 32768 bytes; fewer only at the end of the file. False when memory
// is short.
bool read_more(int handle, std::uint64_t count, std::vector<std::uint8_t>& bytes);
