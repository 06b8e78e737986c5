#pragma once
// The level loops behind twavelet_levels.h, written once over the lane
// accumulator S and compiled once per instruction set (twavelet_levels.cpp,
// twavelet_levels_avx2.cpp). Everything here has internal linkage, so the
// two compilations never mix.
//
// S: static constexpr int lanes; a sample type (float, or double holding a
// float value); a default constructor giving +0.0 in every lane; add(c, x)
// doing lane += c * double(x[lane]) — a multiply, then an add, never fused;
// store(out) rounding each lane to float; store_plus(other, out) rounding
// lane + other.lane.

#include <cstring>

// 16-lane entry points compiled for AVX2, called only where the processor has it.
void forward_wavelet_lanes_avx2(const double* c, int count, const double* in, double* out, int m);
void inverse_wavelet_lanes_avx2(const double* c, int count, const double* in, double* out, int m);

namespace {

// Where a level's taps wrap around the signal ends they are collected,
// sorted by sample index and summed one by one; wavelets have few taps.
constexpr int kmax_taps = 16;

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
  template <typename S>
  void sum(const typename S::sample* in, int offset, S& acc) const {
    for (int q = 0; q < count_; ++q)
      acc.add(terms_[q].c, in + (offset + terms_[q].j - 1) * S::lanes);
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
template <typename S, int N>
void forward_level(const double* c, int count, const typename S::sample* in,
                   typename S::sample* out, int m) {
  constexpr int L = S::lanes;
  const int h = m / 2;
  double hc[kmax_taps];
  for (int k = 0; k < count; ++k) hc[k] = (k & 1) ? c[k] : -c[k];

  // low[i] reaches forward from sample 2i - 1 and wraps past m.
  const int low_end = N ? (m - N + 2) / 2 : 0;
  for (int i = 1; i <= h; ++i) {
    S acc;
    if (i <= low_end) {
      const auto* x = in + (2 * i - 2) * L;
      for (int k = 0; k < N; ++k) acc.add(c[k], x + k * L);
    } else {
      tterm_list terms;
      for (int k = 0; k < count; ++k) {
        int j = 2 * i - 1 + k;
        if (j > m) j -= m;
        terms.add(j, c[k]);
      }
      terms.sum(in, 0, acc);
    }
    acc.store(out + (i - 1) * L);
  }

  // high[i] reaches backward from sample 2i and wraps below 1; an odd sample
  // takes +c, an even one -c.
  const int high_begin = N ? (N + 1) / 2 : h + 1;
  for (int i = 1; i <= h; ++i) {
    S acc;
    if (i >= high_begin) {
      const auto* x = in + (2 * i - 1) * L;
      for (int k = N - 1; k >= 0; --k) acc.add(hc[k], x - k * L);
    } else {
      tterm_list terms;
      for (int k = 0; k < count; ++k) {
        int j = 2 * i - k;
        if (j < 1) j += m;
        terms.add(j, (j & 1) ? c[k] : -c[k]);
      }
      terms.sum(in, 0, acc);
    }
    acc.store(out + (h + i - 1) * L);
  }

  if (m & 1) std::memcpy(out + (m - 1) * L, in + (m - 1) * L, L * sizeof(typename S::sample));
}

template <typename S, int N>
void inverse_level(const double* c, int count, const typename S::sample* in,
                   typename S::sample* out, int m) {
  constexpr int L = S::lanes;
  const int h = m / 2;
  // Outputs 2p - 1 and 2p read only smooth values p - N/2 + 1 .. p and detail
  // values p .. p + N/2 - 1 when p lies in [p_lo, p_hi].
  const int p_lo = N ? N / 2 : 1;
  const int p_hi = N ? h - N / 2 + 1 : 0;
  for (int i = 1; i <= m; ++i) {
    S low;
    S high;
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
      low_terms.sum(in, 0, low);
      high_terms.sum(in, h, high);
    }
    low.store_plus(high, out + (i - 1) * L);
  }
}

template <typename S>
void forward_level_of(const double* c, int count, const typename S::sample* in,
                      typename S::sample* out, int m) {
  switch (count) {
    case 2:
      forward_level<S, 2>(c, count, in, out, m);
      break;
    case 4:
      forward_level<S, 4>(c, count, in, out, m);
      break;
    case 6:
      forward_level<S, 6>(c, count, in, out, m);
      break;
    default:
      forward_level<S, 0>(c, count, in, out, m);
      break;
  }
}

template <typename S>
void inverse_level_of(const double* c, int count, const typename S::sample* in,
                      typename S::sample* out, int m) {
  switch (count) {
    case 2:
      inverse_level<S, 2>(c, count, in, out, m);
      break;
    case 4:
      inverse_level<S, 4>(c, count, in, out, m);
      break;
    case 6:
      inverse_level<S, 6>(c, count, in, out, m);
      break;
    default:
      inverse_level<S, 0>(c, count, in, out, m);
      break;
  }
}

}  // namespace
