#include "image/large_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kalignment = 64;
constexpr std::size_t khuge_page = std::size_t{2} << 20;

// Kept in the first line of every block, before the bytes handed out.
struct tblock_header {
  void* base;           // what to give back
  std::size_t mapped;   // bytes mapped from the system, 0 for a heap block
};
static_assert(sizeof(tblock_header) <= kalignment, "the header fits its line");

std::size_t round_up(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

}  // namespace

void* allocate_large_block(std::size_t bytes, bool* zeroed) {
  if (zeroed != nullptr) *zeroed = false;
  if (bytes == 0 || bytes > SIZE_MAX / 2) return nullptr;
  const std::size_t needed = round_up(bytes + kalignment, kalignment);
  if (bytes < kdirect_block_bytes) {
    void* base = std::aligned_alloc(kalignment, needed);
    if (base == nullptr) return nullptr;
    *static_cast<tblock_header*>(base) = tblock_header{base, 0};
    return static_cast<char*>(base) + kalignment;
  }
  // Mapped with a huge page to spare, then trimmed to start on a huge page.
  const std::size_t length = round_up(needed, khuge_page);
  void* raw = mmap(nullptr, length + khuge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const std::uintptr_t raw_at = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = round_up(raw_at, khuge_page);
  if (start > raw_at) munmap(raw, start - raw_at);
  const std::uintptr_t end = start + length;
  if (raw_at + length + khuge_page > end) munmap(reinterpret_cast<void*>(end), raw_at + length + khuge_page - end);
  void* base = reinterpret_cast<void*>(start);
  // Only a hint: without huge pages the block works the same.
  madvise(base, length, MADV_HUGEPAGE);
  *static_cast<tblock_header*>(base) = tblock_header{base, length};
  if (zeroed != nullptr) *zeroed = true;
  return static_cast<char*>(base) + kalignment;
}

void free_large_block(void* block) {
  if (block == nullptr) return;
  const tblock_header header = *reinterpret_cast<const tblock_header*>(static_cast<char*>(block) - kalignment);
  if (header.mapped == 0) {
    std::free(header.base);
  } else {
    munmap(header.base, header.mapped);
  }
}

tlarge_block& tlarge_block::operator=(tlarge_block&& other) noexcept {
  if (this != &other) {
    free_large_block(data_);
    data_ = other.data_;
    zeroed_ = other.zeroed_;
    other.data_ = nullptr;
  }
  return *this;
}
