#pragma once
// `kor rd`: the rate–distortion table of one picture for one wavelet and
// percent. One encoding with every pass (one forward transform) and one
// progressive decoding of its file give a row per bit plane p: the bytes of
// the file that codes passes 1 … p (the 18-byte header and the passes'
// symbols, four to a byte, the last byte completed), its bits per pixel, and
// the PSNR and MSE of the image rebuilt from those passes against the
// picture — the figures `kor encode --max-planes p` and `kor compare` give.

#include <vector>

#include "app/cli_figures.h"
#include "app/cli_options.h"

class timage;
class tzerotree;

struct trate_row {
  int plane = 0;
  long long bytes = 0;
  double bpp = 0.0;
  float psnr = 0.0f;
  double mse = 0.0;
};

// Symbols a pass writes, read off its map: every cell the scans code (POS,
// NEG, IZ, ZR), the lowpass corner (1, 1) and the cells under a zerotree
// root (ZT) aside.
long long symbols_of_pass(tzerotree& map);

// The whole command; 1, or 0 after the failure's message.
int rd_command(const tkor_request& request, tjob_result& result);
