#include "app/cli_compare.h"

#include <cstdio>

#include "compare/subtraction_report.h"

int compare_pictures(const timage& original, const timage& decoded) {
  tsubtraction_report report;
  if (!subtraction_report(&original, &decoded, &report)) return 0;
  std::printf("%s\n%s\n", report.average_error.c_str(), report.psnr.c_str());
  std::fflush(stdout);
  return 1;
}
