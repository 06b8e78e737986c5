#pragma once
// `kor compare`: the figures of the image subtraction window for an original
// and a decoded picture — the two report lines on stdout.

class timage;

// Checks the pair as the subtraction window does (messages on stderr), then
// prints "Average Pixel Error: …%" and "PSNR: … dB". 1, or 0 after a refusal.
int compare_pictures(const timage& original, const timage& decoded);
