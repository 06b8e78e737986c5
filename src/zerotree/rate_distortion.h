#pragma once
// The rate–distortion table of one picture for one set of encoder settings:
// one encoding with every pass shown (one forward transform) and one
// progressive decoding of its file give a row per bit plane p — the bytes of
// the file that codes passes 1 … p (the 18-byte header, the passes' symbols
// four to a byte with the last byte completed, and the size trailer of a
// picture that is not a power-of-two square), its bits per pixel, and the
// PSNR and MSE of the image rebuilt from those passes against the picture.
// These are the figures an encoding capped at p planes and a comparison of
// its decoded image give. `kor rd` prints the table, the encoder window
// plots it.

#include <vector>

#include "zerotree/zerotree_encoding.h"

class timage;
class tzerotree;

struct trate_row {
  int plane = 0;
  long long bytes = 0;
  double bpp = 0.0;
  float psnr = 0.0f;
  double mse = 0.0;
};

struct trate_distortion {
  std::vector<trate_row> rows;  // plane 1, 2, … in order
  int planes_coded = 0;         // passes the encoding coded
  int planes_available = 0;     // top plane + 1: the passes an uncapped encoding codes at most
  double encoding_ms = 0.0;
  double decoding_ms = 0.0;
};

// Symbols a pass writes, read off its map: every cell the scans code (POS,
// NEG, IZ, ZR), the lowpass corner (1, 1) and the cells under a zerotree
// root (ZT) aside.
long long symbols_of_pass(tzerotree& map);
// Bytes of the zerotree file of a rows × cols picture whose passes hold
// `symbols` symbols.
long long zerotree_file_bytes(long long symbols, int rows, int cols);
// bytes · 8 / pixels; 0 for no pixels.
double bits_per_pixel(long long bytes, long long pixels);
// pixels (the bytes of the 8-bit gray image) / bytes; 0 for no bytes.
double compression_ratio(long long bytes, long long pixels);

// The table of `source` under `settings` (show_bit_planes is set for the
// run) and a cap of `max_planes` passes (0: all), the encoding written to
// `scratch_file`. The encoder's and decoder's reports go through the
// message boxes as in any run. 1, or 0 after the failure's message.
int rate_distortion_table(const timage& source, const tzerotree_encoder_settings& settings, int max_planes,
                          const char* scratch_file, trate_distortion& table);
