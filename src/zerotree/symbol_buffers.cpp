#include "zerotree/symbol_buffers.h"

namespace {

// Read-ahead block: large enough that reading costs little per symbol, small
// enough that a short file is not met with a large allocation.
constexpr std::size_t kread_block = 1 << 16;

}  // namespace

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
