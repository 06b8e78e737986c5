#pragma once
// trgb_picture: a picture as it is seen, red, green and blue bytes per
// pixel, rows from the top. What a window shows is saved from one: a picture
// all of whose pixels are gray is the gray image of those levels.

#include <cstdint>
#include <vector>

#include "image/bmp_file.h"
#include "image/timage.h"

struct trgb_picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes: red, green, blue

  // Makes a picture of width x height, black; false (the picture empty)
  // for a negative size or one whose bytes cannot be allocated.
  bool allocate(int width, int height);
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* at(int x, int y) { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
  const std::uint8_t* at(int x, int y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  }
  // True when every pixel has red = green = blue.
  bool is_gray() const;
};

// The picture of a gray image as the windows draw it: level v of an
// L-level image shows as gray v × (256 / L), v limited to L − 1.
bool rgb_picture_of_gray(const timage& image, trgb_picture& picture);
// The colours of a picture as read (its table's colours, or its own).
bool rgb_picture_of_bmp(const tbmp_file& bmp, trgb_picture& picture);
// The levels of a gray picture (the red byte of each pixel), 256 levels;
// 1, or 0 after the allocator's message.
int gray_image_of_picture(const trgb_picture& picture, timage& image);
