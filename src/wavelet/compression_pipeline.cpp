/*
 * Turns a gray image into either its compressed and rebuilt version or a black and white map of
 * its wavelet coefficients. Both routes copy the pixels into a float matrix, transform it in place
 * and zero the coefficients that are not kept. Compression then inverts the transform and clamps
 * to gray, while the map stops at the signs of the coefficients. Only compression extends sides
 * that are not powers of two. The settings-based functions just supply the wavelet and the
 * percent.
 */
#include "wavelet/compression_pipeline.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "messages/message_box.h"
#include "image/matrix2d.h"
#include "image/mirror_extension.h"
#include "image/timage.h"
#include "wavelet/decimate_array.h"
#include "wavelet/decimate_keep_count.h"
#include "wavelet/twavelets.h"
#include "wavelet/twavelet_2d_array.h"

namespace {

// First steps of both pipelines: an empty source is refused, and the result
// is emptied and reallocated at the source size before the matrix is made.
bool start_result(const timage& source, timage& result) {
  // The source is checked before the result is emptied, so a refused source leaves the old result
  // intact. The two must be different objects, because the source is read after the result is
  // deleted.
  if (source.rows <= 0 || source.cols <= 0) return false;
  result.delete_image_struct();
  return result.allocate_image_struct(source.rows, source.cols) != 0;
}

// The source pixels into the float matrix; `on_pixel` sees each in row order.
template <typename tpixel_visitor>
void copy_source(const timage& source, float** x, tpixel_visitor on_pixel) {
  // Image rows, matrix rows and columns all count from 1.
  for (int i = 1; i <= source.rows; ++i) {
    const unsigned char* row = source.pixels[i];
    float* out = x[i];
    for (int j = 1; j <= source.cols; ++j) {
      out[j] = static_cast<float>(row[j]);
      on_pixel(row[j]);
    }
  }
}

// twavelet_2d_array::decimate, except that a work list that cannot be had
// ends the run with a message: passing the undecimated matrix off as the
// result would show a near-perfect "compression" that never happened.
int decimate_or_report(twavelet_2d_array& transform, float percent, const char* caption) {
  // Nothing is dropped from here up. The comparison is in double, where the float 99.99 is about
  // 99.989998, so that setting still decimates while 100 does not.
  if (static_cast<double>(percent) >= 99.99) return 1;
  const unsigned keep = decimate_keep_count(percent, transform.rows, transform.cols);
  if (decimate_array(transform.matrix, transform.rows, transform.cols, keep)) return 1;
  message_printf(4, caption,
                 "Not enough memory to keep %u of the %ld coefficients: no image made.", keep,
                 static_cast<long>(transform.rows) * transform.cols);
  return 0;
}

// Whole seconds only: a phase of 0.2 s that crosses a second boundary is reported as 1, a longer
// one within the same second as 0.
long seconds_now() { return static_cast<long>(std::time(nullptr)); }

// The clock's starting point is arbitrary, so only differences between two readings mean anything.
double ms_now() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string format_caption(const char* format, const char* wavelet_name, float percent,
                           const char* file_name) {
  // Passing a null pointer to %s is undefined, so a missing name becomes empty text.
  const char* name = wavelet_name ? wavelet_name : "";
  const char* file = file_name ? file_name : "";
  // This first call only measures. For "%s (%5.2f%%): %s" with "A", 5 and "b" the text is "A (
  // 5.00%): b", length 13; the buffer takes 14 for the terminator, which the resize then cuts off.
  const int length = std::snprintf(nullptr, 0, format, name, static_cast<double>(percent), file);
  if (length <= 0) return std::string();
  std::string caption(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(caption.data(), caption.size(), format, name, static_cast<double>(percent), file);
  caption.resize(static_cast<std::size_t>(length));
  return caption;
}

}  // namespace

// A NaN compares false and so comes out white as well.
unsigned char transform_map_pixel(float coefficient) { return coefficient > 0.0f ? 0 : 255; }

namespace {

// The pipeline on a picture whose sides are powers of two: the inverse
// pyramid (lengths 2, 4, 8, ...) undoes the forward one (n, n/2, ...) only there.
int compress_power_of_two(const timage& source, twavelet& wavelet, float compression_percent,
                          timage& result, tcompression_times* times) {
  if (!start_result(source, result)) return 0;
  tmatrix2d matrix(source.rows, source.cols);
  if (!matrix) return 0;
  // Pixel (1, 1) exists because start_result has refused empty sources; starting from it keeps the
  // range right for an image of one single gray.
  int image_min = source.pixels[1][1];
  int image_max = image_min;
  copy_source(source, matrix.get(), [&](int pixel) {
    if (pixel < image_min) image_min = pixel;
    if (pixel > image_max) image_max = pixel;
  });
  message_printf(2, "Compress", "Image Min: %d\r\nImage Max: %d\r\nImage Range: %d", image_min,
                 image_max, image_max - image_min);

  const int rows = source.rows;
  const int cols = source.cols;
  float** m = matrix.get();
  twavelet_2d_array transform(m, &wavelet, rows, cols);
  const long start = seconds_now();
  const double start_ms = ms_now();
  transform.transform();
  const long transformed = seconds_now();
  const double transformed_ms = ms_now();
  // On failure the result is already allocated but not filled, and times is left unchanged.
  if (!decimate_or_report(transform, compression_percent, "Compress")) return 0;
  const long decimated = seconds_now();
  const double decimated_ms = ms_now();
  transform.inverse_transform();
  const long rebuilt = seconds_now();
  if (times != nullptr) {
    times->transform_ms = transformed_ms - start_ms;
    times->decimation_ms = decimated_ms - transformed_ms;
    // Read before the boxes below are shown, so the time spent in them is not counted as inverse
    // transform.
    times->inverse_ms = ms_now() - decimated_ms;
  }
  const long t1 = transformed - start;
  const long t2 = decimated - transformed;
  const long t3 = rebuilt - decimated;
  message_printf(2, "Elapsed Time",
                 "Wavelet Transform Time:   %ld\r\nDecimation Time:   %ld\r\nTotal Compression "
                 "Time:   %ld\r\nInverse Transform Time:   %ld\r\nTotal Elapsed Time: %ld\r\n",
                 t1, t2, t1 + t2, t3, t1 + t2 + t3);
  message_printf(2, "Compress",
                 "Transform min: %7.4f\r\nTransform max: %7.4f\r\nInverse min: %7.4f\r\nInverse "
                 "max: %7.4f",
                 static_cast<double>(transform.transform_min),
                 static_cast<double>(transform.transform_max),
                 static_cast<double>(transform.inverse_min),
                 static_cast<double>(transform.inverse_max));

  // The inverse transform has left the rebuilt values in the same matrix the pixels were copied
  // into.
  for (int i = 1; i <= rows; ++i) {
    const float* row = m[i];
    unsigned char* out = result.pixels[i];
    for (int j = 1; j <= cols; ++j) out[j] = reconstruction_pixel(row[j]);
  }
  return 1;
}

}  // namespace

int wavelet_compression(const timage& source, twavelet& wavelet, float compression_percent,
                        timage& result, tcompression_times* times) {
  if (source.rows <= 0 || source.cols <= 0) return 0;
  if (is_power_of_two(source.rows) && is_power_of_two(source.cols))
    return compress_power_of_two(source, wavelet, compression_percent, result, times);
  // The run works on these two local images, so on this path a failed extension or run leaves the
  // caller's result as it was.
  timage extended;
  timage rebuilt;
  // A 100 x 200 source runs as 128 x 256, so the percent applies to 32768 coefficients rather than
  // 20000, and the crop then returns 100 x 200.
  if (!extend_to_power_of_two(source, false, "Compress", extended) ||
      !compress_power_of_two(extended, wavelet, compression_percent, rebuilt, times))
    return 0;
  result.delete_image_struct();
  return crop_image(rebuilt, source.rows, source.cols, result);
}

int wavelet_transform(const timage& source, twavelet& wavelet, float threshold_percent,
                      timage& result) {
  if (!start_result(source, result)) return 0;
  tmatrix2d matrix(source.rows, source.cols);
  if (!matrix) return 0;
  copy_source(source, matrix.get(), [](int) {});
  const int rows = source.rows;
  const int cols = source.cols;
  float** m = matrix.get();
  twavelet_2d_array transform(m, &wavelet, rows, cols);
  transform.transform();
  // Zeroed coefficients turn white in the map, so a lower percent can only remove black pixels.
  if (!decimate_or_report(transform, threshold_percent, "Wavelet Transform")) return 0;
  for (int i = 1; i <= rows; ++i) {
    const float* row = m[i];
    unsigned char* out = result.pixels[i];
    for (int j = 1; j <= cols; ++j) out[j] = transform_map_pixel(row[j]);
  }
  return 1;
}

int get_wavelet_compressed_image(const timage& source, const twavelet_settings& settings,
                                 timage& result, tcompression_times* times) {
  const auto wavelet = make_wavelet(settings.wavelet_type);
  // Compression reads compression_percent and the map reads threshold_percent, so changing one
  // setting does not affect the other view.
  return wavelet_compression(source, *wavelet, settings.compression_percent, result, times);
}

int show_wavelet_transform(const timage& source, const twavelet_settings& settings,
                           timage& result) {
  const auto wavelet = make_wavelet(settings.wavelet_type);
  return wavelet_transform(source, *wavelet, settings.threshold_percent, result);
}

// For "Haar", 12.5 and "a.bmp" this gives "Haar (12.50%): a.bmp"; a percent below 10 is padded
// with a leading space.
std::string compression_caption(const char* wavelet_name, float percent, const char* file_name) {
  return format_caption("%s (%5.2f%%): %s", wavelet_name, percent, file_name);
}

std::string transform_caption(const char* wavelet_name, float percent, const char* file_name) {
  return format_caption("%s Transform (%5.2f%%): %s", wavelet_name, percent, file_name);
}
