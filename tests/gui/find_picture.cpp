// Finds a gray picture on a screenshot, for the Xvfb tests: where on the
// screen every pixel of the picture shows its level as a gray (r = g = b).
//
// usage: find_picture SCREEN.rgb WIDTH HEIGHT PICTURE.bmp [DECODED.bmp]
//   SCREEN.rgb  the screenshot as raw 8-bit RGB (ImageMagick's rgb: format)
//   PICTURE.bmp the picture, read as the program reads a result (its levels
//               when it is a gray-ramp BMP, else the gray of its colours)
//   DECODED.bmp when given, the picture looked for is the subtraction
//               window's: the difference of the two, inverted, PICTURE.bmp
//               then read as an image window reads its BMP (the gray
//               conversion of its colours)
// Prints "x y" of the picture's top-left pixel and exits 0, or exits 1.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "compare/difference_image.h"
#include "compare/difference_picture.h"
#include "image/bmp_gray_image.h"
#include "image/timage.h"

namespace {

bool shows_at(const std::vector<unsigned char>& screen, int width, int x, int y, const timage& picture) {
  for (int i = 1; i <= picture.rows; ++i) {
    const unsigned char* row = screen.data() + (static_cast<std::size_t>(y + i - 1) * width + x) * 3;
    for (int j = 1; j <= picture.cols; ++j, row += 3) {
      const unsigned char v = picture.pixels[i][j];
      if (row[0] != v || row[1] != v || row[2] != v) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: find_picture SCREEN.rgb WIDTH HEIGHT PICTURE.bmp [DECODED.bmp]\n");
    return 2;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> screen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (width <= 0 || height <= 0 || screen.size() != static_cast<std::size_t>(width) * height * 3) {
    std::fprintf(stderr, "find_picture: %s is not %d x %d RGB\n", argv[1], width, height);
    return 2;
  }
  timage picture;
  const bool difference_wanted = argc == 6;
  if (!(difference_wanted ? read_gray_image(argv[4], picture) : read_gray_levels_or_convert(argv[4], picture)))
    return 2;
  if (difference_wanted) {
    timage decoded;
    if (!read_gray_levels_or_convert(argv[5], decoded)) return 2;
    float psnr = 0.0f;
    std::unique_ptr<timage> difference = make_difference_image(&picture, &decoded, &psnr);
    if (!difference) return 2;
    for (int i = 1; i <= difference->rows; ++i)
      for (int j = 1; j <= difference->cols; ++j)
        difference->pixels[i][j] =
            static_cast<unsigned char>(difference_shown_gray(difference->pixels[i][j], difference->gray_levels));
    picture.allocate_image_struct(difference->rows, difference->cols);
    for (int i = 1; i <= difference->rows; ++i)
      for (int j = 1; j <= difference->cols; ++j) picture.pixels[i][j] = difference->pixels[i][j];
  }
  for (int y = 0; y + picture.rows <= height; ++y)
    for (int x = 0; x + picture.cols <= width; ++x)
      if (shows_at(screen, width, x, y, picture)) {
        std::printf("%d %d\n", x, y);
        return 0;
      }
  return 1;
}
