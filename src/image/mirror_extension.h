#pragma once
// Any picture size for the computations that need power-of-two sides: the
// picture is extended by mirror reflection at its right and bottom edges to
// the enclosing power-of-two size, computed on, and the result cropped back.
// A reflection repeats the edge pixel (…, n−1, n | n, n−1, …) and folds again
// as often as the extension needs, so a picture may grow to any size.

class timage;

bool is_power_of_two(int n);
// The smallest power of two that is at least n (n >= 1); 0 past 2^30.
int enclosing_power_of_two(int n);

// Fills `extended` (rows x cols, each at least the source's) from `source`:
// pixel (i, j) is source pixel (fold(i, source.rows), fold(j, source.cols)).
// 1, or 0 after the image allocator's message.
int mirror_extend(const timage& source, int rows, int cols, timage& extended);

// The extension a computation on `source` needs: the enclosing power of two
// of each side, or of the longer side for both when `square`. 1 with
// `extended` filled; 0 when that size does not fit a float matrix (a
// message with `caption` names both sizes) or the allocation failed.
int extend_to_power_of_two(const timage& source, bool square, const char* caption, timage& extended);

// Copies the top-left rows x cols of `image` (at most its own size) into
// `cropped`. 1, or 0 after the allocator's message.
int crop_image(const timage& image, int rows, int cols, timage& cropped);
