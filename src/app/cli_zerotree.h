#pragma once
// `kor encode`, `kor decode` and the zerotree side of `kor compare` and
// `kor info`: the encoder and decoder the zerotree windows run, with the
// command line's options in place of the windows' dialogs and display.

#include <string>

#include "app/cli_options.h"
#include "zerotree/koz_header.h"

class timage;

// Encodes `source` into request.output with the request's wavelet, percent
// and plane cap; writes the map picture of the last pass to request.map_path
// when it is set. 1, or 0 after the failure's message.
int encode_zerotree_file(const timage& source, const tkor_request& request);

// Decodes `path` into `decoded`. With a prefix, the image rebuilt after pass
// p is also written to PREFIX-p.bmp. 1 when the whole file was decoded and
// every file was written, or 0 after the failure's message; when the data
// ran out early, `decoded` still holds the image of the complete passes.
int decode_zerotree_file(const std::string& path, timage& decoded,
                         const std::string* every_pass_prefix);

// Opens `path` and reads and checks its header; 1, or 0 after the message.
int read_zerotree_header(const std::string& path, tkoz_header& header);
