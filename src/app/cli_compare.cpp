#include "app/cli_compare.h"

#include <sys/stat.h>

#include <cstdlib>

#include "app/cli_messages.h"
#include "app/cli_pictures.h"
#include "app/cli_zerotree.h"
#include "compare/subtraction_report.h"
#include "image/image_distortion.h"
#include "image/timage.h"

namespace {

// One operand as read, and the words that say how.
struct toperand {
  timage image;
  std::string how;
  int complete = 1;  // 0: a .koz whose data ended early
};

// DECODED's rule.
int read_as_result(const std::string& path, toperand& operand) {
  if (is_zerotree_name(path)) {
    tdecoded_figures figures;
    operand.complete = decode_zerotree_file(path, operand.image, nullptr, &figures);
    if (operand.image.rows == 0) return 0;
    operand.how = formatted("zerotree file, decoded: %d of %d bit planes", figures.planes_read,
                            zerotree_passes(figures.header));
    return 1;
  }
  bool as_levels = false;
  if (!read_levels_or_converted(path, operand.image, as_levels)) return 0;
  operand.how = as_levels ? "gray-ramp BMP, read as its levels"
                          : "not a gray-ramp BMP, read through the gray conversion of its colours";
  return 1;
}

// ORIGINAL's rule.
int read_as_input(const std::string& path, toperand& operand) {
  if (!read_input_picture(path, operand.image)) return 0;
  operand.how = "read through the gray conversion of its colours";
  return 1;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

int compare_command(const tkor_request& request, tjob_result& result) {
  tcli_messages& messages = *cli_messages();
  toperand original;
  toperand decoded;
  messages.set_subject(request.input);
  const bool original_as_result = request.original_levels;
  if (!(original_as_result ? read_as_result(request.input, original)
                           : read_as_input(request.input, original)))
    return 0;
  messages.set_subject(request.output);
  if (same_file(request.input, request.output)) {
    if (!(original_as_result ? read_as_result(request.output, decoded)
                             : read_as_input(request.output, decoded)))
      return 0;
    decoded.how = "the same file as the original, read the same way";
  } else if (!read_as_result(request.output, decoded)) {
    return 0;
  }

  // A zerotree file whose data ran out early still gives the image of its
  // complete passes, as the decoder window keeps it: the figures are those
  // of that image, and the run still fails as `kor decode` does.
  tsubtraction_report report;
  if (!subtraction_report(&original.image, &decoded.image, &report)) return 0;
  const timage_distortion figures = image_distortion(original.image, decoded.image);
  result.summary = "Original: " + request.input + " (" + original.how + ")\n" +
                   "Decoded: " + request.output + " (" + decoded.how + ")\n" +
                   report.average_error + "\n" + report.psnr + "\n" +
                   formatted("MSE: %.4f\nMax Difference: %d\n", figures.mse, figures.max_difference);
  return original.complete && decoded.complete;
}
