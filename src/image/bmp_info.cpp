/*
 * Builds the text of the picture report and shows it in a message. show_picture_info asks
 * picture_stored_line how the file held the pixels; an empty answer selects the four-line report
 * of show_bmp_info, any other text becomes a fifth line.
 */
#include "image/bmp_info.h"

#include <cstdio>

#include "messages/message_box.h"

namespace {

// Null means there is no compression to name, which picture_stored_line also uses as its test for
// an uncompressed file.
const char* compression_name(std::uint32_t compression) {
  switch (compression) {
    case 1: return "RLE8";
    case 2: return "RLE4";
    case 3: return "bit fields";
    default: return nullptr;
  }
}

}  // namespace

int show_bmp_info(const char* file_name, long width, long height, long image_size) {
  message_printf(2, "Bitmap Info", "File: %s\r\nWidth: %ld\r\nHeight: %ld\r\nImage Size: %ld",
                 file_name, width, height, image_size);
  return 1;
}

std::string picture_stored_line(const tbmp_stored& stored) {
  char text[128];
  // Decided before the plain test, so a PNG gets its line even at 8 bits or fewer.
  if (stored.format == tpicture_format::png) {
    std::snprintf(text, sizeof text, "Stored: PNG, %u bits per pixel", stored.bit_count);
    return text;
  }
  const char* compression = compression_name(stored.compression);
  // One departure is enough to get a line: an uncompressed bottom-up 24-bit file with a 40-byte
  // header gives "Stored: BMP, 40-byte header, 24 bits per pixel".
  const bool plain = stored.header_size == kbmp_info_header_bytes && compression == nullptr && !stored.top_down &&
                     stored.bit_count <= 8;
  if (plain) return std::string();
  std::string line;
  if (stored.header_size == 12) {
    line = "Stored: BMP, 12-byte OS/2 header";
  } else {
    std::snprintf(text, sizeof text, "Stored: BMP, %u-byte header", static_cast<unsigned>(stored.header_size));
    line = text;
  }
  std::snprintf(text, sizeof text, ", %u bits per pixel", stored.bit_count);
  line += text;
  if (compression != nullptr) line += std::string(", ") + compression;
  if (stored.top_down) line += ", top-down";
  return line;
}

int show_picture_info(const char* file_name, const tbmp_file& bmp) {
  const std::string stored = picture_stored_line(bmp.stored);
  const long width = bmp.header.width;
  const long height = bmp.header.height;
  const long image_size = static_cast<long>(bmp.header.image_size);
  if (stored.empty()) return show_bmp_info(file_name, width, height, image_size);
  message_printf(2, "Bitmap Info", "File: %s\r\nWidth: %ld\r\nHeight: %ld\r\nImage Size: %ld\r\n%s", file_name,
                 width, height, image_size, stored.c_str());
  return 1;
}
