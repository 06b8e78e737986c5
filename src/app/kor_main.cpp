// kor: the KOR System without windows. Every computation is the library code
// the windows call; the reports they would show in message boxes are kept
// for --verbose, their failures become one-line errors, and each command
// ends with a summary of its figures.

#include <cstdio>

#include "app/cli_batch.h"
#include "app/cli_commands.h"
#include "app/cli_messages.h"
#include "app/cli_options.h"
#include "app/cli_usage.h"
#include "wavelet/worker_threads.h"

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
  const tkor_request& request = parsed.request;
  if (request.threads > 0) {
    set_worker_threads(request.threads);
  } else if (!request.output_dir.empty()) {
    // A batch already keeps one worker process per processor busy.
    set_worker_threads(1);
  }
  tcli_messages messages(request.verbosity);
  // A picture on standard output leaves no room for words there.
  if (request.output == "-" || request.map_path == "-") reports_to_stderr();
  if (!request.output_dir.empty()) return run_batch(request);
  return run_kor_command(request);
}
