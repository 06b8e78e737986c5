#include "zerotree/rebuilt_pixels.h"

void rebuilt_pixels(const float* from, unsigned char* to, int count) {
  for (int k = 0; k < count; ++k) {
    // Not above 0 (a NaN neither) gives 0, 255 and more give 255; in
    // between the value is truncated, as reconstruction_pixel does.
    float value = from[k] > 0.0f ? from[k] : 0.0f;
    value = value < 255.0f ? value : 255.0f;
    to[k] = static_cast<unsigned char>(static_cast<int>(value));
  }
}
