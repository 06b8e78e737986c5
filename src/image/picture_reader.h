#pragma once
// Opening any picture file the program reads: a BMP (every variant the BMP
// reader accepts) or a PNG, told apart by their first bytes, not by the name.
//
// A window that opens a picture calls read_picture_file once and keeps the
// record: its header, colour table (palette pictures) and bottom-up rows are
// what the device bitmap and palette are made from (32-bit pictures need no
// palette), and bmp_to_gray_image (image/bmp_gray_image.h) makes the gray
// image every computation runs on from the same record.

#include "image/bmp_file.h"

// 1 with the picture in `bmp`, or 0 after the message of the failure ("Read
// BMP" for anything that is not a PNG, "Read PNG" for a PNG, or the file
// opener's).
int read_picture_file(const char* path, tbmp_file& bmp);
