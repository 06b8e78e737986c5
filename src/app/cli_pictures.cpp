/*
 * Each reader runs check_input_file first and stops at the first step that fails, so `image` is
 * filled only from a path that passed. The readers differ in whether the size is limited and
 * whether the colours or the pixel indices become the gray levels.
 */
#include "app/cli_pictures.h"

#include <strings.h>

#include "app/cli_files.h"
#include "image/bmp_gray_image.h"
#include "image/bmp_matrix_limit.h"
#include "image/gray_ramp.h"
#include "image/picture_reader.h"
#include "image/timage.h"

int read_pipeline_picture(const std::string& path, timage& image) {
  if (!check_input_file(path)) return 0;
  tbmp_file bmp;
  if (!read_picture_file(path.c_str(), bmp)) return 0;
  if (!check_bmp_fits_matrix(bmp.header.width, bmp.header.height)) return 0;
  return bmp_to_gray_image(bmp, image);
}

int read_input_picture(const std::string& path, timage& image) {
  return check_input_file(path) && read_gray_image(path.c_str(), image);
}

int read_levels_or_converted(const std::string& path, timage& image, bool& as_levels) {
  if (!check_input_file(path)) return 0;
  tbmp_file bmp;
  if (!read_picture_file(path.c_str(), bmp)) return 0;
  as_levels = has_gray_ramp(bmp);
  return as_levels ? bmp_to_level_image(bmp, image) : bmp_to_gray_image(bmp, image);
}

bool is_zerotree_name(const std::string& path) {
  static constexpr char suffix[] = ".koz";
  constexpr std::size_t length = sizeof suffix - 1;
  // The comparison is strict, so a path that is just ".koz" does not count: its 4 characters are
  // not more than 4.
  return path.size() > length && strcasecmp(path.c_str() + path.size() - length, suffix) == 0;
}
