// kor: the KOR System without windows. Every computation is the library code
// the windows call; the reports they would show in message boxes go to stderr
// through the console answerer.

#include <cstdio>

#include "app/cli_commands.h"
#include "app/cli_options.h"
#include "app/cli_usage.h"

int main(int argc, char** argv) {
  const tparse_result parsed = parse_command_line(argc, argv);
  switch (parsed.outcome) {
    case tparse_outcome::help:
      std::fputs(kor_usage_text, stdout);
      return 0;
    case tparse_outcome::version:
      std::fputs(kor_version_text, stdout);
      return 0;
    case tparse_outcome::usage_error:
      std::fputs(usage_error_text(parsed.problem).c_str(), stderr);
      return 2;
    case tparse_outcome::run:
      break;
  }
  return run_kor_command(parsed.request);
}
