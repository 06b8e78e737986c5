#pragma once
// Reading a device bitmap back as a picture, pixel for pixel.

#include "image/rgb_picture.h"
#include "platform/win_gdi.h"

// The pixels of `bitmap`. A bitmap can be selected into one context only:
// when it cannot be selected into a context of its own, it is read through
// `holder`, the context it is selected into (may be null). False when the
// bitmap cannot be read or its pixels not allocated.
bool read_bitmap_picture(HBITMAP bitmap, HDC holder, trgb_picture& picture);
