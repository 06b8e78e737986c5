#pragma once
// The decoder's last step of a rebuild: the inverse-transformed row to gray
// pixels, pixel for pixel as reconstruction_pixel gives them, in a form the
// compiler turns into vector instructions.

// to[k] = reconstruction_pixel(from[k]) for k = 0 .. count - 1.
void rebuilt_pixels(const float* from, unsigned char* to, int count);
