/*
 * Turns the argument words into one checked request, or into help, version or a usage problem. Two
 * tables drive it: one gives each command its permitted options, default percent and operand
 * count, the other gives each option its bit and whether a value follows. Words are first sorted
 * into options and operands, then the combination is checked, because a batch and a single run
 * read the operands differently. Nothing here touches the file system, so paths are compared as
 * text only.
 */
#include "app/cli_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <strings.h>

#include "wavelet/wavelet_settings.h"
#include "zerotree/bit_planes.h"

namespace {

// The options each command takes, as bit flags.
enum toption_bits : unsigned {
  // One bit per option, so a command's permitted options and the options already seen each fit in
  // a single unsigned.
  wavelet_option = 1u << 0,
  percent_option = 1u << 1,
  max_planes_option = 1u << 2,
  map_option = 1u << 3,
  every_pass_option = 1u << 4,
  verbose_option = 1u << 5,
  quiet_option = 1u << 6,
  output_dir_option = 1u << 7,
  jobs_option = 1u << 8,
  levels_option = 1u << 9,
  csv_option = 1u << 10,
  threads_option = 1u << 11,
};

// Every command says as much or as little as asked; the single-picture
// commands also run as batches.
constexpr unsigned talk_options = verbose_option | quiet_option;
constexpr unsigned batch_options = output_dir_option | jobs_option;
constexpr unsigned transform_options = wavelet_option | percent_option | threads_option;

// One row per command; an option whose bit is missing from the row is refused for that command.
struct tcommand_entry {
  const char* name;
  tkor_command command;
  unsigned options;
  float default_percent;
  // With an output folder this count is not applied, and one or more inputs are accepted.
  int operands;  // without -o DIR
};

// The percent column matters only to commands with the transform options: compress starts from 10,
// tmap from 50, encode and rd from 0.
constexpr tcommand_entry command_table[] = {
    {"gray", tkor_command::gray, talk_options | batch_options, 0.0f, 2},
    {"compress", tkor_command::compress, talk_options | batch_options | transform_options, 10.0f, 2},
    {"tmap", tkor_command::tmap, talk_options | batch_options | transform_options, 50.0f, 2},
    {"encode", tkor_command::encode,
     talk_options | batch_options | transform_options | max_planes_option | map_option, 0.0f, 2},
    {"decode", tkor_command::decode, talk_options | batch_options | every_pass_option | threads_option, 0.0f, 2},
    {"compare", tkor_command::compare, talk_options | levels_option, 0.0f, 2},
    {"info", tkor_command::info, talk_options, 0.0f, 1},
    {"rd", tkor_command::rd, talk_options | transform_options | max_planes_option | csv_option, 0.0f,
     1},
};

struct toption_entry {
  const char* name;
  toption_bits bit;
  bool takes_value;
};

// Both spellings of the output folder share one bit, so the parser treats them alike. A new option
// needs a bit, a row here, a place in the command table and a case in the parser's switch.
constexpr toption_entry option_table[] = {
    {"--wavelet", wavelet_option, true},       {"--percent", percent_option, true},
    {"--max-planes", max_planes_option, true}, {"--map", map_option, true},
    {"--every-pass", every_pass_option, true}, {"--verbose", verbose_option, false},
    {"--quiet", quiet_option, false},          {"-o", output_dir_option, true},
    {"--output-dir", output_dir_option, true}, {"--jobs", jobs_option, true},
    {"--levels", levels_option, false},        {"--csv", csv_option, false},
    {"--threads", threads_option, true},
};

const tcommand_entry* find_command(const char* name) {
  for (const auto& entry : command_table)
    if (std::strcmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

const toption_entry* find_option(const std::string& name) {
  for (const auto& entry : option_table)
    if (name == entry.name) return &entry;
  return nullptr;
}

// The number is written only on success, so a refused text leaves the caller's value as it was.
bool parse_percent(const std::string& text, float& percent) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an older error would
  // otherwise be mistaken for this one.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be used: "10%" stops at the percent sign and is refused. strtod also
  // accepts "nan" and "inf", which the finite test turns away.
  if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
  if (!percent_accepted(compression_percent_prompt, value)) return false;
  percent = static_cast<float>(value);
  return true;
}

// Both bounds are inclusive, and they must fit an int because the checked value is narrowed to
// one.
bool parse_whole(const std::string& text, long lowest, long highest, int& number) {
  // An empty text would otherwise convert to 0 with nothing left over, and pass wherever 0 is
  // allowed.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < lowest || value > highest) return false;
  number = static_cast<int>(value);
  return true;
}

tparse_result usage_error(std::string problem) {
  tparse_result result;
  result.outcome = tparse_outcome::usage_error;
  result.problem = std::move(problem);
  return result;
}

// Most workers a batch may ask for.
constexpr int max_jobs = 256;
constexpr int max_threads = 256;

}  // namespace

// Case does not matter, so "Haar" works. The digits are matched as text and not as numbers: "1" is
// daub4 but "01" gives -1.
int parse_wavelet_name(const std::string& text) {
  struct tname { const char* name; int type; };
  static constexpr tname names[] = {
      {"haar", HAAR_WAVELET}, {"daub4", DAUB4_WAVELET}, {"daub6", DAUB6_WAVELET},
      {"0", HAAR_WAVELET},    {"1", DAUB4_WAVELET},     {"2", DAUB6_WAVELET},
  };
  for (const auto& entry : names)
    if (strcasecmp(text.c_str(), entry.name) == 0) return entry.type;
  return -1;
}

const char* result_extension(tkor_command command) {
  return command == tkor_command::encode ? ".koz" : ".bmp";
}

// Only the last extension of the bare file name is exchanged: encoding "in/a.b.bmp" into "out"
// gives "out/a.b.koz". The input's folder is dropped, so inputs from different folders can end at
// the same path.
std::string batch_output_path(const std::string& output_dir, const std::string& input,
                              tkor_command command) {
  const auto slash = input.find_last_of('/');
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  // A dot in first place starts a hidden name and is no extension: ".scan" keeps its name and
  // becomes ".scan.bmp" or ".scan.koz".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  std::string path = output_dir;
  if (path.empty() || path.back() != '/') path += '/';
  return path + name + result_extension(command);
}

// Stops at the first problem and returns it as text; the caller may use the request only when the
// outcome is run.
tparse_result parse_command_line(int argc, const char* const* argv) {
  // --help and --version win wherever they stand, so that "kor encode --help"
  // helps instead of complaining about missing operands.
  for (int i = 1; i < argc; ++i) {
    // Words behind "--" are file names, so a file called "--help" can still be given.
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      tparse_result result;
      result.outcome = tparse_outcome::help;
      return result;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      tparse_result result;
      result.outcome = tparse_outcome::version;
      return result;
    }
  }
  // Comes after the help scan, so "kor --help" is answered without a command being looked up.
  if (argc < 2) return usage_error("no command given");
  const tcommand_entry* entry = find_command(argv[1]);
  if (entry == nullptr) return usage_error(std::string("unknown command '") + argv[1] + "'");

  tparse_result result;
  tkor_request& request = result.request;
  request.command = entry->command;
  // Set before the options are read, so an explicit --percent overwrites it.
  request.percent = entry->default_percent;

  std::vector<std::string> operands;
  bool options_done = false;
  // The request alone cannot show whether an option was given, since several options may set the
  // same field; the conflict checks after the loop need this record.
  unsigned seen = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (!options_done && word == "--") {
      // Only the first "--" is dropped; a second one is taken as a file name.
      options_done = true;
      continue;
    }
    // A file whose name starts with '-' follows "--"; "-" alone is standard output.
    if (options_done || word.size() < 2 || word[0] != '-') {
      operands.push_back(word);
      continue;
    }
    // --name value or --name=value
    std::string name = word;
    std::string value;
    bool has_value = false;
    const auto equals = word.find('=');
    // Only long options split at the sign, and at the first one, so "--map=a=b.bmp" names the file
    // "a=b.bmp". "-o=out" stays whole and is refused as unknown.
    if (equals != std::string::npos && word[1] == '-') {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
      has_value = true;
    }
    const toption_entry* option = find_option(name);
    // An unknown option and one that belongs to another command get the same answer, as in "kor
    // gray --percent 5".
    if (option == nullptr || (entry->options & option->bit) == 0)
      return usage_error("'" + name + "' is not an option of '" + entry->name + "'");
    if (!option->takes_value && has_value) return usage_error("'" + name + "' takes no value");
    if (option->takes_value && !has_value) {
      if (i + 1 >= argc) return usage_error("'" + name + "' needs a value");
      // The next word is taken whatever it looks like, even with a leading dash, and the index
      // moves on so that it is not read again as an option or operand.
      value = argv[++i];
    }
    seen |= option->bit;
    // A repeated option overwrites its earlier value, so the last one counts.
    switch (option->bit) {
      case wavelet_option:
        request.wavelet_type = parse_wavelet_name(value);
        if (request.wavelet_type < 0)
          return usage_error("unknown wavelet '" + value + "' (haar, daub4, daub6, 0, 1 or 2)");
        break;
      case percent_option:
        if (!parse_percent(value, request.percent))
          return usage_error("percent '" + value + "' is not a number from 0 to 100");
        break;
      case max_planes_option:
        if (!parse_whole(value, 0, max_bit_plane_cap, request.max_planes))
          return usage_error("max planes '" + value + "' is not a whole number from 0 to " +
                             std::to_string(max_bit_plane_cap));
        break;
      case map_option:
        if (value.empty()) return usage_error("'--map' needs a file name");
        request.map_path = value;
        break;
      case every_pass_option:
        if (value.empty()) return usage_error("'--every-pass' needs a prefix");
        request.every_pass_prefix = value;
        break;
      case verbose_option:
        request.verbosity = tverbosity::verbose;
        break;
      case quiet_option:
        request.verbosity = tverbosity::quiet;
        break;
      case output_dir_option:
        if (value.empty()) return usage_error("'" + name + "' needs a folder");
        request.output_dir = value;
        break;
      case jobs_option:
        if (!parse_whole(value, 1, max_jobs, request.jobs))
          return usage_error("jobs '" + value + "' is not a whole number from 1 to " +
                             std::to_string(max_jobs));
        break;
      case threads_option:
        if (!parse_whole(value, 1, max_threads, request.threads))
          return usage_error("threads '" + value + "' is not a whole number from 1 to " +
                             std::to_string(max_threads));
        break;
      case levels_option:
        request.original_levels = true;
        break;
      case csv_option:
        request.csv = true;
        break;
    }
  }
  // Tested on the record and not on the request, where the later of the two would simply have
  // replaced the earlier.
  if ((seen & verbose_option) && (seen & quiet_option))
    return usage_error("'--verbose' and '--quiet' exclude each other");
  for (const auto& operand : operands)
    if (operand.empty()) return usage_error("an empty file name");

  // An empty folder name was refused in the loop, so a folder here means that the option was
  // given, and that the command permits batches.
  if (!request.output_dir.empty()) {
    // A batch: every operand is an input.
    if (operands.empty()) return usage_error(std::string("'") + entry->name + "' needs a file");
    // Each input of a batch would write its pictures under the same name.
    if (!request.map_path.empty() || !request.every_pass_prefix.empty())
      return usage_error("'--map' and '--every-pass' name one file's pictures, not a batch's");
    // "a/x.bmp" and "b/x.bmp" both lead to "x" in the output folder, and the later result would
    // replace the earlier. The set finds this before any work starts.
    std::set<std::string> outputs;
    for (const auto& input : operands) {
      if (input == "-") return usage_error("a batch reads files, not standard input");
      const std::string output = batch_output_path(request.output_dir, input, request.command);
      if (!outputs.insert(output).second)
        return usage_error("two inputs would both be written to '" + output + "'");
    }
    request.inputs = operands;
    result.outcome = tparse_outcome::run;
    return result;
  }
  // Reached only without an output folder, where there are no files to share out among workers.
  if (seen & jobs_option) return usage_error("'--jobs' belongs to a batch (-o DIR)");

  // A single run needs exactly this many: "kor gray in.bmp" is told that it needs two files, and
  // with a third name the message quotes that first surplus word.
  const int wanted = entry->operands;
  if (static_cast<int>(operands.size()) != wanted) {
    if (static_cast<int>(operands.size()) > wanted)
      return usage_error(std::string("too many operands for '") + entry->name + "': '" +
                         operands[wanted] + "'");
    return usage_error(std::string("'") + entry->name + "' needs " +
                       (wanted == 1 ? "a file" : "two files"));
  }
  request.input = operands[0];
  // compare takes two operands as well, so its second picture travels in the output field although
  // it is read and not written.
  if (wanted == 2) request.output = operands[1];

  // "-" is standard output, and only for a picture.
  if (request.input == "-") return usage_error("'-' is an output (standard output), not an input");
  // A separate list is needed because encode and compare also fill the output field, and "-" must
  // be refused for both.
  const bool writes_bmp = request.command == tkor_command::gray ||
                          request.command == tkor_command::compress ||
                          request.command == tkor_command::tmap ||
                          request.command == tkor_command::decode;
  if (request.output == "-" && !writes_bmp)
    return usage_error(std::string("'-' (standard output) takes BMP results, not '") + entry->name +
                       "' operands");
  result.outcome = tparse_outcome::run;
  return result;
}
