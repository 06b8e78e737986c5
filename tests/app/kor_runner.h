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

// `working_dir`, when given, is where kor runs (for relative file names).
tkor_run run_kor(const std::vector<std::string>& arguments, const std::string& working_dir = "");
