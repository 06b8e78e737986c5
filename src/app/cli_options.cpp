#include "app/cli_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "wavelet/wavelet_settings.h"
#include "zerotree/bit_planes.h"

namespace {

// The options each command takes, as bit flags.
enum toption_bits : unsigned {
  wavelet_option = 1u << 0,
  percent_option = 1u << 1,
  max_planes_option = 1u << 2,
  map_option = 1u << 3,
  every_pass_option = 1u << 4,
  threads_option = 1u << 5,
};

struct tcommand_entry {
  const char* name;
  tkor_command command;
  unsigned options;
  float default_percent;
};

constexpr tcommand_entry command_table[] = {
    {"gray", tkor_command::gray, 0, 0.0f},
    {"compress", tkor_command::compress, wavelet_option | percent_option | threads_option, 10.0f},
    {"tmap", tkor_command::tmap, wavelet_option | percent_option | threads_option, 50.0f},
    {"encode", tkor_command::encode,
     wavelet_option | percent_option | max_planes_option | map_option | threads_option, 0.0f},
    {"decode", tkor_command::decode, every_pass_option | threads_option, 0.0f},
    {"compare", tkor_command::compare, 0, 0.0f},
    {"info", tkor_command::info, 0, 0.0f},
};

struct toption_entry {
  const char* name;
  toption_bits bit;
};

constexpr toption_entry option_table[] = {
    {"--wavelet", wavelet_option},   {"--percent", percent_option},
    {"--max-planes", max_planes_option}, {"--map", map_option},
    {"--every-pass", every_pass_option}, {"--threads", threads_option},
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

bool parse_percent(const std::string& text, float& percent) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
  if (!percent_accepted(compression_percent_prompt, value)) return false;
  percent = static_cast<float>(value);
  return true;
}

bool parse_planes(const std::string& text, int& planes) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < 0 || value > max_bit_plane_cap) return false;
  planes = static_cast<int>(value);
  return true;
}

bool parse_threads(const std::string& text, int& threads) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < 1 || value > max_threads) return false;
  threads = static_cast<int>(value);
  return true;
}

tparse_result usage_error(std::string problem) {
  tparse_result result;
  result.outcome = tparse_outcome::usage_error;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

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

tparse_result parse_command_line(int argc, const char* const* argv) {
  // --help and --version win wherever they stand, so that "kor encode --help"
  // helps instead of complaining about missing operands.
  for (int i = 1; i < argc; ++i) {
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
  if (argc < 2) return usage_error("no command given");
  const tcommand_entry* entry = find_command(argv[1]);
  if (entry == nullptr) return usage_error(std::string("unknown command '") + argv[1] + "'");

  tparse_result result;
  tkor_request& request = result.request;
  request.command = entry->command;
  request.percent = entry->default_percent;

  std::string operands[2];
  int operand_count = 0;
  bool options_done = false;
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (!options_done && word == "--") {
      options_done = true;
      continue;
    }
    // A file whose name starts with '-' follows "--".
    if (options_done || word.size() < 2 || word[0] != '-') {
      if (operand_count == 2)
        return usage_error(std::string("too many operands for '") + entry->name + "': '" + word + "'");
      operands[operand_count++] = word;
      continue;
    }
    // --name value or --name=value
    std::string name = word;
    std::string value;
    bool has_value = false;
    const auto equals = word.find('=');
    if (equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
      has_value = true;
    }
    const toption_entry* option = word[1] == '-' ? find_option(name) : nullptr;
    if (option == nullptr || (entry->options & option->bit) == 0)
      return usage_error("'" + name + "' is not an option of '" + entry->name + "'");
    if (!has_value) {
      if (i + 1 >= argc) return usage_error("'" + name + "' needs a value");
      value = argv[++i];
    }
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
        if (!parse_planes(value, request.max_planes))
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
      case threads_option:
        if (!parse_threads(value, request.threads))
          return usage_error("threads '" + value + "' is not a whole number from 1 to " +
                             std::to_string(max_threads));
        break;
    }
  }
  const int wanted = (entry->command == tkor_command::info) ? 1 : 2;
  if (operand_count != wanted) {
    if (operand_count > wanted)
      return usage_error(std::string("too many operands for '") + entry->name + "'");
    return usage_error(std::string("'") + entry->name + "' needs " +
                       (wanted == 1 ? "a file" : "two files"));
  }
  for (int k = 0; k < wanted; ++k)
    if (operands[k].empty()) return usage_error("an empty file name");
  request.input = operands[0];
  request.output = operands[1];
  result.outcome = tparse_outcome::run;
  return result;
}
