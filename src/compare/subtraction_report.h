#pragma once
// The figures of an image subtraction as the program reports them: the
// average pixel error, recomputed from the difference image at every display,
// and the two report lines.

#include <string>

class timage;

// The mean of the difference image's pixels (summed as a float in row order)
// as a percentage of its gray_levels; 0 for an empty image.
float average_pixel_error_percent(const timage& difference);

// "Average Pixel Error: 0.8789%" — the percent formatted "%6.4f", then "%".
std::string average_pixel_error_line(float percent);
// "PSNR: 39.5614 dB" — format "PSNR: %6.4f dB".
std::string psnr_line(float psnr);

struct tsubtraction_report {
  std::string average_error;  // line 1
  std::string psnr;           // line 2
};

// Both lines for an original and a decoded image, computed exactly as the
// subtraction window does. 1, or 0 after the window's refusal message (the
// pair cannot be subtracted, or the difference image cannot be had).
int subtraction_report(const timage* original, const timage* decoded, tsubtraction_report* report);

// The report box of a display: style 2, caption "Image Subtraction", the two
// lines and then the titles of the original and the decoded window, one a line.
void show_subtraction_report(const tsubtraction_report& report, const char* original_title,
                             const char* decoded_title);
