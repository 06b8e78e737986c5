#pragma once
// The luminance weights 0.3 / 0.59 / 0.11 scaled to an image's gray levels.
// The factors are rounded to floats on purpose: their sum falls just short of
// the level count, so a neutral gray g >= 1 becomes g - 1 at 256 levels.

struct tgray_factors {
  float red;
  float green;
  float blue;
};

tgray_factors gray_factors(int gray_levels);

// Integer part of (R kR + G kG + B kB) / 256, summed in double, as an 8-bit value.
inline unsigned char gray_value(const tgray_factors& k, unsigned red, unsigned green,
                                unsigned blue) {
  const double sum = static_cast<double>(red) * k.red + static_cast<double>(green) * k.green +
                     static_cast<double>(blue) * k.blue;
  return static_cast<unsigned char>(static_cast<long>(sum * (1.0 / 256.0)));
}
