#include "zerotree/symbol_buffers.h"

namespace {

// Read-ahead block: large enough that reading costs little per symbol, small
// enough that a short file is not met with a large allocation.
constexpr std::size_t kread_block = 1 << 16;

}  // namespace

void tsymbol_packer::append(const tsymbol_packer& other) {
  if (count_ == 0) {
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
  } else {
    // Every byte of other lands across two of ours.
    const int shift = 2 * count_;
    const std::size_t at = bytes_.size();
    const std::size_t count = other.bytes_.size();
    bytes_.resize(at + count);
    std::uint8_t* to = bytes_.data() + at;
    const std::uint8_t* from = other.bytes_.data();
    unsigned carry = byte_;
    for (std::size_t k = 0; k < count; ++k) {
      const unsigned b = from[k];
      to[k] = static_cast<std::uint8_t>(carry | (b << shift));
      carry = b >> (8 - shift);
    }
    byte_ = carry;
  }
  for (int k = 0; k < other.count_; ++k) put(static_cast<short>((other.byte_ >> (2 * k)) & 3));
}

int tsymbol_packer::write_to(FILE* file) const {
  if (bytes_.empty()) return 1;
  return std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size() ? 1 : 0;
}

tsymbol_unpacker::~tsymbol_unpacker() {
  if (end_ > at_) std::fseek(file_, -static_cast<long>(end_ - at_), SEEK_CUR);
}

bool tsymbol_unpacker::refill() {
  if (buffer_.empty()) buffer_.resize(kread_block);
  at_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  return end_ > 0;
}
