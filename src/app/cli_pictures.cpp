#include "app/cli_pictures.h"

#include <strings.h>

#include "app/cli_zerotree.h"
#include "image/bmp_gray_image.h"
#include "image/bmp_matrix_limit.h"
#include "image/picture_reader.h"
#include "image/bmp_writer.h"
#include "image/timage.h"

int read_pipeline_picture(const std::string& path, timage& image) {
  tbmp_file bmp;
  if (!read_picture_file(path.c_str(), bmp)) return 0;
  if (!check_bmp_fits_matrix(bmp.header.width, bmp.header.height)) return 0;
  return bmp_to_gray_image(bmp, image);
}

int read_input_picture(const std::string& path, timage& image) {
  return read_gray_image(path.c_str(), image);
}

int read_decoded_picture(const std::string& path, timage& image) {
  if (is_zerotree_name(path)) return decode_zerotree_file(path, image, nullptr);
  return read_gray_levels_or_convert(path.c_str(), image);
}

int write_result_picture(const std::string& path, const timage& image) {
  return write_gray_bmp(path.c_str(), image);
}

bool is_zerotree_name(const std::string& path) {
  static constexpr char suffix[] = ".koz";
  constexpr std::size_t length = sizeof suffix - 1;
  return path.size() > length && strcasecmp(path.c_str() + path.size() - length, suffix) == 0;
}
