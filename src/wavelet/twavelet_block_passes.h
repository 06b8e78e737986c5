#pragma once
// The two passes of the 2-D transform. Rows or columns go through in blocks
// of kwavelet_lanes copied into a lane-interleaved buffer, so a column pass
// walks the matrix row by row and every level works on contiguous memory.
// Each lane follows the wavelet's own pyramid and sums exactly as one filter
// call on that signal would, so the results equal the row-by-row,
// column-by-column transform to the bit. Blocks are spread over
// worker_threads() workers; each block is computed as it would be alone,
// so every thread count gives the same bits. A level too long for the double
// work vector is skipped silently (the 2-D transform reports it once).

#include <functional>

class trange_scan;
class twavelet;

// Told, on the worker that wrote them, of rows first .. last (1-based) once
// a row pass has left them final; every row is told of once.
using trows_done = std::function<void(int first, int last)>;

// The wavelet's forward or inverse pyramid on every row (columns 1 .. cols),
// in place. When `scan` is given every result is shown to it; true when that
// happened (false: no block memory, the rows went one by one). `done`, when
// given, hears of the rows as they are finished.
bool wavelet_row_pass(float** m, int rows, int cols, twavelet& w, bool forward, trange_scan* scan,
                      const trows_done& done = {});
// The same on every column (rows 1 .. rows). The scan skips element (1, 1),
// as the range of the forward transform does.
bool wavelet_column_pass(float** m, int rows, int cols, twavelet& w, bool forward,
                         trange_scan* scan);
// The column pass reading `from` and writing its results to `to` (the same
// size; `from` keeps its values unless it is `to`), to the bit what the pass
// in place on a copy of `from` leaves.
bool wavelet_column_pass(float** from, float** to, int rows, int cols, twavelet& w, bool forward,
                         trange_scan* scan);

// Whether the forward or inverse pyramid on a signal of n samples has a
// level too long for the double work vector (which that level then skips).
bool pyramid_refuses_long_level(const twavelet& w, int n, bool forward);
