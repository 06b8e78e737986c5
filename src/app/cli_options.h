#pragma once
// The command line of `kor`: which command, its two operands and its options,
// checked completely before anything is read or written.

#include <string>

enum class tkor_command { gray, compress, tmap, encode, decode, compare, info };

struct tkor_request {
  tkor_command command = tkor_command::gray;
  std::string input;    // compare: ORIGINAL; info: FILE
  std::string output;   // compare: DECODED; info: unused
  int wavelet_type = 0;
  float percent = 0.0f;  // the command's default unless --percent was given
  int max_planes = 0;    // 0: every bit plane
  std::string map_path;  // encode --map; empty: no map picture written
  std::string every_pass_prefix;  // decode --every-pass; empty: final image only
  int threads = 0;       // --threads for the transforms; 0: the machine's cores
};

// Largest --threads value.
constexpr int max_threads = 256;

enum class tparse_outcome { run, help, version, usage_error };

struct tparse_result {
  tparse_outcome outcome = tparse_outcome::usage_error;
  tkor_request request;
  std::string problem;  // what was wrong, for usage_error
};

// Reads argv[1 ..]. Never touches a file.
tparse_result parse_command_line(int argc, const char* const* argv);

// Wavelet option value → type code: haar|daub4|daub6 (any case) or 0|1|2;
// -1 for anything else.
int parse_wavelet_name(const std::string& text);
