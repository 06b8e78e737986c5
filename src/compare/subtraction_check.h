#pragma once
// Whether an original and a decoded gray image can be subtracted.

class timage;

// 1 when both images hold pixels and have the same rows and columns; otherwise
// 0 after a message naming the first thing wrong ("Gray Image", "Decoded Gray
// Image" or "Size Mismatch"). A null image counts as one without pixels. Gray
// level counts are not compared.
int subtraction_images_valid(const timage* original, const timage* decoded);
