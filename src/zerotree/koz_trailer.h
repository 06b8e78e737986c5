#pragma once
// The size trailer of a zerotree file whose image was extended to a
// power-of-two square (mirror_extension.h): 12 bytes right after the last
// symbol byte,
//   offset 0  4 bytes  the tag "KOZs"
//   offset 4  int32    rows of the image (little-endian)
//   offset 8  int32    columns of the image
// The decoder crops the rebuilt square to that size. A decoder that stops
// after the plane total never reads it and shows the whole square; a file
// without it (every file of a power-of-two square) decodes as it always did.

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int koz_trailer_size = 12;
constexpr unsigned char koz_trailer_tag[4] = {'K', 'O', 'Z', 's'};

struct tkoz_trailer {
  std::int32_t rows = 0;
  std::int32_t cols = 0;
};

// Appends the trailer; 1 when all 12 bytes were handed to the stream.
int write_koz_trailer(FILE* file, const tkoz_trailer& trailer);

// True when `bytes` (exactly `size` of them, everything after the symbol
// stream) are a trailer for a coded square of side `side`: 12 bytes, the
// tag, sides of 1 … side whose enclosing power-of-two square is `side`,
// and not the whole square itself.
bool parse_koz_trailer(const unsigned char* bytes, std::size_t size, int side, tkoz_trailer& trailer);

// Looks at the last 12 bytes of a seekable stream and leaves the position as
// it was; false when the stream cannot tell or they are no trailer for `side`.
bool peek_koz_trailer(FILE* file, int side, tkoz_trailer& trailer);

// Reads everything after the symbol stream (the stream positioned right
// after its last symbol byte) and checks it as parse_koz_trailer does.
bool read_koz_trailer(FILE* file, int side, tkoz_trailer& trailer);
