#pragma once
// The symbol stream of a zerotree file held in memory: the encoder packs its
// symbols into bytes and writes them in one call; the decoder takes them from
// the file in large reads. Same codes and packing as koz_symbols.h.

#include <cstdint>
#include <cstdio>
#include <vector>

// Packs map values POS, NEG, IZ, ZR (codes 1, 2, 3, 0), four to a byte, the
// first in the least significant bits.
class tsymbol_packer {
 public:
  void put(short symbol) {
    byte_ |= static_cast<unsigned>(symbol & 3) << (2 * count_);
    if (++count_ == 4) {
      bytes_.push_back(static_cast<std::uint8_t>(byte_));
      byte_ = 0;
      count_ = 0;
    }
  }
  // Completes a partly filled byte with IZ codes.
  void finish() {
    while (count_ != 0) put(3);
  }
  // Appends every symbol of `other`, in order.
  void append(const tsymbol_packer& other);
  // Writes the bytes so far; 1 when the stream took them all.
  int write_to(FILE* file) const;

 private:
  std::vector<std::uint8_t> bytes_;
  unsigned byte_ = 0;
  int count_ = 0;
};

// Takes symbols from `file` (not owned), positioned after the header, read
// ahead in blocks. Bytes read ahead and not used are given back to the stream
// (where it can seek) when the reader goes, so the stream is left after the
// last byte a symbol came from.
class tsymbol_unpacker {
 public:
  explicit tsymbol_unpacker(FILE* file) : file_(file) {}
  ~tsymbol_unpacker();
  tsymbol_unpacker(const tsymbol_unpacker&) = delete;
  tsymbol_unpacker& operator=(const tsymbol_unpacker&) = delete;

  // The next symbol as a map value (ZR, POS, NEG, IZ); false when the file
  // has ended (out unchanged).
  bool next(short& out) {
    if (count_ == 0) {
      if (at_ == end_ && !refill()) return false;
      byte_ = buffer_[at_++];
    }
    static constexpr short symbol_of_code[4] = {4, 1, 2, 3};
    out = symbol_of_code[(byte_ >> (2 * count_)) & 3];
    count_ = (count_ + 1) & 3;
    return true;
  }

 private:
  bool refill();

  FILE* file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t at_ = 0, end_ = 0;
  unsigned byte_ = 0;
  int count_ = 0;  // symbols already taken from byte_
};
