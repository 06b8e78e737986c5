#include "wavelet/twavelet_block_passes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/vectors.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_levels.h"
#include "wavelet/twavelet_range_scan.h"
#include "wavelet/worker_threads.h"

namespace {

constexpr int L = kwavelet_lanes;

struct tfree_deleter {
  void operator()(double* p) const { std::free(p); }
};
using tsample_buffer = std::unique_ptr<double, tfree_deleter>;

// Cache-line aligned, like the rows of the matrix.
tsample_buffer allocate_buffer(long count) {
  const std::size_t bytes = (count * sizeof(double) + 63) / 64 * 64;
  return tsample_buffer(static_cast<double*>(std::aligned_alloc(64, bytes)));
}

// Two lane-interleaved buffers of n samples: the signals and a level's
// output. The samples are float values held as doubles, converted once on
// the way in and out instead of once per tap. A block made for more samples
// serves any n up to its capacity.
class tblock {
 public:
  explicit tblock(int capacity)
      : capacity_(std::max(capacity, 1)), n_(capacity_), data_(allocate_buffer(2L * capacity_ * L)) {}
  explicit operator bool() const { return data_ != nullptr; }
  int capacity() const { return capacity_; }
  void use_for(int n) { n_ = std::max(n, 1); }
  double* signals() const { return data_.get(); }
  double* scratch() const { return data_.get() + static_cast<long>(n_) * L; }

 private:
  int capacity_;
  int n_;
  tsample_buffer data_;
};

// Blocks kept between passes: a pass takes what it needs and gives it back,
// so the passes of a transform (and the transforms after it) find their
// memory already touched instead of mapping and faulting in fresh blocks.
// At most kkept_block_bytes stay kept.
class tblock_store {
 public:
  static tblock_store& instance() {
    static tblock_store store;
    return store;
  }
  // A block for n samples: a kept one if any is large enough, else a new
  // one (null inside when it cannot be had).
  std::unique_ptr<tblock> take(int n) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t k = 0; k < kept_.size(); ++k) {
        if (kept_[k]->capacity() < n) continue;
        std::unique_ptr<tblock> b = std::move(kept_[k]);
        kept_.erase(kept_.begin() + static_cast<long>(k));
        kept_bytes_ -= bytes_of(*b);
        b->use_for(n);
        return b;
      }
    }
    return std::make_unique<tblock>(n);
  }
  void give_back(std::unique_ptr<tblock> b) {
    if (!b || !*b) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (kept_bytes_ + bytes_of(*b) > kkept_block_bytes) return;
    kept_bytes_ += bytes_of(*b);
    kept_.push_back(std::move(b));
  }

 private:
  static constexpr std::size_t kkept_block_bytes = std::size_t{32} << 20;
  static std::size_t bytes_of(const tblock& b) { return 2 * static_cast<std::size_t>(b.capacity()) * L * sizeof(double); }

  std::mutex mutex_;
  std::vector<std::unique_ptr<tblock>> kept_;
  std::size_t kept_bytes_ = 0;
};

// 1 when the level runs; a refused level leaves the lanes unchanged. Long
// levels are reported by the 2-D transform, once for the whole transform.
int level_runs(const twavelet& w, int m) { return m >= w.coefficient_count && m <= kmax_d_vector_length; }

// Samples first .. last (1-based) of every lane from one buffer to the other.
void copy_samples(const double* from, double* to, int first, int last) {
  if (last < first) return;
  const long offset = static_cast<long>(first - 1) * L;
  std::memcpy(to + offset, from + offset,
              static_cast<std::size_t>(last - first + 1) * L * sizeof(double));
}

// The levels alternate between the two buffers instead of copying every
// output back; only the values a later level no longer rewrites move into
// the signals buffer.
void forward_pyramid(const twavelet& w, const tblock& b, int n) {
  double* const home = b.signals();
  double* cur = home;
  double* other = b.scratch();
  int pending = 0;  // scratch samples 1 .. pending are results not yet home
  for (int m = n; m >= w.coarsest_length(); m /= 2) {
    if (!level_runs(w, m)) continue;
    forward_wavelet_lanes(w.coefficients, w.coefficient_count, cur, other, m);
    // The details m/2 + 1 .. m are final; the next level rewrites 1 .. m/2.
    if (other != home) copy_samples(other, home, m / 2 + 1, m);
    pending = other != home ? m / 2 : 0;
    std::swap(cur, other);
  }
  copy_samples(b.scratch(), home, 1, pending);
}

void inverse_pyramid(const twavelet& w, const tblock& b, int n) {
  const int coarsest = w.coarsest_length();
  int levels = 0;
  long first = 0;
  for (long m = coarsest; m <= n; m *= 2)
    if (level_runs(w, static_cast<int>(m))) {
      if (levels++ == 0) first = m;
    }
  double* const home = b.signals();
  double* cur = home;
  double* other = b.scratch();
  int valid = 0;  // while cur is the scratch: its samples 1 .. valid are current
  // Start on the side that makes the last level write home.
  if (levels % 2 == 1) {
    copy_samples(home, other, 1, static_cast<int>(first));
    valid = static_cast<int>(first);
    std::swap(cur, other);
  }
  for (long m = coarsest; m <= n; m *= 2) {
    const int len = static_cast<int>(m);
    if (!level_runs(w, len)) continue;
    if (cur != home) copy_samples(home, cur, valid + 1, len);
    inverse_wavelet_lanes(w.coefficients, w.coefficient_count, cur, other, len);
    valid = len;
    std::swap(cur, other);
  }
}

using tpyramid = void (*)(const twavelet&, const tblock&, int);

#if defined(__SSE2__)
inline void store4(double* out, __m128 v) {
  _mm_storeu_pd(out, _mm_cvtps_pd(v));
  _mm_storeu_pd(out + 2, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
}

// Exact: the doubles hold float values.
inline __m128 load4(const double* in) {
  return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(in)), _mm_cvtpd_ps(_mm_loadu_pd(in + 2)));
}
#endif

// Rows r0 .. r0 + count - 1 of the matrix as lanes; unused lanes hold zeros.
// Full blocks move as 4 x 4 tiles.
void gather_rows(float** m, int r0, int count, int cols, double* buf) {
  int done = 0;
#if defined(__SSE2__)
  if (count == L) {
    for (int l = 0; l < L; l += 4) {
      const float* r[4] = {m[r0 + l], m[r0 + l + 1], m[r0 + l + 2], m[r0 + l + 3]};
      for (int j = 1; j + 3 <= cols; j += 4) {
        __m128 a = _mm_loadu_ps(r[0] + j), b = _mm_loadu_ps(r[1] + j);
        __m128 c = _mm_loadu_ps(r[2] + j), d = _mm_loadu_ps(r[3] + j);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        double* out = buf + static_cast<long>(j - 1) * L + l;
        store4(out, a);
        store4(out + L, b);
        store4(out + 2 * L, c);
        store4(out + 3 * L, d);
      }
    }
    done = cols & ~3;
  }
#endif
  if (count < L) std::fill(buf, buf + static_cast<long>(cols) * L, 0.0);
  for (int l = 0; l < count; ++l) {
    const float* row = m[r0 + l];
    for (int j = done + 1; j <= cols; ++j) buf[static_cast<long>(j - 1) * L + l] = row[j];
  }
}

void scatter_rows(float** m, int r0, int count, int cols, const double* buf, trange_scan* scan) {
  int done = 0;
#if defined(__SSE2__)
  if (count == L) {
    for (int l = 0; l < L; l += 4) {
      float* r[4] = {m[r0 + l], m[r0 + l + 1], m[r0 + l + 2], m[r0 + l + 3]};
      for (int j = 1; j + 3 <= cols; j += 4) {
        const double* in = buf + static_cast<long>(j - 1) * L + l;
        __m128 a = load4(in), b = load4(in + L);
        __m128 c = load4(in + 2 * L), d = load4(in + 3 * L);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_ps(r[0] + j, a);
        _mm_storeu_ps(r[1] + j, b);
        _mm_storeu_ps(r[2] + j, c);
        _mm_storeu_ps(r[3] + j, d);
      }
    }
    done = cols & ~3;
  }
#endif
  for (int l = 0; l < count; ++l) {
    float* row = m[r0 + l];
    for (int j = done + 1; j <= cols; ++j)
      row[j] = static_cast<float>(buf[static_cast<long>(j - 1) * L + l]);
    if (scan) scan->add(row + 1, cols);
  }
}

void gather_columns(float** m, int c0, int count, int rows, double* buf) {
  for (int i = 1; i <= rows; ++i) {
    double* lanes = buf + static_cast<long>(i - 1) * L;
    const float* from = &m[i][c0];
    int l = 0;
#if defined(__SSE2__)
    if (count == L)
      for (; l < L; l += 4) store4(lanes + l, _mm_loadu_ps(from + l));
#endif
    for (; l < count; ++l) lanes[l] = from[l];
    for (; l < L; ++l) lanes[l] = 0.0;
  }
}

// The range skips element (1, 1), as the forward transform's does.
void scatter_columns(float** m, int c0, int count, int rows, const double* buf, trange_scan* scan) {
  for (int i = 1; i <= rows; ++i) {
    const double* lanes = buf + static_cast<long>(i - 1) * L;
    float* to = &m[i][c0];
    int l = 0;
#if defined(__SSE2__)
    if (count == L)
      for (; l < L; l += 4) _mm_storeu_ps(to + l, load4(lanes + l));
#endif
    for (; l < count; ++l) to[l] = static_cast<float>(lanes[l]);
    if (scan) {
      const int skip = (i == 1 && c0 == 1) ? 1 : 0;
      scan->add(to + skip, count - skip);
    }
  }
}

// Samples per worker below which another thread costs more than it saves.
constexpr long kmin_samples_per_worker = 1L << 16;

// The blocks of one pass spread over the workers, each with its own buffer
// and range scan; the scans are merged afterwards, which the range allows
// (it does not depend on the order its values are shown in). false when not
// even one buffer could be had.
template <class F>
bool run_blocks(int signals, int n, trange_scan* scan, F&& block) {
  const int blocks = (signals + L - 1) / L;
  const long per_block = static_cast<long>(L) * n;
  const int min_blocks = static_cast<int>(std::max(1L, kmin_samples_per_worker / std::max(per_block, 1L)));
  int workers = block_workers(blocks, min_blocks);
  tblock_store& store = tblock_store::instance();
  std::vector<std::unique_ptr<tblock>> buffers;
  for (int k = 0; k < workers; ++k) {
    auto b = store.take(n);
    if (!*b) break;
    buffers.push_back(std::move(b));
  }
  workers = static_cast<int>(buffers.size());
  if (workers == 0) return false;
  struct tgive_back {
    tblock_store& store;
    std::vector<std::unique_ptr<tblock>>& buffers;
    ~tgive_back() {
      for (auto& b : buffers) store.give_back(std::move(b));
    }
  } give_back{store, buffers};
  std::vector<trange_scan> scans(static_cast<std::size_t>(workers));
  run_block_ranges(blocks, workers, [&](int first, int last, int worker) {
    for (int k = first; k <= last; ++k) {
      const int s0 = 1 + k * L;
      block(*buffers[worker], s0, std::min(L, signals - s0 + 1), scan ? &scans[worker] : nullptr);
    }
  });
  if (scan)
    for (const trange_scan& s : scans) scan->merge(s);
  return true;
}

}  // namespace

// Without block memory the rows are filtered in place one by one.
bool wavelet_row_pass(float** m, int rows, int cols, twavelet& w, bool forward, trange_scan* scan) {
  const tpyramid pyramid = forward ? forward_pyramid : inverse_pyramid;
  const bool ran = run_blocks(rows, cols, scan, [&](const tblock& b, int r0, int count, trange_scan* s) {
    gather_rows(m, r0, count, cols, b.signals());
    pyramid(w, b, cols);
    scatter_rows(m, r0, count, cols, b.signals(), s);
  });
  if (!ran) {
    for (int i = 1; i <= rows; ++i) {
      if (forward)
        w.transform(m[i], cols);
      else
        w.inverse_transform(m[i], cols);
    }
    return false;
  }
  return scan != nullptr;
}

// Without block memory each column goes through one float vector; if even
// that cannot be had, the allocator has said so and the pass is skipped.
bool wavelet_column_pass(float** m, int rows, int cols, twavelet& w, bool forward,
                         trange_scan* scan) {
  const tpyramid pyramid = forward ? forward_pyramid : inverse_pyramid;
  const bool ran = run_blocks(cols, rows, scan, [&](const tblock& b, int c0, int count, trange_scan* s) {
    gather_columns(m, c0, count, rows, b.signals());
    pyramid(w, b, rows);
    scatter_columns(m, c0, count, rows, b.signals(), s);
  });
  if (!ran) {
    float* v = allocate_f_vector(1, rows);
    if (v == nullptr) return false;
    for (int j = 1; j <= cols; ++j) {
      for (int i = 1; i <= rows; ++i) v[i] = m[i][j];
      if (forward)
        w.transform(v, rows);
      else
        w.inverse_transform(v, rows);
      for (int i = 1; i <= rows; ++i) m[i][j] = v[i];
    }
    free_f_vector(v, 1);
    return false;
  }
  return scan != nullptr;
}

bool pyramid_refuses_long_level(const twavelet& w, int n, bool forward) {
  if (forward) {
    for (int m = n; m >= w.coarsest_length(); m /= 2)
      if (m >= w.coefficient_count && m > kmax_d_vector_length) return true;
  } else {
    for (long m = w.coarsest_length(); m <= n; m *= 2)
      if (m >= w.coefficient_count && m > kmax_d_vector_length) return true;
  }
  return false;
}
