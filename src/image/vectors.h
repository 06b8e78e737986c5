#pragma once
// Offset vectors: v[nl] .. v[nh] valid, the block holding nh - nl + 2
// elements with v[nl] at block element 1. Elements are not initialised.
// Blocks above 65000 bytes are refused with a "UTVECT" message.

// Longest vectors the 65000-byte limit allows.
constexpr int kmax_f_vector_length = 16249;
constexpr int kmax_d_vector_length = 8124;

float* allocate_f_vector(int nl, int nh);
void free_f_vector(float* v, int nl);

double* allocate_d_vector(int nl, int nh);
void free_d_vector(double* v, int nl);
