/*
 * Turns the numbers of a run into the short texts that summaries and batch tables show. The text
 * builders share one printf-style helper, and the rate and ratio arithmetic is left to the
 * rate-distortion functions, so only the number of decimals is decided here.
 */
#include "app/cli_figures.h"

#include <cstdarg>
#include <cstdio>

#include "wavelet/decimate_keep_count.h"
#include "zerotree/rate_distortion.h"

std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up args, so the writing pass needs a copy taken before it.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    // One byte more for the terminating NUL that vsnprintf writes; the second resize cuts it off
    // again.
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(length));
  }
  va_end(again);
  return text;
}

// A row's cells must follow this order. Commands that cannot run as a batch get no columns.
std::vector<std::string> batch_columns(tkor_command command) {
  switch (command) {
    case tkor_command::gray:
      return {"size", "time"};
    case tkor_command::compress:
    case tkor_command::tmap:
      return {"size", "kept", "time"};
    case tkor_command::encode:
      return {"size", "bytes", "bpp", "ratio", "planes", "time"};
    case tkor_command::decode:
      return {"size", "bytes", "bpp", "planes", "time"};
    default:
      return {};
  }
}

// The arguments swap places: 480 rows and 640 columns read "640 x 480".
std::string size_text(int rows, int cols) { return formatted("%d x %d", cols, rows); }

unsigned long long kept_coefficients(float percent, int rows, int cols) {
  const unsigned long long total = static_cast<unsigned long long>(rows) * cols;
  if (static_cast<double>(percent) >= 99.99) return total;
  return decimate_keep_count(percent, rows, cols);
}

std::string kept_text(unsigned long long kept, unsigned long long total) {
  const double share = total == 0 ? 0.0 : 100.0 * static_cast<double>(kept) / static_cast<double>(total);
  return formatted("%llu of %llu (%.2f %%)", kept, total, share);
}

std::string bits_per_pixel_text(long long bytes, long long pixels) {
  return formatted("%.4f", bits_per_pixel(bytes, pixels));
}

std::string ratio_text(long long bytes, long long pixels) {
  return formatted("%.2f : 1", compression_ratio(bytes, pixels));
}

std::string ms_text(double ms) { return formatted("%.1f ms", ms); }
