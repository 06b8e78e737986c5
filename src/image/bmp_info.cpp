#include "image/bmp_info.h"

#include "messages/message_box.h"

int show_bmp_info(const char* file_name, long width, long height, long image_size) {
  message_printf(2, "Bitmap Info", "File: %s\r\nWidth: %ld\r\nHeight: %ld\r\nImage Size: %ld",
                 file_name, width, height, image_size);
  return 1;
}
