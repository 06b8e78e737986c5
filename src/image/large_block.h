#pragma once
// Memory for the big arrays: matrices, images, maps. Every block is 64-byte
// aligned. A block of kdirect_block_bytes or more is mapped from the system
// on its own, in whole 2 MB pages marked for transparent huge pages, so that
// touching it first costs one fault per 2 MB instead of one per 4 KB, and it
// goes back to the system when freed; such a block reads as zero. Smaller
// blocks come from the heap with undefined contents.

#include <cstddef>

// Size from which a block is mapped on its own.
constexpr std::size_t kdirect_block_bytes = std::size_t{2} << 20;

// A block of `bytes` (at least 1), or null when it cannot be had. `zeroed`,
// when given, tells whether every byte is known to be 0.
void* allocate_large_block(std::size_t bytes, bool* zeroed = nullptr);
// Gives back a block from allocate_large_block; null is ignored.
void free_large_block(void* block);

// Owns one block from allocate_large_block.
class tlarge_block {
 public:
  tlarge_block() = default;
  explicit tlarge_block(std::size_t bytes) { data_ = allocate_large_block(bytes, &zeroed_); }
  ~tlarge_block() { free_large_block(data_); }
  tlarge_block(tlarge_block&& other) noexcept : data_(other.data_), zeroed_(other.zeroed_) {
    other.data_ = nullptr;
  }
  tlarge_block& operator=(tlarge_block&& other) noexcept;
  tlarge_block(const tlarge_block&) = delete;
  tlarge_block& operator=(const tlarge_block&) = delete;

  void* get() const { return data_; }
  // true when every byte was 0 when the block was had.
  bool zeroed() const { return zeroed_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  void* data_ = nullptr;
  bool zeroed_ = false;
};
