/*
 * Carries out one bit plane of the coder in each direction, on a map and float rows that are both
 * indexed from 1. On the encoding side, encode_pass compares the residuals with the threshold,
 * fills the map and writes its symbols, and update_residuals then takes the coded amount out of
 * the residuals. On the decoding side, decode_pass rebuilds the same map from the symbols, and
 * accumulate_pass adds the amounts back. Both directions visit the bands through
 * for_each_scan_band, coarsest first, which lets a zerotree root cover its descendants before they
 * are reached. The map is the only link between the two steps, so each pair must use one map and
 * one threshold.
 */
#include "zerotree/zerotree_pass.h"

#include <cmath>

#include "image/timage.h"
#include "zerotree/koz_symbols.h"
#include "zerotree/tzerotree.h"
#include "zerotree/zerotree_scans.h"

namespace {

// |x| > T strictly: significant now. A significant coefficient replaces any IZ
// its descendants left on it, and makes every ancestor IZ so that none of them
// is taken for a zerotree root.
inline void significance_test(tzerotree& map, float** x, int i, int j, float threshold) {
  const float value = x[i][j];
  if (std::fabs(value) > threshold) {
    map.set(i, j, value > 0.0f ? POS : NEG);
    map.mark_parents(i, j, IZ);
  }
}

// Both bounds are inclusive. An empty range, with the start above the end, tests nothing.
void test_rectangle(tzerotree& map, float** x, int row_start, int row_end, int col_start, int col_end,
                    float threshold) {
  for (int i = row_start; i <= row_end; ++i)
    for (int j = col_start; j <= col_end; ++j) significance_test(map, x, i, j, threshold);
}

// Each orientation is marked from its finest band to its coarsest, so every
// coefficient is tested after all of its descendants.
void mark_orientation(tscan orientation, tzerotree& map, float** x, int rows, int cols, float threshold) {
  switch (orientation) {
    case tscan::upper_right: {
      // On an 8 x 8 array this tests rows 1-4 with columns 5-8, then rows 1-2 with columns 3-4,
      // then (1, 2). col_end then drops to 1 and the loop ends before reaching (1, 1).
      int row_end = rows / 2, col_start = cols / 2 + 1, col_end = cols;
      while (col_end >= 2) {
        test_rectangle(map, x, 1, row_end, col_start, col_end, threshold);
        row_end = row_end / 2;
        col_end = col_end / 2;
        col_start = col_end / 2 + 1;
      }
      break;
    }
    case tscan::diagonal: {
      int row_end = rows, row_start = rows / 2 + 1, col_end = cols, col_start = cols / 2 + 1;
      while (col_end >= 2) {
        test_rectangle(map, x, row_start, row_end, col_start, col_end, threshold);
        row_end = row_end / 2;
        col_end = col_end / 2;
        row_start = row_end / 2 + 1;
        col_start = col_end / 2 + 1;
      }
      break;
    }
    case tscan::lower_left: {
      int row_end = rows, row_start = rows / 2 + 1, col_end = cols / 2;
      // The row bound drives this loop because the coarsest band here is a single column: with 8
      // rows, col_end runs 4, 2, 1 while row_end runs 8, 4, 2.
      while (row_end >= 2) {
        test_rectangle(map, x, row_start, row_end, 1, col_end, threshold);
        row_end = row_end / 2;
        col_end = col_end / 2;
        row_start = row_end / 2 + 1;
      }
      break;
    }
  }
}

// Needs the marking of this scan to be complete, because a 0 is read as "neither this coefficient
// nor a descendant is significant". The bands are laid out from rows alone, so the array has to be
// square.
void code_scan(tscan scan, tzerotree& map, tsymbol_writer& writer, int rows, int cols) {
  for_each_scan_band(scan, rows, [&](const tband& band) {
    const bool finest = is_finest_band(band, rows, cols);
    for (int i = band.row_start; i <= band.row_end; ++i) {
      for (int j = band.col_start; j <= band.col_end; ++j) {
        // Read at the moment of the visit, since a root found in a coarser band may have turned
        // this cell into ZT in the meantime.
        const short v = map.get(i, j);
        if (v == POS || v == NEG || v == IZ) {
          writer.write_symbol(v);
        } else if (v == 0) {
          if (finest) {
            map.set(i, j, IZ);
            writer.write_symbol(IZ);
          } else {
            map.set(i, j, ZR);
            writer.write_symbol(ZR);
            map.mark_children(i, j, rows, cols, ZT);
          }
        }
        // ZR or ZT: inside a zerotree already coded.
      }
    }
  });
}

}  // namespace

// The product is formed in long long so that a large gray_step cannot overflow before the clamp.
// With a step of 64, value 0 gives -64 and becomes 0, value 2 gives 64, and value 5 gives 256 and
// becomes 255.
unsigned char map_picture_pixel(short value, int gray_step) {
  const long long gray = (static_cast<long long>(value) - 1) * gray_step;
  return static_cast<unsigned char>(gray < 0 ? 0 : gray > 255 ? 255 : gray);
}

void encode_pass(tzerotree& map, float** x, int rows, int cols, float threshold, tsymbol_writer& writer) {
  // Orientations share only (1, 1), so each scan sees the complete marking of
  // its own orientation.
  for (tscan orientation : all_scans) {
    mark_orientation(orientation, map, x, rows, cols, threshold);
    code_scan(orientation, map, writer, rows, cols);
  }
}

// The test was strict, so subtracting the threshold moves a value towards zero without crossing
// it: at threshold 32, 50 becomes 18 and -40 becomes -8.
void update_residuals(tzerotree& map, float** x, int rows, int cols, float threshold) {
  // Full sweeps inside the array: the cells are read straight from their rows.
  for (int i = 1; i <= rows; ++i) {
    const short* cells = map.values[i];
    float* residuals = x[i];
    for (int j = 1; j <= cols; ++j) {
      if (cells[j] == POS)
        residuals[j] = residuals[j] - threshold;
      else if (cells[j] == NEG)
        residuals[j] = residuals[j] + threshold;
    }
  }
}

void draw_map_picture(tzerotree& map, int gray_step, timage& picture) {
  // Grays for the regular map values are computed once; a value outside 0 … ZT is still computed
  // per pixel, so it never indexes past the table.
  unsigned char gray_of[ZT + 1];
  for (short v = 0; v <= ZT; ++v) gray_of[v] = map_picture_pixel(v, gray_step);
  for (int i = 1; i <= picture.rows; ++i) {
    const short* cells = map.values[i];
    unsigned char* pixels = picture.pixels[i];
    for (int j = 1; j <= picture.cols; ++j) {
      const short v = cells[j];
      pixels[j] = (v >= 0 && v <= ZT) ? gray_of[v] : map_picture_pixel(v, gray_step);
    }
  }
}

int decode_pass(tzerotree& map, tsymbol_reader& reader, int n) {
  for (tscan scan : all_scans) {
    // for_each_scan_band has no way to stop early, so once the data ends this flag makes the row
    // loop of the remaining bands do nothing.
    bool ended = false;
    for_each_scan_band(scan, n, [&](const tband& band) {
      for (int i = band.row_start; i <= band.row_end && !ended; ++i) {
        for (int j = band.col_start; j <= band.col_end; ++j) {
          if (map.get(i, j) != 0) continue;  // under a zerotree root of this pass
          short symbol;
          if (!reader.read_symbol(symbol)) {
            ended = true;
            break;
          }
          map.set(i, j, symbol);
          if (symbol == ZR) map.mark_children(i, j, n, n, ZT);
        }
      }
    });
    // Symbols read before the end stay in the map, so after a 0 it holds a partly decoded pass.
    if (ended) return 0;
  }
  return 1;
}

// Mirrors update_residuals with the signs reversed. A coefficient of 50 coded at thresholds 32 and
// 16 is rebuilt as 32 + 16 = 48, and the encoder is left with the residual 2.
void accumulate_pass(tzerotree& map, float** s, int n, float threshold) {
  for (int i = 1; i <= n; ++i) {
    const short* cells = map.values[i];
    float* sums = s[i];
    for (int j = 1; j <= n; ++j) {
      if (cells[j] == POS)
        sums[j] = sums[j] + threshold;
      else if (cells[j] == NEG)
        sums[j] = sums[j] - threshold;
    }
  }
}
