#pragma once
// The 18-byte header of a zerotree (".koz") file, little-endian:
//   offset  0  int16    wavelet type (1 Daub4, 2 Daub6, anything else Haar)
//   offset  2  int32    side N of the N × N coefficient array
//   offset  6  float32  lowpass value, coefficient (1, 1) of the transform
//   offset 10  int32    top plane n: the first threshold is 2^n (−1: none)
//   offset 14  int32    plane total: passes in the symbol stream
// The file has no magic number, so a reader can only check that the fields
// describe something decodable before it allocates or loops over them.

#include <cstdint>
#include <cstdio>

constexpr int koz_header_size = 18;
// File dialogs for these files: the pattern, the encoder's save dialog title
// and the decoder's open dialog title.
constexpr const char* koz_file_pattern = "*.koz";
constexpr const char* koz_save_title = "Zerotree Wavelet File";
constexpr const char* koz_open_title = "Wavelet Zerotree File";
// Largest side: a float matrix row holds at most 16249 floats. Only powers
// of two up to it (1, 2, 4, … 8192) are decoded.
constexpr int koz_max_side = 16249;
// Largest top plane any encoder can produce: get_threshold gives at most 127
// for a float; from 128 on the threshold 2^n is no longer a float and would
// never fall below 1, so the passes would only end at the plane total. A top
// plane of 0 or less starts at the threshold 1.
constexpr int koz_max_top_plane = 127;

// Largest top plane an image of 8-bit pixels and side N can give: the
// transforms are orthonormal, so no coefficient exceeds the image's length
// 255·N < 2^(8 + log2 N), and the first threshold lies strictly below the
// largest one. A header promising more passes than that (each of which could
// rebuild the whole image) describes no picture and is refused.
int koz_max_top_plane_for(int side);

struct tkoz_header {
  std::int16_t wavelet_type = 0;
  std::int32_t rows = 0;
  float lowpass = 0.0f;
  std::int32_t top_plane = -1;
  std::int32_t bit_plane_total = 0;
};

// Writes the five fields in order; 1 when all 18 bytes were handed to the stream.
int write_koz_header(FILE* file, const tkoz_header& header);

// Reads the five fields in order and checks them. A file too short for the
// header, a side outside 1 … 16249 or not a power of two, or a top plane above
// koz_max_top_plane_for(side) is refused with a "Zerotree Decoding" message naming `file_name`; then
// 0. Any plane total is accepted: the passes end when the threshold falls
// below 1 or when the pass number reaches the total, so a negative total
// decodes one pass.
int read_koz_header(FILE* file, const char* file_name, tkoz_header& header);

// The decoder's header report, caption "Zerotree Decoding"; 1 when the user
// answered OK, 0 on Cancel.
int report_koz_header(const tkoz_header& header);

// Opens `file_name`, reads and checks its header and shows the report (the
// `kor info` of a .koz file); 1 on success, 0 after the failure's message.
int zerotree_file_info(const char* file_name);
