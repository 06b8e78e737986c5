#include "zerotree/zerotree_encoding.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include <sys/stat.h>

#include "messages/file_openers.h"
#include "messages/message_box.h"
#include "image/matrix2d.h"
#include "image/timage.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "zerotree/bit_planes.h"
#include "zerotree/koz_header.h"
#include "zerotree/koz_symbols.h"
#include "zerotree/zerotree_pass.h"

namespace {

const char* const caption = "Zerotree Encoding";

// The output file of one run: closed on every path, and removed unless the
// run finished writing it, so that a failed run leaves no half file behind.
// Only a regular file is removed: a device or pipe named as output stays.
class toutput_file {
 public:
  explicit toutput_file(const char* name) : name_(name) {}
  ~toutput_file() {
    if (file_ == nullptr) return;
    const bool regular = is_regular();
    std::fclose(file_);
    if (regular) std::remove(name_);
  }
  toutput_file(const toutput_file&) = delete;
  toutput_file& operator=(const toutput_file&) = delete;

  int open() { return open_output_binary_stream(&file_, name_); }
  FILE* get() const { return file_; }
  // Closes the finished file; 0 when anything written was lost.
  int close() {
    const bool regular = is_regular();
    const bool failed = std::ferror(file_) != 0;
    const bool close_failed = std::fclose(file_) != 0;
    file_ = nullptr;
    if (failed || close_failed) {
      if (regular) std::remove(name_);
      return 0;
    }
    return 1;
  }

 private:
  bool is_regular() const {
    struct stat status;
    return fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode);
  }

  const char* name_;
  FILE* file_ = nullptr;
};

}  // namespace

int zerotree_encoding(const timage& source, const tzerotree_encoder_settings& settings,
                      const char* file_name, timage& result_image, tzerotree_encoder_state& state,
                      const tzerotree_encoder_hooks& hooks) {
  const int rows = source.rows;
  const int cols = source.cols;
  if (rows <= 0 || cols <= 0) {
    message_puts(1, caption, "There is no image to encode.");
    return 0;
  }
  if (rows != cols) {
    message_printf(1, caption,
                   "The image has %d rows and %d columns. A zerotree file holds square images only "
                   "(it records one side), so no file is written.",
                   rows, cols);
    return 0;
  }
  if ((rows & (rows - 1)) != 0) {
    // On any other side the scans cover only the largest power-of-two square
    // of the array, a later orientation's marking rewrites cells an earlier
    // scan has coded (so the residuals no longer match what was sent), and
    // the inverse pyramid never runs at the full side: the file would decode
    // to a wrong picture.
    message_printf(1, caption,
                   "The image has %d rows and columns. A zerotree file holds images whose side is a "
                   "power of two only, so no file is written.",
                   rows);
    return 0;
  }

  // A negative cap would put a negative plane total in the header of a file
  // that holds one pass.
  const int cap = hooks.max_bit_plane ? hooks.max_bit_plane() : 0;
  if (cap < 0) {
    message_printf(1, caption, "Max Bit Plane %d is negative, so no file is written.", cap);
    return 0;
  }

  toutput_file file(file_name);
  if (!file.open()) return 0;

  if (!result_image.allocate_image_struct(rows, cols)) return 0;
  tmatrix2d matrix(rows, cols);
  if (!matrix) return 0;
  float** x = matrix.get();
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) x[i][j] = source.pixels[i][j];

  std::unique_ptr<twavelet> wavelet = make_wavelet(settings.wavelet_type);
  twavelet_2d_array transform(x, wavelet.get(), rows, cols);
  std::time_t start = std::time(nullptr);
  transform.transform();
  const long transform_time = static_cast<long>(std::time(nullptr) - start);
  message_puts(2, caption, "Transform complete.");

  long decimation_time = 0;
  if (settings.compression_percent > 0.0f) {
    start = std::time(nullptr);
    transform.decimate(settings.compression_percent);
    decimation_time = static_cast<long>(std::time(nullptr) - start);
    message_puts(2, caption, "Decimation complete.");
  }
  long total_time = transform_time + decimation_time;

  state.zerotree_map.reset();
  state.zerotree_map = std::make_unique<tzerotree>(rows, cols, short(0));
  if (state.zerotree_map->values == nullptr) return 0;
  tzerotree& map = *state.zerotree_map;
  // Until a pass draws it, the map picture is that of the empty map, so a run
  // that codes no pass leaves a defined picture.
  draw_map_picture(map, settings.gray_step, result_image);

  // The extremes of the forward transform without (1, 1), before decimation.
  const float high = std::fabs(transform.transform_max);
  const float low = std::fabs(transform.transform_min);
  const float max_abs = high > low ? high : low;
  int top_plane;
  float threshold = get_threshold(max_abs, top_plane);
  state.bit_plane = 0;
  state.bit_plane_total = bit_plane_total_for(top_plane, cap);
  tsymbol_writer writer(file.get());

  message_printf(2, caption, "Max value: %6.2f\r\nThreshold: %6.2f\r\nMax Bit Plane: %d\r\nSelected Max Bit Plane: %d",
                 max_abs, threshold, top_plane + 1, state.bit_plane_total);

  tkoz_header header;
  header.wavelet_type = settings.wavelet_type;
  header.rows = rows;
  header.lowpass = transform.transform_dc;
  header.top_plane = top_plane;
  header.bit_plane_total = state.bit_plane_total;
  write_koz_header(file.get(), header);

  while (threshold >= 1.0f) {
    start = std::time(nullptr);
    map.init(0);
    state.bit_plane = state.bit_plane + 1;
    encode_pass(map, x, rows, cols, threshold, writer);
    update_residuals(map, x, rows, cols, threshold);
    draw_map_picture(map, settings.gray_step, result_image);
    total_time += static_cast<long>(std::time(nullptr) - start);
    if ((settings.show_bit_planes || state.bit_plane >= state.bit_plane_total) && hooks.show)
      hooks.show(result_image, state.bit_plane, state.bit_plane_total);
    threshold = threshold / 2.0f;
    if (state.bit_plane >= state.bit_plane_total) break;
  }
  writer.flush();

  if (!file.close()) {
    message_printf(1, caption, "Problem writing file %s.", file_name);
    return 0;
  }
  message_printf(2, "Zerotree Encoding Time",
                 "Transform Time:      %ld\r\nDecimation Time:     %ld\r\nTotal Encoding Time: %ld\r\n",
                 transform_time, decimation_time, total_time);
  return 1;
}
