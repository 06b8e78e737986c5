#pragma once
// Pictures of what a context shows, as PNG files, so that tests and people can look.

#include "platform/win_gdi.h"

// Saves the client area or bitmap `dc` draws on; false when there is none or
// the file cannot be written.
bool save_dc_png(HDC dc, const char* path);
// Saves the picture of a bitmap.
bool save_bitmap_png(HBITMAP bitmap, const char* path);
