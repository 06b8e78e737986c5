#pragma once
// The computing core of the wavelet compression window: the compressed and
// rebuilt image (command 1750) and the transform map (command 1799), as
// window-free functions. The window keeps its source and result images and
// its settings, fills the source from its BMP when it is empty, sets the wait
// cursor, and after a success points current_image at the result, shows it
// and sets the caption built here. The command line calls the same code.

#include <string>

#include "wavelet/wavelet_settings.h"

class timage;
class twavelet;

// A rebuilt value as a gray pixel: truncated toward zero, then clamped to
// 0 .. 255 (no rounding, no rescaling, 255 whatever the gray-level count).
inline unsigned char reconstruction_pixel(float value) {
  // Same as truncating and clamping, but without converting an out-of-range
  // float (or a NaN) to int, which would be undefined.
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<unsigned char>(static_cast<int>(value));
}
// Transform-map pixel of a kept coefficient: black (0) only for a strictly
// positive one, white (255) for negative and zeroed ones.
unsigned char transform_map_pixel(float coefficient);

// Wall-clock milliseconds of the three phases of one compression run, for a
// caller that reports them finer than the whole seconds of "Elapsed Time".
struct tcompression_times {
  double transform_ms = 0.0;
  double decimation_ms = 0.0;
  double inverse_ms = 0.0;
};

// Transforms `source` with `wavelet`, keeps `compression_percent` per cent of
// the coefficients, transforms back and writes the reconstruction into
// `result` (reallocated to the source size). Reports the image range, the
// times and the coefficient ranges in three information boxes. A side that
// is not a power of two is first extended by mirror reflection to the
// enclosing power of two (mirror_extension.h), the pipeline runs on the
// extension (the reports and the percent are of its coefficients) and the
// result is cropped back; power-of-two sides run unextended. 1 on success;
// 0 when the source is empty (no message: the caller fills it first), when
// the extension does not fit a float matrix (a "Compress" message, before
// anything is computed or `result` touched), or when an allocation failed (after the allocator's message, or "Not enough
// memory to keep …" when decimation cannot get its work list); `result` may
// then be empty or hold undefined pixels. `times`, when given, receives the
// phases' milliseconds.
int wavelet_compression(const timage& source, twavelet& wavelet, float compression_percent,
                        timage& result, tcompression_times* times = nullptr);
// Transforms `source`, keeps `threshold_percent` per cent of the coefficients
// and writes their map into `result`. No reports. Any size that fits a
// matrix: the map shows coefficients and rebuilds nothing. 1, or 0 as above.
int wavelet_transform(const timage& source, twavelet& wavelet, float threshold_percent,
                      timage& result);

// The two pipelines with the wavelet and percent of a window's settings.
int get_wavelet_compressed_image(const timage& source, const twavelet_settings& settings,
                                 timage& result, tcompression_times* times = nullptr);
int show_wavelet_transform(const timage& source, const twavelet_settings& settings,
                           timage& result);

// Window captions after a run: "%s (%5.2f%%): %s" and "%s Transform (%5.2f%%): %s"
// with the wavelet name, the percent and the file name.
std::string compression_caption(const char* wavelet_name, float percent, const char* file_name);
std::string transform_caption(const char* wavelet_name, float percent, const char* file_name);
