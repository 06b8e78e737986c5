#pragma once
// The "Bitmap Info" report of a BMP: file name, width, height, image size.

int show_bmp_info(const char* file_name, long width, long height, long image_size);
