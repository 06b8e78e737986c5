#pragma once
// The command line of `kor`: which command, its operands and its options,
// checked completely before anything is read or written.

#include <string>
#include <vector>

enum class tkor_command { gray, compress, tmap, encode, decode, compare, info, rd };

// How much a run says: errors only, the summary, or the summary after the
// text of every report box.
enum class tverbosity { quiet, normal, verbose };

struct tkor_request {
  tkor_command command = tkor_command::gray;
  std::string input;    // compare: ORIGINAL; info, rd: FILE
  std::string output;   // compare: DECODED; info, rd: unused; "-": standard output
  // A batch (-o DIR): every input, written into output_dir under its own
  // name with the command's extension. Empty for a single run.
  std::vector<std::string> inputs;
  std::string output_dir;
  int jobs = 0;  // batch workers; 0: one per processor
  int wavelet_type = 0;
  float percent = 0.0f;  // the command's default unless --percent was given
  int max_planes = 0;    // 0: every bit plane
  std::string map_path;  // encode --map; empty: no map picture written
  std::string every_pass_prefix;  // decode --every-pass; empty: final image only
  bool original_levels = false;   // compare --levels: ORIGINAL read like DECODED
  bool csv = false;               // rd --csv
  int threads = 0;  // --threads for the transforms and the encoder's passes; 0: the machine's cores
  tverbosity verbosity = tverbosity::normal;
};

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

// The extension a command gives its results: ".koz" for encode, ".bmp" else.
const char* result_extension(tkor_command command);
// Where a batch writes the result of `input`: the folder, the input's name
// without its folder and extension, the command's extension.
std::string batch_output_path(const std::string& output_dir, const std::string& input,
                              tkor_command command);
