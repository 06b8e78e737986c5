#include "image/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace {

// What the libpng callbacks touch; plain data and one vector whose storage
// outlives every longjmp out of libpng.
struct tpng_write {
  std::vector<std::uint8_t>* out = nullptr;
  bool failed = false;
};

void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t count) {
  auto* write = static_cast<tpng_write*>(png_get_io_ptr(png));
  try {
    write->out->insert(write->out->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    write->failed = true;
    png_error(png, "out of memory");
  }
}

void on_flush(png_structp) {}

// Writes `height` rows of `width` pixels of `colour_type`; `rows` gives each.
// The function holds no object with a destructor between setjmp and the
// calls that may longjmp.
bool write_png(std::vector<std::uint8_t>& out, png_uint_32 width, png_uint_32 height, int colour_type,
               png_bytep* rows) {
  tpng_write state{&out, false};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &state, on_write, on_flush);
  png_set_IHDR(png, info, width, height, 8, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return !state.failed;
}

}  // namespace

std::vector<std::uint8_t> encode_gray_png(const timage& image) {
  std::vector<std::uint8_t> out;
  if (image.rows <= 0 || image.cols <= 0) return out;
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.rows));
  for (int i = 1; i <= image.rows; ++i) rows[i - 1] = image.pixels[i] + 1;
  if (!write_png(out, static_cast<png_uint_32>(image.cols), static_cast<png_uint_32>(image.rows),
                 PNG_COLOR_TYPE_GRAY, rows.data())) {
    out.clear();
  }
  return out;
}

std::vector<std::uint8_t> encode_rgb_png(const trgb_picture& picture) {
  std::vector<std::uint8_t> out;
  if (picture.empty()) return out;
  std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
  // libpng only reads the rows it is given.
  for (int y = 0; y < picture.height; ++y) rows[y] = const_cast<png_bytep>(picture.at(0, y));
  if (!write_png(out, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 PNG_COLOR_TYPE_RGB, rows.data())) {
    out.clear();
  }
  return out;
}
