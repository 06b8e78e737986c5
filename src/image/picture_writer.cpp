/*
 * Picks a file format from a name and encodes a picture in memory, gray ones through a timage of
 * levels.
 */
#include "image/picture_writer.h"

#include <cctype>

#include "image/bmp_writer.h"
#include "image/png_writer.h"

tpicture_format picture_format_of_name(const std::string& path) {
  const std::string png = ".png";
  // A shorter name would make the unsigned index below wrap around.
  if (path.size() < png.size()) return tpicture_format::bmp;
  for (std::size_t k = 0; k < png.size(); ++k) {
    const char c = path[path.size() - png.size() + k];
    // The cast matters: tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(c)) != png[k]) return tpicture_format::bmp;
  }
  return tpicture_format::png;
}

std::vector<std::uint8_t> encode_picture_file(const trgb_picture& picture, tpicture_format format) {
  if (picture.empty()) return {};
  if (picture.is_gray()) {
    timage levels;
    if (!gray_image_of_picture(picture, levels)) return {};
    return format == tpicture_format::png ? encode_gray_png(levels) : encode_gray_bmp(levels);
  }
  return format == tpicture_format::png ? encode_rgb_png(picture) : encode_rgb_bmp(picture);
}
