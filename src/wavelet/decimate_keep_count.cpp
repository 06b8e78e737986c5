#include "wavelet/decimate_keep_count.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// A positive number significand × 2^exponent whose significand has its top bit
// set: the 64-bit significand of x86's extended format (whose exponent range
// holds every product here without overflow or underflow).
struct textended {
  std::uint64_t significand;
  int exponent;
};

// An unsigned 128-bit integer.
struct twide {
  std::uint64_t high;
  std::uint64_t low;
};

// The exact product of two 64-bit integers, from their 32-bit halves.
twide multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xffffffffu, a_high = a >> 32;
  const std::uint64_t b_low = b & 0xffffffffu, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t high_high = a_high * b_high;
  const std::uint64_t middle = (low_low >> 32) + (low_high & 0xffffffffu) + (high_low & 0xffffffffu);
  return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32), (middle << 32) | (low_low & 0xffffffffu)};
}

int bit_length(std::uint64_t v) {
  int bits = 0;
  for (int step = 32; step > 0; step /= 2) {
    if (v >> step) {
      v >>= step;
      bits += step;
    }
  }
  return bits + static_cast<int>(v);
}

// value × 2^exponent (value not 0) rounded to a 64-bit significand, to
// nearest with ties to even, as the x87 unit rounds at extended precision.
textended round_to_extended(twide value, int exponent) {
  const int bits = value.high != 0 ? 64 + bit_length(value.high) : bit_length(value.low);
  if (bits <= 64) {
    const int up = 64 - bits;  // exact: only normalise
    return {value.low << up, exponent - up};
  }
  const int shift = bits - 64;  // 1 .. 64 bits go, all of them from the low word
  std::uint64_t significand = shift == 64 ? value.high : value.high << (64 - shift) | value.low >> shift;
  const std::uint64_t gone = shift == 64 ? value.low : value.low << (64 - shift);  // as a fraction of 2^64
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  exponent += shift;
  if (gone > half || (gone == half && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of 64 bits: 2^64
      significand = half;
      ++exponent;
    }
  }
  return {significand, exponent};
}

textended times(textended x, std::uint64_t factor) {
  return round_to_extended(multiply(x.significand, factor), x.exponent);
}

// 0.01 as the compiler rounds the literal 0.01L to a 64-bit significand:
// round(2^70 / 100) × 2^-70 (2^70 / 100 = 11805916207174113034.24).
constexpr textended one_hundredth{0xA3D70A3D70A3D70Aull, -70};

std::uint64_t magnitude(int v) {
  return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

unsigned decimate_keep_count(float percent, int rows, int cols) {
  constexpr unsigned most = std::numeric_limits<unsigned>::max();
  std::uint32_t bits;
  std::memcpy(&bits, &percent, sizeof bits);
  const bool negative = (((bits >> 31) != 0) != (rows < 0)) != (cols < 0);
  const std::uint32_t biased = bits >> 23 & 0xff;
  const std::uint32_t fraction = bits & 0x7fffff;
  if (biased == 0xff) {
    // NaN keeps nothing; so does infinity × 0 (NaN); ±infinity otherwise.
    if (fraction != 0 || rows == 0 || cols == 0) return 0;
    return negative ? 0 : most;
  }
  if ((biased == 0 && fraction == 0) || rows == 0 || cols == 0 || negative) return 0;

  // The float: fraction × 2^-149 when subnormal, (2^23 + fraction) × 2^(biased - 150) otherwise.
  const std::uint64_t percent_significand = biased == 0 ? fraction : (std::uint32_t{1} << 23 | fraction);
  const int percent_exponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;

  textended product = round_to_extended(multiply(one_hundredth.significand, percent_significand),
                                        one_hundredth.exponent + percent_exponent);
  product = times(product, magnitude(rows));
  product = times(product, magnitude(cols));

  // product = significand × 2^exponent with 2^63 <= significand < 2^64.
  if (product.exponent >= 0) return most;
  if (product.exponent <= -64) return 0;  // below 1
  const std::uint64_t whole = product.significand >> -product.exponent;
  return whole >= most ? most : static_cast<unsigned>(whole);
}
