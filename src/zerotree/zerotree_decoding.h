#pragma once
// The zerotree decoder: reads a ".koz" file, rebuilds the coefficients pass by
// pass — each POS adds the pass's threshold, each NEG subtracts it — and turns
// them back into a gray image with the inverse transform of the file's
// wavelet, after every pass (progressive decoding) or after the last one.
//
// The decoder window and `kor decode` both run this code. The window sets
// the wait cursor around the run, and afterwards sets its caption to the file
// name; its display hook draws the image with "Bit Plane: p of total".
//
// What it accepts: a header as read_koz_header checks it (a power-of-two side
// up to 8192, a top plane up to 127, any plane total). A file that ends with
// a size trailer (koz_trailer.h) right after its symbols gives the image of
// that size, cropped from the rebuilt square, in every pass shown; any other
// file gives the whole square. What it does with a
// short symbol stream: stops in the pass where the data ends, says so, and
// keeps the image of the complete passes before it.

#include <cstdio>
#include <functional>
#include <memory>

#include "zerotree/koz_header.h"
#include "zerotree/tzerotree.h"

class timage;

// The display hook: the image just rebuilt (the run's result_image), the
// number of passes it holds and the file's plane total.
using tzerotree_display = std::function<void(const timage& image, int bit_plane, int bit_plane_total)>;

// What a run leaves in its window.
struct tzerotree_decoder_state {
  std::unique_ptr<tzerotree> zerotree_map;  // map of the last pass read
  short wavelet_type = 0;                   // of the last header read
  int bit_plane = 0;                        // passes in result_image
  int bit_plane_total = 0;                  // plane total of the last header read
  int data_ended_in_pass = 0;               // pass in which the data ran out; 0 when none did
  // Set by the caller before the run: false leaves no map (zerotree_map
  // null), for callers that only want the image.
  bool keep_map = true;
};

// The decoding command. Opens `file_name`, reads and checks the header, shows
// the header report ("Zerotree Decoding"; Cancel stops here and leaves
// result_image as it was), then decodes. `show_progressive` rebuilds and
// shows the image after every pass. A file with plane total 0 gives the
// image of its lowpass value alone.
//
// 1 when result_image holds a rebuilt image — also after the data ran out
// early (state.data_ended_in_pass tells, and the user has been told). 0 when
// nothing was decoded: the file cannot be opened, its header is refused, the
// user cancelled, or an allocation failed (each after its message, Cancel
// aside).
int zerotree_decode_file(const char* file_name, int show_progressive, timage& result_image,
                         tzerotree_decoder_state& state, const tzerotree_display& show = {});

// The same on a stream opened by the caller at the header; `file_name` is
// only named in messages. The stream is left open.
int zerotree_decode_stream(FILE* file, const char* file_name, int show_progressive, timage& result_image,
                           tzerotree_decoder_state& state, const tzerotree_display& show = {});
