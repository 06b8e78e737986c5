// kor: the KOR System without windows. Every computation is the library code
// the windows call; the reports they would show in message boxes go to stderr
// through the console answerer.

#include <cstdio>
#include <exception>
#include <new>

#include "app/cli_commands.h"
#include "app/cli_options.h"
#include "app/cli_usage.h"
#include "messages/message_box.h"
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
  // The library reports its own failures; what escapes it (a container that
  // could not grow) would otherwise abort the process without a word.
  if (parsed.request.threads > 0) set_worker_threads(parsed.request.threads);
  try {
    return run_kor_command(parsed.request);
  } catch (const std::bad_alloc&) {
    message_puts(1, "kor", "Not enough memory for this operation.");
  } catch (const std::exception& error) {
    message_printf(1, "kor", "%s", error.what());
  }
  return 1;
}
