#pragma once
// The zerotree encoder: transforms a gray image, optionally keeps only a
// percentage of the coefficients, and codes the detail coefficients bit plane
// by bit plane into a ".koz" file (an 18-byte header, then 2-bit symbols).
// Each pass re-classifies every coefficient by its remaining value on a map
// cleared at the start of the pass; significant ones are sent as POS/NEG and
// reduced by the threshold, the rest covered by zerotree symbols.
//
// The encoder window and `kor encode` both run this code. The window keeps
// the settings, the cap (its "Set Max Bit Plane" command), the map picture,
// and asks for the file name before the run; the caption after the run is
// compression_caption() of the compression pipeline.

#include <functional>
#include <memory>

#include "zerotree/tzerotree.h"

class timage;

struct tzerotree_encoder_settings {
  short wavelet_type = 0;          // 1 Daub4, 2 Daub6, anything else Haar; written to the header
  float compression_percent = 0;   // per cent of coefficients kept; 0 or less: no decimation
  int show_bit_planes = 0;         // show the map picture after every pass, not only the last
  int gray_step = 64;              // map picture gray per map value: (v − 1)·gray_step, clamped
  // false: when no display hook is set, the last pass's map and map picture
  // are not made (state.zerotree_map stays null, result_image's pixels are
  // undefined), for callers that only want the file.
  bool keep_map = true;
};

struct tzerotree_encoder_hooks {
  // The cap on the number of passes (0 = all n + 1; the window's dialog
  // takes 0 … 32), asked once at the start of the run. Unset means no cap.
  std::function<int()> max_bit_plane;
  // The display hook: the map picture of the pass just coded (the run's
  // result_image), the pass number and the plane total. Called after every
  // pass when show_bit_planes is set, otherwise after the last one only;
  // never when no pass is coded.
  std::function<void(const timage& map_picture, int bit_plane, int bit_plane_total)> show;
};

// What a run leaves in its window: the map of the last pass, the last pass
// number and the plane total.
struct tzerotree_encoder_state {
  std::unique_ptr<tzerotree> zerotree_map;
  int bit_plane = 0;
  int bit_plane_total = 0;
};

// Encodes `source` into `file_name`. Reports through message boxes, in order:
// "Transform complete.", "Decimation complete." (only when decimating), the
// max value / threshold / plane report, and the three times ("Zerotree
// Encoding Time"). `result_image` receives the map picture, one pixel per
// coefficient of the coded square.
//
// A source that is not a power-of-two square is coded as its mirror
// extension to the enclosing power-of-two square (mirror_extension.h), and
// the file ends with the size trailer (koz_trailer.h) so that the decoder
// crops back; a power-of-two square is coded as itself, without a trailer.
//
// 1 when the file was written. 0 after the user was told: an empty source;
// an extension that does not fit a float matrix; a negative cap (both refused
// before the file is created); a file that cannot be created; an
// allocation failure; a write error. A regular file created by a failed run is removed.
int zerotree_encoding(const timage& source, const tzerotree_encoder_settings& settings,
                      const char* file_name, timage& result_image, tzerotree_encoder_state& state,
                      const tzerotree_encoder_hooks& hooks = {});
