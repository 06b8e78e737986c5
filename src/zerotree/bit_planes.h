#pragma once
// Bit-plane arithmetic of the zerotree coder. Pass p uses the threshold
// T(1) / 2^(p−1) with T(1) = 2^n, n the top plane; passes exist while the
// threshold is at least 1, so there are at most n + 1 ("Max Bit Plane").

// The user's cap on the number of passes (0 = no cap): what the encoder
// window's numeric dialog shows, and the inclusive range it accepts.
constexpr const char* max_bit_plane_caption = "Max Bit Plane";
constexpr const char* max_bit_plane_prompt = "Max Bit Plane (0 for Default Max):";
constexpr int max_bit_plane_cap = 32;

// 2^n for n ≥ 1, 1.0 for n ≤ 0, by n float doublings.
float pos_power_of_2(int n);

// The first threshold for the largest detail magnitude: the largest power of
// two strictly below |max_abs| (0.5 when |max_abs| ≤ 1); top_plane gets its
// exponent (−1 in the latter case).
float get_threshold(float max_abs, int& top_plane);

// Number of passes coded: n + 1, or the cap when it is not 0 and smaller.
int bit_plane_total_for(int top_plane, int cap);
