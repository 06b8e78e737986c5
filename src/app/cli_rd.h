#pragma once
// `kor rd`: the rate–distortion table of one picture for one wavelet and
// percent (zerotree/rate_distortion.h computes it): a row per bit plane with
// the bytes of the file coding passes 1 … p, its bits per pixel, and the
// PSNR and MSE of the image rebuilt from those passes — the figures
// `kor encode --max-planes p` and `kor compare` give.

#include "app/cli_figures.h"
#include "app/cli_options.h"

// The whole command; 1, or 0 after the failure's message.
int rd_command(const tkor_request& request, tjob_result& result);
