#pragma once
// Runs the built `kor` with the given arguments (no shell involved) and
// collects its exit code and both output streams.

#include <string>
#include <vector>

struct tkor_run {
  int exit_code = -1;  // -1 when kor did not exit normally
  std::string out;
  std::string err;
};

// Limits kor runs under; 0 leaves a limit as it is.
struct tkor_limits {
  long long address_space = 0;  // bytes of virtual memory (ulimit -v)
  long long file_size = 0;      // bytes a written file may reach (ulimit -f), SIGXFSZ ignored
};

// `working_dir`, when given, is where kor runs (for relative file names).
tkor_run run_kor(const std::vector<std::string>& arguments, const std::string& working_dir = "",
                 const tkor_limits& limits = {});

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);
// The rest of the first line that starts with `label` ("PSNR: " ...); empty
// when there is none.
std::string value_after(const std::string& text, const std::string& label);
// Every file in `dir` (names only, sorted), hidden ones included.
std::vector<std::string> files_in(const std::string& dir);
