/*
 * Converts gray images and bitmaps into red, green and blue bytes, and such a picture back into a
 * gray image. Conversions into bytes size the target through allocate before writing pixels
 * through at. The way back reads just the red byte, so colour is lost unless is_gray held
 * beforehand.
 */
#include "image/rgb_picture.h"

#include <new>

bool trgb_picture::allocate(int w, int h) {
  width = height = 0;
  rgb.clear();
  if (w < 0 || h < 0) return false;
  try {
    // Widening before multiplying avoids int overflow: 30000 x 30000 pixels need 2,700,000,000
    // bytes, more than a 32-bit int holds.
    rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

bool trgb_picture::is_gray() const {
  // Testing k + 2 avoids unsigned wrap-around on an empty vector, which counts as gray.
  for (std::size_t k = 0; k + 2 < rgb.size(); k += 3)
    if (rgb[k] != rgb[k + 1] || rgb[k] != rgb[k + 2]) return false;
  return true;
}

bool rgb_picture_of_gray(const timage& image, trgb_picture& picture) {
  if (image.gray_levels <= 0 || !picture.allocate(image.cols, image.rows)) return false;
  // With 16 levels the step is 16: level 15 shows as 240, and a stored 20 is first limited to 15.
  const int scale = 256 / image.gray_levels;
  const int top = image.gray_levels - 1;
  for (int i = 1; i <= image.rows; ++i) {
    for (int j = 1; j <= image.cols; ++j) {
      const int v = image.pixels[i][j] > top ? top : image.pixels[i][j];
      std::uint8_t* p = picture.at(j - 1, i - 1);
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v * scale);
    }
  }
  return true;
}

bool rgb_picture_of_bmp(const tbmp_file& bmp, trgb_picture& picture) {
  if (bmp.header.width <= 0 || bmp.header.height <= 0 || bmp.pixel_data.empty()) return false;
  if (!picture.allocate(bmp.header.width, bmp.header.height)) return false;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // The row goes first here, while at takes the column first.
      const tbmp_colour c = bmp_colour_at(bmp, y, x);
      std::uint8_t* p = picture.at(x, y);
      p[0] = c.red;
      p[1] = c.green;
      p[2] = c.blue;
    }
  }
  return true;
}

int gray_image_of_picture(const trgb_picture& picture, timage& image) {
  image.gray_levels = 256;
  if (!image.allocate_image_struct(picture.height, picture.width)) return 0;
  for (int i = 1; i <= image.rows; ++i)
    for (int j = 1; j <= image.cols; ++j) image.pixels[i][j] = picture.at(j - 1, i - 1)[0];
  return 1;
}
