#pragma once
// What the zerotree and subtraction window tests share: the kinds table's
// rows with an encoder and a decoder that note every display (the pass
// numbers they were drawn with, and what the status line then showed), the
// bytes of a file, `kor` runs to compare with, and text read back from the
// screen against the same text drawn by itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "plot/graph_window_struct.h"
#include "window_fixture.h"
#include "windows/tdecode_zerotree_window.h"
#include "windows/tdecode_zerotree_window_manager.h"
#include "windows/twavelet_zerotree_window.h"
#include "windows/twavelet_zerotree_window_manager.h"

// One call of a zerotree window's display.
struct tdisplay {
  int bit_plane;
  int bit_plane_total;
  bool status_shown;  // the second status line showed " p of  n" right after
  std::vector<unsigned char> pixels;  // the image drawn, row by row
};

std::vector<tdisplay>& displays();

// Whether the screen of `window` shows `text` with its top-left at (x, y),
// pixel for pixel as the same text drawn alone, black on white, in the
// context's default font, as far as the client area reaches; the first
// difference is reported.
::testing::AssertionResult shows_text(HWND window, int x, int y, const std::string& text);

// The second status line's text for a pass.
std::string status_text(int bit_plane, int bit_plane_total);

// Whether a display drew exactly `image`.
::testing::AssertionResult drew(const tdisplay& display, const timage& image);

// The encoder and decoder windows, noting their displays.
class tnoting_encoder_window : public twavelet_zerotree_window {
 public:
  using twavelet_zerotree_window::twavelet_zerotree_window;
  int show_gray_image(timage* image) override;
};
class tnoting_decoder_window : public tdecode_zerotree_window {
 public:
  using tdecode_zerotree_window::tdecode_zerotree_window;
  int show_gray_image(timage* image) override;
};

// Kinds table rows (the program's classes and menus) with the noting windows.
tmdi_kind noting_encoder_kind();
tmdi_kind noting_decoder_kind();

std::vector<unsigned char> file_bytes(const std::string& path);

// Runs kor and fails the test unless it exits with 0; its standard output.
std::string kor_ok(const std::vector<std::string>& arguments);
