#pragma once
// Nice tic spacing: a round increment from a fixed table for a range and a
// largest number of tics, with the decimals and the printf width its
// numbers are written with.

constexpr int nice_number_count = 15;

// Indexed together: the increment, its decimals and its field width.
extern const float incr_array[nice_number_count];
extern const int dec_places_array[nice_number_count];
extern const int len_array[nice_number_count];

// A nice increment for `range`: the largest table entry at or below
// range / max_tics (0.01 below the table, 1000 above it), doubled while
// more than max_tics tics would fit. True with *incr the increment; false
// when not even one tic fits, *incr then holds range / max_tics.
// *dec_places and *len are written either way; use them only on true.
bool get_nice_numbers(float range, int max_tics, float* incr, int* dec_places, int* len);
