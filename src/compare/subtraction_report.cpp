/*
 * Turns an image pair into two text lines and shows them. subtraction_report makes the difference
 * image, averages it and formats the results; show_subtraction_report only prints lines that are
 * already made.
 */
#include "compare/subtraction_report.h"

#include <cstdio>

#include "compare/difference_image.h"
#include "messages/message_box.h"
#include "image/timage.h"

// An average difference of 2.25 at 256 gray levels gives 2.25 / 256 * 100, shown as 0.8789.
float average_pixel_error_percent(const timage& difference) {
  // Avoids dividing by a pixel count of zero.
  if (difference.rows == 0) return 0.0f;
  float total = 0.0f;
  for (int i = 1; i <= difference.rows; ++i)
    for (int j = 1; j <= difference.cols; ++j)
      total = total + static_cast<float>(difference.pixels[i][j]);
  // The product is formed in long long because rows times columns can exceed an int.
  const float average =
      total / static_cast<float>(static_cast<long long>(difference.rows) * difference.cols);
  return average / static_cast<float>(difference.gray_levels) * 100.0f;
}

namespace {

// A longer result would be cut to 127 characters.
std::string formatted(const char* format, float value) {
  char text[128];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

}  // namespace

// The percent sign closes the text as a literal character.
std::string average_pixel_error_line(float percent) {
  return formatted("Average Pixel Error: %6.4f%%", percent);
}

std::string psnr_line(float psnr) { return formatted("PSNR: %6.4f dB", psnr); }

// On a return of 0 the report keeps its former contents. The difference image lives only for this
// call.
int subtraction_report(const timage* original, const timage* decoded, tsubtraction_report* report) {
  float psnr = 0.0f;
  const auto difference = make_difference_image(original, decoded, &psnr);
  if (!difference) return 0;
  report->average_error = average_pixel_error_line(average_pixel_error_percent(*difference));
  report->psnr = psnr_line(psnr);
  return 1;
}

void show_subtraction_report(const tsubtraction_report& report, const char* original_title,
                             const char* decoded_title) {
  message_printf(2, "Image Subtraction", "%s\r\n%s\r\n%s\r\n%s", report.average_error.c_str(),
                 report.psnr.c_str(), original_title, decoded_title);
}
