#include "image/gray_conversion.h"

tgray_factors gray_factors(int gray_levels) {
  // The product is formed in double and rounded once to float.
  return {static_cast<float>(gray_levels * 0.3), static_cast<float>(gray_levels * 0.59),
          static_cast<float>(gray_levels * 0.11)};
}
