#pragma once
// One forward or inverse wavelet level, on one signal or on a block of
// kwavelet_lanes signals at once.
//
// Every output is the defining double sum — the products c·a[j] added to 0.0
// in increasing j, also where the indices wrap — rounded once to float, so
// the results are those of that loop to the bit. Only the taps that
// contribute are visited, O(m·N) per level. `in` and `out` hold m samples
// and must not overlap. For odd m the forward level copies the last sample
// through (it receives no output). Callers keep count <= m <= 8124, the
// longest level the double work vector of the defining loop can hold.

// Signals per block of the 2-D transform: one cache line of floats.
constexpr int kwavelet_lanes = 16;

// One signal: in[0] .. in[m - 1] are samples 1 .. m.
void forward_wavelet_level(const double* c, int count, const float* in, float* out, int m);
void inverse_wavelet_level(const double* c, int count, const float* in, float* out, int m);

// A block, interleaved lane by lane: sample j (1-based) of lane l is
// x[(j - 1) * kwavelet_lanes + l]. The samples are float values held as
// doubles, so a level converts nothing; outputs are rounded to float and
// stored as doubles again.
void forward_wavelet_lanes(const double* c, int count, const double* in, double* out, int m);
void inverse_wavelet_lanes(const double* c, int count, const double* in, double* out, int m);

// A level longer than the double work vector allows is refused: this shows
// the vector allocator's own "UTVECT" message for length m.
void report_level_too_long(int m);

// Whether blocks may use AVX2 where the processor has it (the default).
// Tests turn it off to see the other lanes give the same bits.
void allow_avx2_wavelet_levels(bool allow);
