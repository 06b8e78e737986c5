#pragma once
// `kor encode`, `kor decode` and the zerotree side of `kor compare`,
// `kor info` and `kor rd`: the encoder and decoder the zerotree windows run,
// with the command line's options in place of the windows' dialogs and
// display, and the figures of each run for its summary.

#include <string>

#include "app/cli_options.h"
#include "zerotree/koz_header.h"

class timage;

struct tencoded_figures {
  int rows = 0;
  int cols = 0;
  long long bytes = 0;           // of the written file
  int planes_coded = 0;          // passes in the file
  int planes_available = 0;      // passes the image has (the report's "Max Bit Plane")
  unsigned long long kept = 0;   // coefficients left by decimation (all without it)
  double transform_ms = 0.0;
  double decimation_ms = 0.0;
  double coding_ms = 0.0;
  double total_ms = 0.0;
};

// Encodes `source` into request.output with the request's wavelet, percent
// and plane cap; writes the map picture of the last pass to request.map_path
// when it is set. Both outputs go through toutput_file: refused when they
// are an input, put in place only when complete. 1, or 0 after the message.
int encode_zerotree_file(const timage& source, const tkor_request& request,
                         tencoded_figures& figures);

struct tdecoded_figures {
  tkoz_header header;
  long long bytes = 0;   // of the file
  int planes_read = 0;   // passes in the decoded image
  double ms = 0.0;
};

// Decodes `path` into `decoded`. With a prefix, the image rebuilt after pass
// p is also written to PREFIX-p.bmp, p zero-padded to the width of the last
// pass number; every such name is checked before the first is written. 1
// when the whole file was decoded and every file was written, or 0 after the
// failure's message; when the data ran out early, `decoded` still holds the
// image of the complete passes.
int decode_zerotree_file(const std::string& path, timage& decoded,
                         const std::string* every_pass_prefix, tdecoded_figures* figures = nullptr);

// Opens `path` and reads and checks its header; 1, or 0 after the message.
int read_zerotree_header(const std::string& path, tkoz_header& header);

// Passes a decoding of the whole file runs: none for a plane total of 0,
// one for a negative total, else the total or the passes the top plane
// allows, whichever is fewer.
int zerotree_passes(const tkoz_header& header);
// PREFIX-p.bmp, p zero-padded to as many digits as `last_pass` has.
std::string every_pass_name(const std::string& prefix, int pass, int last_pass);
