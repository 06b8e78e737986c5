#include "wavelet/twavelet_levels.h"

#include <cassert>
#include <cstring>

#include "image/vectors.h"

namespace {

// Where a level's taps wrap around the signal ends they are collected,
// sorted by sample index and summed one by one; wavelets have few taps.
constexpr int kmax_taps = 16;

typedef double v4d __attribute__((vector_size(32)));
typedef float v4f __attribute__((vector_size(16)));

// Double sums of L lanes, each started at +0.0 like the defining loop.
template <int L>
struct tlane_sum;

template <>
struct tlane_sum<1> {
  double s = 0.0;
  inline void add(double c, const float* x) { s += c * static_cast<double>(*x); }
  inline void store(float* out) const { *out = static_cast<float>(s); }
  inline void store_plus(const tlane_sum& other, float* out) const {
    *out = static_cast<float>(s + other.s);
  }
};

template <>
struct tlane_sum<kwavelet_lanes> {
  static constexpr int kq = kwavelet_lanes / 4;
  v4d s[kq] = {};
  inline void add(double c, const float* x) {
    for (int q = 0; q < kq; ++q) {
      v4f f;
      std::memcpy(&f, x + 4 * q, sizeof f);
      s[q] += c * __builtin_convertvector(f, v4d);
    }
  }
  inline void store(float* out) const {
    for (int q = 0; q < kq; ++q) {
      const v4f f = __builtin_convertvector(s[q], v4f);
      std::memcpy(out + 4 * q, &f, sizeof f);
    }
  }
  inline void store_plus(const tlane_sum& other, float* out) const {
    for (int q = 0; q < kq; ++q) {
      const v4f f = __builtin_convertvector(s[q] + other.s[q], v4f);
      std::memcpy(out + 4 * q, &f, sizeof f);
    }
  }
};

struct tterm {
  int j;  // 1-based sample index
  double c;
};

class tterm_list {
 public:
  void add(int j, double c) {
    // Insertion by sample index: the sums run in increasing j.
    int at = count_;
    while (at > 0 && terms_[at - 1].j > j) {
      terms_[at] = terms_[at - 1];
      --at;
    }
    terms_[at] = {j, c};
    ++count_;
  }
  template <int L>
  void sum(const float* in, int offset, tlane_sum<L>& acc) const {
    for (int q = 0; q < count_; ++q) acc.add(terms_[q].c, in + (offset + terms_[q].j - 1) * L);
  }

 private:
  tterm terms_[kmax_taps];
  int count_ = 0;
};

// The inverse reads its halves at j = 1 .. h: the j with 2j = t, or with
// 2j = t + m respectively t - m where the defining loop's index wraps once;
// 0 when no j takes that tap.
inline int half_index(int t, int m, int h) {
  if (t >= 2 && t <= 2 * h && (t & 1) == 0) return t / 2;
  t += (t < 2) ? m : -m;
  if (t >= 2 && t <= 2 * h && (t & 1) == 0) return t / 2;
  return 0;
}

// N is the tap count when known at compile time; 0 treats every output as a
// boundary output with the runtime count.
template <int L, int N>
void forward_level(const double* c, int count, const float* in, float* out, int m) {
  const int h = m / 2;
  double hc[kmax_taps];
  for (int k = 0; k < count; ++k) hc[k] = (k & 1) ? c[k] : -c[k];

  // low[i] reaches forward from sample 2i - 1 and wraps past m.
  const int low_end = N ? (m - N + 2) / 2 : 0;
  for (int i = 1; i <= h; ++i) {
    tlane_sum<L> acc;
    if (i <= low_end) {
      const float* x = in + (2 * i - 2) * L;
      for (int k = 0; k < N; ++k) acc.add(c[k], x + k * L);
    } else {
      tterm_list terms;
      for (int k = 0; k < count; ++k) {
        int j = 2 * i - 1 + k;
        if (j > m) j -= m;
        terms.add(j, c[k]);
      }
      terms.sum<L>(in, 0, acc);
    }
    acc.store(out + (i - 1) * L);
  }

  // high[i] reaches backward from sample 2i and wraps below 1; an odd sample
  // takes +c, an even one -c.
  const int high_begin = N ? (N + 1) / 2 : h + 1;
  for (int i = 1; i <= h; ++i) {
    tlane_sum<L> acc;
    if (i >= high_begin) {
      const float* x = in + (2 * i - 1) * L;
      for (int k = N - 1; k >= 0; --k) acc.add(hc[k], x - k * L);
    } else {
      tterm_list terms;
      for (int k = 0; k < count; ++k) {
        int j = 2 * i - k;
        if (j < 1) j += m;
        terms.add(j, (j & 1) ? c[k] : -c[k]);
      }
      terms.sum<L>(in, 0, acc);
    }
    acc.store(out + (h + i - 1) * L);
  }

  if (m & 1) std::memcpy(out + (m - 1) * L, in + (m - 1) * L, L * sizeof(float));
}

template <int L, int N>
void inverse_level(const double* c, int count, const float* in, float* out, int m) {
  const int h = m / 2;
  // Outputs 2p - 1 and 2p read only smooth values p - N/2 + 1 .. p and detail
  // values p .. p + N/2 - 1 when p lies in [p_lo, p_hi].
  const int p_lo = N ? N / 2 : 1;
  const int p_hi = N ? h - N / 2 + 1 : 0;
  for (int i = 1; i <= m; ++i) {
    tlane_sum<L> low;
    tlane_sum<L> high;
    const int p = (i + 1) / 2;
    if (N && i <= 2 * h && p >= p_lo && p <= p_hi) {
      if (i & 1) {
        for (int k = (N - 1) & ~1; k >= 0; k -= 2) low.add(c[k], in + (p - k / 2 - 1) * L);
        for (int k = 1; k < N; k += 2) high.add(c[k], in + (h + p + (k - 1) / 2 - 1) * L);
      } else {
        for (int k = (N - 1) | 1; k >= 1; k -= 2) {
          if (k < N) low.add(c[k], in + (p - (k - 1) / 2 - 1) * L);
        }
        for (int k = 0; k < N; k += 2) high.add(-c[k], in + (h + p + k / 2 - 1) * L);
      }
    } else {
      tterm_list low_terms;
      tterm_list high_terms;
      const double s = (i & 1) ? 1.0 : -1.0;
      for (int k = 0; k < count; ++k) {
        if (const int j = half_index(i + 1 - k, m, h)) low_terms.add(j, c[k]);
        if (const int j = half_index(i + k, m, h)) high_terms.add(j, s * c[k]);
      }
      low_terms.sum<L>(in, 0, low);
      high_terms.sum<L>(in, h, high);
    }
    low.store_plus(high, out + (i - 1) * L);
  }
}

template <int L>
void forward_dispatch(const double* c, int count, const float* in, float* out, int m) {
  switch (count) {
    case 2: forward_level<L, 2>(c, count, in, out, m); break;
    case 4: forward_level<L, 4>(c, count, in, out, m); break;
    case 6: forward_level<L, 6>(c, count, in, out, m); break;
    default: forward_level<L, 0>(c, count, in, out, m); break;
  }
}

template <int L>
void inverse_dispatch(const double* c, int count, const float* in, float* out, int m) {
  switch (count) {
    case 2: inverse_level<L, 2>(c, count, in, out, m); break;
    case 4: inverse_level<L, 4>(c, count, in, out, m); break;
    case 6: inverse_level<L, 6>(c, count, in, out, m); break;
    default: inverse_level<L, 0>(c, count, in, out, m); break;
  }
}

}  // namespace

void forward_wavelet_level(const double* c, int count, const float* in, float* out, int m,
                           int lanes) {
  assert(count >= 1 && count <= kmax_taps && m >= count);
  if (lanes == 1)
    forward_dispatch<1>(c, count, in, out, m);
  else
    forward_dispatch<kwavelet_lanes>(c, count, in, out, m);
}

void inverse_wavelet_level(const double* c, int count, const float* in, float* out, int m,
                           int lanes) {
  assert(count >= 1 && count <= kmax_taps && m >= count);
  if (lanes == 1)
    inverse_dispatch<1>(c, count, in, out, m);
  else
    inverse_dispatch<kwavelet_lanes>(c, count, in, out, m);
}

void report_level_too_long(int m) {
  if (double* w = allocate_d_vector(1, m)) free_d_vector(w, 1);
}
