#pragma once
// The order in which a pass visits the coefficient positions of a side-N
// array: three scans (upper-right, diagonal, lower-left), each band by band
// from the coarsest to the finest, each band row by row. Encoder and decoder
// walk exactly these bands, so they agree symbol for symbol. (1, 1) is never
// visited.

struct tband {
  int row_start, row_end, col_start, col_end;
};

enum class tscan { upper_right, diagonal, lower_left };

// Calls visit(band) for every band of `scan` on a side-n array, coarsest first.
template <class F>
void for_each_scan_band(tscan scan, int n, F&& visit) {
  switch (scan) {
    case tscan::upper_right: {
      int row_end = 1, col_start = 2, col_end = 2;
      while (row_end <= n && col_end <= n) {
        visit(tband{1, row_end, col_start, col_end});
        row_end = 2 * row_end;
        col_start = col_end + 1;
        col_end = 2 * col_end;
      }
      break;
    }
    case tscan::diagonal: {
      int row_start = 2, row_end = 2, col_start = 2, col_end = 2;
      while (row_end <= n && col_end <= n) {
        visit(tband{row_start, row_end, col_start, col_end});
        row_start = row_end + 1;
        row_end = 2 * row_end;
        col_start = col_end + 1;
        col_end = 2 * col_end;
      }
      break;
    }
    case tscan::lower_left: {
      int row_start = 2, row_end = 2, col_end = 1;
      while (row_end <= n && col_end <= n) {
        visit(tband{row_start, row_end, 1, col_end});
        row_start = row_end + 1;
        row_end = 2 * row_end;
        col_end = 2 * col_end;
      }
      break;
    }
  }
}

// A band of the finest level has no children: its insignificant positions are
// coded IZ, never ZR.
inline bool is_finest_band(const tband& band, int rows, int cols) {
  return rows / 2 < band.row_end || cols / 2 < band.col_end;
}

constexpr tscan all_scans[3] = {tscan::upper_right, tscan::diagonal, tscan::lower_left};
