#pragma once
// One forward or inverse wavelet level on several signals at once.
//
// The signals are interleaved lane by lane: sample j (1-based) of lane l sits
// at x[(j - 1) * lanes + l]. Every lane computes each output with exactly the
// double sums of the defining loop — the products c·a[j] added to 0.0 in
// increasing j, also where the indices wrap — and rounds once to float, so a
// lane gives the same bits as that loop on its own signal. Only the taps that
// contribute are visited, O(m·N) per level.
//
// `in` and `out` hold m samples per lane and must not overlap. For odd m the
// forward level copies the last sample through (it receives no output).
// Callers check m >= count themselves.

// Signals per block of the 2-D transform: one cache line of floats.
constexpr int kwavelet_lanes = 16;

// lanes is 1 or kwavelet_lanes.
void forward_wavelet_level(const double* c, int count, const float* in, float* out, int m,
                           int lanes);
void inverse_wavelet_level(const double* c, int count, const float* in, float* out, int m,
                           int lanes);

// A level longer than the double work vector allows is refused: this shows
// the vector allocator's own "UTVECT" message for length m.
void report_level_too_long(int m);

// Whether 16-lane levels may use AVX2 where the processor has it (the
// default). Tests turn it off to see the other lanes give the same bits.
void allow_avx2_wavelet_levels(bool allow);
