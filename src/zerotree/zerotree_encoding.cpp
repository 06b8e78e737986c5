#include "zerotree/zerotree_encoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include <sys/stat.h>

#include "messages/file_openers.h"
#include "messages/message_box.h"
#include "image/matrix2d.h"
#include "image/mirror_extension.h"
#include "image/timage.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "wavelet/worker_threads.h"
#include "zerotree/bit_planes.h"
#include "zerotree/koz_header.h"
#include "zerotree/koz_symbols.h"
#include "zerotree/koz_trailer.h"
#include "zerotree/significance_masks.h"
#include "zerotree/symbol_buffers.h"
#include "zerotree/zerotree_pass.h"
#include "zerotree/zerotree_walk.h"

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

// What the passes of one run work on and report to.
struct tpass_run {
  float** x;  // the coefficients; the literal passes leave residuals in them
  int n;
  float first_threshold;
  const tzerotree_encoder_settings& settings;
  const tzerotree_encoder_hooks& hooks;
  timage& picture;
  tzerotree_encoder_state& state;
  long& total_time;
};

// Number of passes the loop runs: thresholds from the first down to 1, at
// most `total`.
int passes_of(float threshold, int total) {
  int passes = 0;
  while (threshold >= 1.0f) {
    ++passes;
    if (passes >= total) break;
    threshold = threshold / 2.0f;
  }
  return passes;
}

bool shown_after(const tpass_run& run, int pass) {
  return (run.settings.show_bit_planes || pass >= run.state.bit_plane_total) && run.hooks.show;
}

// The map picture and the map before any pass: every cell unclassified.
int leave_empty_map(tpass_run& run) {
  run.state.zerotree_map = std::make_unique<tzerotree>(run.n, run.n, short(0));
  if (run.state.zerotree_map->values == nullptr) return 0;
  draw_map_picture(*run.state.zerotree_map, run.settings.gray_step, run.picture);
  return 1;
}

// One scan of one pass, coded on its own: every pass follows from the masks
// alone, so the scans of all passes can be coded at the same time and their
// symbols joined in order afterwards. The finest band, most of a late scan,
// is cut further into runs of whole parent rows, each coded on its own too.
struct tscan_piece {
  tsymbol_packer symbols;
};

struct tscan_task {
  int pass = 0;
  int scan = 0;
  twalk_lists lists;                 // after the coarse bands: the finest band's parents
  int finest_side = 0;               // 0 when the finest band codes nothing
  std::vector<tscan_piece> pieces;   // the coarse bands, then the runs of the finest
  std::vector<std::size_t> cuts;     // where the runs start and end in lists.open
};

// Parents of finest-band positions per run: about 64 K symbols.
constexpr std::size_t krun_parents = std::size_t{1} << 14;

// The coder of one position in the pass whose mask bit is `bit`, into `piece`.
auto position_coder(const tsignificance_masks& masks, float** x, int bit, tscan_piece& piece) {
  return [&masks, x, bit, &piece](int i, int j, bool finest) {
    const float value = x[i][j];
    short symbol;
    if ((masks.own(value) >> bit) & 1u) {
      symbol = value > 0.0f ? POS : NEG;
    } else if (!finest && ((masks.below(i, j) >> bit) & 1u)) {
      symbol = IZ;
    } else {
      symbol = finest ? IZ : ZR;
    }
    piece.symbols.put(symbol);
    return symbol == ZR ? 0 : 1;
  };
}

// The coarse bands of a task; then the cuts of its finest band into runs.
void code_coarse_bands(const tsignificance_masks& masks, float** x, int n, int passes, tscan_task& task) {
  task.pieces.assign(1, tscan_piece());
  task.finest_side =
      walk_scan_coarse(n, task.scan, task.lists, position_coder(masks, x, passes - task.pass, task.pieces[0]));
  task.cuts.assign(1, 0);
  if (task.finest_side <= 0) return;
  const std::vector<tcoded_position>& open = task.lists.open;
  std::size_t at = 0;
  while (at < open.size()) {
    std::size_t end = std::min(open.size(), at + krun_parents);
    while (end < open.size() && row_of(open[end]) == row_of(open[end - 1])) ++end;
    task.cuts.push_back(end);
    at = end;
  }
  task.pieces.resize(task.cuts.size());
}

// Run `run` (1 …) of a task's finest band.
void code_finest_run(const tsignificance_masks& masks, float** x, int passes, tscan_task& task, std::size_t run) {
  walk_band_children(task.lists.open, task.cuts[run - 1], task.cuts[run], true, nullptr,
                     position_coder(masks, x, passes - task.pass, task.pieces[run]));
}

// The map and the map picture of the pass whose mask bit is `bit`, straight
// from the masks, rows shared out over the workers. A position is coded
// exactly when it is a scan's root or its parent is significant or has a
// significant descendant (then no ancestor is a zerotree root); it then gets
// the symbol position_coder gives it, and ZT otherwise. (1, 1) is IZ when
// anything is significant in the pass, as every significant coefficient's
// ancestor, and 0 when nothing is.
void draw_pass_map(const tsignificance_masks& masks, float** x, int n, int bit, const unsigned char* gray_of,
                   timage& picture, tzerotree& map) {
  const int half = n / 2;
  run_block_ranges(n, block_workers(n, std::max(1, (1 << 15) / n)), [&](int first, int last, int) {
    std::vector<tpass_mask> own(static_cast<std::size_t>(n) + 1);
    std::vector<tpass_mask> parent_open(static_cast<std::size_t>(half) + 1);
    for (int i = first + 1; i <= last + 1; ++i) {
      const float* row = x[i];
      // (1, 1), the lowpass value, has no mask.
      masks.own_row(row, own.data(), i == 1 ? 2 : 1, n);
      const int pi = (i + 1) / 2;
      const bool in_finest_rows = i > half;
      for (int pj = pi == 1 ? 2 : 1; pj <= half; ++pj)
        parent_open[pj] = (masks.own(x[pi][pj]) | masks.below(pi, pj)) >> bit;
      short* cells = map.values[i];
      unsigned char* pixels = picture.pixels[i];
      for (int j = 1; j <= n; ++j) {
        const int pj = (j + 1) / 2;
        short symbol;
        if (pi == 1 && pj == 1) {
          if (j == 1 && i == 1) continue;
          symbol = 0;  // a root: coded, classified below
        } else if ((parent_open[pj] & 1u) == 0) {
          symbol = ZT;
        } else {
          symbol = 0;
        }
        if (symbol == 0) {
          const bool finest = in_finest_rows || j > half;
          if ((own[j] >> bit) & 1u)
            symbol = row[j] > 0.0f ? POS : NEG;
          else if (!finest && ((masks.below(i, j) >> bit) & 1u))
            symbol = IZ;
          else
            symbol = finest ? IZ : ZR;
        }
        cells[j] = symbol;
        pixels[j] = gray_of[symbol];
      }
    }
  });
  bool any = false;
  if (n >= 2) {
    for (int scan = 0; scan < 3; ++scan) {
      const int i = scan_roots[scan][0], j = scan_roots[scan][1];
      tpass_mask seen = masks.own(x[i][j]);
      if (n > 2) seen |= masks.below(i, j);
      any = any || ((seen >> bit) & 1u) != 0;
    }
  }
  const short corner = any ? IZ : short(0);
  map.values[1][1] = corner;
  picture.pixels[1][1] = gray_of[corner];
}

// The passes from the significance masks: each scan visits only the
// positions it codes. The map picture and the map are drawn for the passes
// the display hook sees (the hook may look at the state's map) and for the
// last one, whose map stays in the state. Without a picture between passes,
// all passes are coded at once.
int code_passes(tpass_run& run, FILE* file) {
  const int n = run.n;
  const int passes = passes_of(run.first_threshold, run.state.bit_plane_total);
  if (passes == 0) return leave_empty_map(run);
  float last_threshold = run.first_threshold;
  for (int p = 1; p < passes; ++p) last_threshold = last_threshold / 2.0f;
  const tsignificance_masks masks(run.x, n, last_threshold);
  // Without a hook and a wish for the map, no pass is drawn.
  const bool any_drawn = run.settings.keep_map || static_cast<bool>(run.hooks.show);
  if (any_drawn) run.state.zerotree_map = std::make_unique<tzerotree>(n, n);
  if (!masks.ok() || (any_drawn && run.state.zerotree_map->values == nullptr)) {
    if (!masks.ok()) message_printf(1, caption, "Not enough memory for the bit planes of a %d x %d image.", n, n);
    run.state.zerotree_map.reset();
    return 0;
  }
  unsigned char gray_of[ZT + 1];
  for (short v = 0; v <= ZT; ++v) gray_of[v] = map_picture_pixel(v, run.settings.gray_step);

  std::vector<tscan_task> tasks(static_cast<std::size_t>(n >= 2 ? 3 * passes : 0));
  for (std::size_t k = 0; k < tasks.size(); ++k) {
    tasks[k].pass = static_cast<int>(k / 3) + 1;
    tasks[k].scan = static_cast<int>(k % 3);
  }
  // All passes are coded in one batch, the heaviest (last) scans taken
  // first; the map of a pass is drawn from the masks when it is wanted.
  const std::time_t start = std::time(nullptr);
  const int count = static_cast<int>(tasks.size());
  run_tasks(count, worker_threads(), [&](int k) {
    code_coarse_bands(masks, run.x, n, passes, tasks[static_cast<std::size_t>(count - 1 - k)]);
  });
  std::vector<std::pair<tscan_task*, std::size_t>> runs;
  for (int k = 0; k < count; ++k) {
    tscan_task& task = tasks[static_cast<std::size_t>(count - 1 - k)];
    for (std::size_t r = 1; r < task.pieces.size(); ++r) runs.emplace_back(&task, r);
  }
  run_tasks(static_cast<int>(runs.size()), worker_threads(), [&](int k) {
    code_finest_run(masks, run.x, passes, *runs[static_cast<std::size_t>(k)].first,
                    runs[static_cast<std::size_t>(k)].second);
  });
  run.total_time += static_cast<long>(std::time(nullptr) - start);

  tsymbol_packer packer;
  for (int pass = 1; pass <= passes; ++pass) {
    for (int scan = 0; scan < 3 && !tasks.empty(); ++scan) {
      tscan_task& task = tasks[static_cast<std::size_t>(3 * (pass - 1) + scan)];
      for (const tscan_piece& piece : task.pieces) packer.append(piece.symbols);
      task.pieces.clear();
      task.lists = twalk_lists();
    }
    run.state.bit_plane = pass;
    const bool shown = shown_after(run, pass);
    if (shown || (pass == passes && any_drawn)) {
      const std::time_t drawing = std::time(nullptr);
      draw_pass_map(masks, run.x, n, passes - pass, gray_of, run.picture, *run.state.zerotree_map);
      run.total_time += static_cast<long>(std::time(nullptr) - drawing);
    }
    if (shown) run.hooks.show(run.picture, pass, run.state.bit_plane_total);
  }
  packer.finish();
  // A failed write leaves the stream's error flag, which closing the file finds.
  packer.write_to(file);
  return 1;
}

// The passes as the format defines them, on a map cleared every pass and
// residuals reduced after it: for pass counts the masks cannot hold.
int code_passes_literally(tpass_run& run, FILE* file) {
  if (!leave_empty_map(run)) return 0;
  tzerotree& map = *run.state.zerotree_map;
  tsymbol_writer writer(file);
  float threshold = run.first_threshold;
  while (threshold >= 1.0f) {
    const std::time_t start = std::time(nullptr);
    map.init(0);
    const int pass = run.state.bit_plane + 1;
    run.state.bit_plane = pass;
    encode_pass(map, run.x, run.n, run.n, threshold, writer);
    update_residuals(map, run.x, run.n, run.n, threshold);
    draw_map_picture(map, run.settings.gray_step, run.picture);
    run.total_time += static_cast<long>(std::time(nullptr) - start);
    if (shown_after(run, pass)) run.hooks.show(run.picture, pass, run.state.bit_plane_total);
    threshold = threshold / 2.0f;
    if (pass >= run.state.bit_plane_total) break;
  }
  writer.flush();
  return 1;
}

}  // namespace

int zerotree_encoding(const timage& source, const tzerotree_encoder_settings& settings,
                      const char* file_name, timage& result_image, tzerotree_encoder_state& state,
                      const tzerotree_encoder_hooks& hooks) {
  if (source.rows <= 0 || source.cols <= 0) {
    message_puts(1, caption, "There is no image to encode.");
    return 0;
  }
  // The scans tile a power-of-two square and the file records one side:
  // any other image is coded as its mirror extension to the enclosing
  // square, and the file ends with a trailer giving the image's own size.
  const bool extend = source.rows != source.cols || !is_power_of_two(source.rows);
  timage extended;
  if (extend && !extend_to_power_of_two(source, true, caption, extended)) return 0;
  const timage& square = extend ? extended : source;
  const int rows = square.rows;
  const int cols = square.cols;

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
    for (int j = 1; j <= cols; ++j) x[i][j] = square.pixels[i][j];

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

  // The extremes of the forward transform without (1, 1), before decimation.
  const float high = std::fabs(transform.transform_max);
  const float low = std::fabs(transform.transform_min);
  const float max_abs = high > low ? high : low;
  int top_plane;
  const float threshold = get_threshold(max_abs, top_plane);
  state.bit_plane = 0;
  state.bit_plane_total = bit_plane_total_for(top_plane, cap);

  message_printf(2, caption, "Max value: %6.2f\r\nThreshold: %6.2f\r\nMax Bit Plane: %d\r\nSelected Max Bit Plane: %d",
                 max_abs, threshold, top_plane + 1, state.bit_plane_total);

  tkoz_header header;
  header.wavelet_type = settings.wavelet_type;
  header.rows = rows;
  header.lowpass = transform.transform_dc;
  header.top_plane = top_plane;
  header.bit_plane_total = state.bit_plane_total;
  write_koz_header(file.get(), header);

  tpass_run run{x, rows, threshold, settings, hooks, result_image, state, total_time};
  const int coded = passes_of(threshold, state.bit_plane_total) <= kmax_mask_passes ? code_passes(run, file.get())
                                                                                      : code_passes_literally(run, file.get());
  if (!coded) return 0;
  if (extend) write_koz_trailer(file.get(), tkoz_trailer{source.rows, source.cols});

  if (!file.close()) {
    message_printf(1, caption, "Problem writing file %s.", file_name);
    return 0;
  }
  message_printf(2, "Zerotree Encoding Time",
                 "Transform Time:      %ld\r\nDecimation Time:     %ld\r\nTotal Encoding Time: %ld\r\n",
                 transform_time, decimation_time, total_time);
  return 1;
}
