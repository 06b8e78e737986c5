#pragma once
// How many coefficients decimation keeps for a percentage of a matrix.

// Number of coefficients `percent` per cent of rows × cols keeps: the integer
// part of 0.01 × percent × rows × cols, formed as three products each rounded
// to a 64-bit significand (to nearest, ties to even), so that an exact integer
// is not lost to rounding (7.25 % of 100 × 100 keeps 725, where doubles give
// 724). The roundings are done in integer arithmetic, so every compiler and
// processor gives the result of x86's 80-bit `long double`. A product that is
// not above 0 (a negative, zero or NaN percent, an empty size) keeps 0; a
// product beyond the unsigned range gives its largest value.
unsigned decimate_keep_count(float percent, int rows, int cols);
