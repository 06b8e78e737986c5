#pragma once
// The figures `kor` reports and how they are written: sizes, kept
// coefficients, bytes, bits per pixel, compression ratio against the 8-bit
// gray image (one byte a pixel), milliseconds. One command's run yields a
// tjob_result: the summary of a single run and the cells of its row in a
// batch's table.

#include <string>
#include <vector>

#include "app/cli_options.h"

struct tjob_result {
  int ok = 0;
  std::string summary;             // "Label: value" lines, printed after a single run
  std::vector<std::string> cells;  // under batch_columns(command)
};

// The columns a batch table shows for a command, after the file names.
std::vector<std::string> batch_columns(tkor_command command);

// "512 x 512" (columns x rows, as pictures are named).
std::string size_text(int rows, int cols);
// Coefficients decimation keeps of a rows × cols transform at `percent`:
// the whole part of percent × rows × cols / 100, all from 99.99 % on.
unsigned long long kept_coefficients(float percent, int rows, int cols);
// "26214 of 262144 (10.00 %)".
std::string kept_text(unsigned long long kept, unsigned long long total);
// "1.0549": bytes · 8 / pixels.
std::string bits_per_pixel_text(long long bytes, long long pixels);
// "7.58 : 1": pixels (the 8-bit gray image's bytes) / bytes.
std::string ratio_text(long long bytes, long long pixels);
// "12.3 ms".
std::string ms_text(double ms);
// printf into a std::string.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
