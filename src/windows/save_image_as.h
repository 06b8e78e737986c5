#pragma once
// "&Save Image As...": asks for a file name (asking before replacing a
// file) and writes a picture there whole or not at all — a PNG when the
// name ends in ".png", else a BMP; an all-gray picture as the 8-bit gray
// image of its levels, any other in 24-bit colour (image/picture_writer.h).

#include "image/rgb_picture.h"
#include "platform/win_types.h"

// Caption of every message of a save.
constexpr const char* save_image_caption = "Save Image";

// 1 when the picture was written, 0 when the user cancelled or the write
// failed (after a message; the old file then untouched).
int save_picture_as(HWND owner, const trgb_picture& picture);
// The same without the dialog, to `path`.
int save_picture_file(const char* path, const trgb_picture& picture);
