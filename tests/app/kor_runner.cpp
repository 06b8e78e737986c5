/*
 * Forks and executes the program named by KOR_BINARY with its output streams sent to files, waits
 * for it to end and reads those files back. The child applies the working directory and limits to
 * itself, leaving the test process unchanged. The text helpers then pick lines and values out of
 * the collected output.
 */
#include "kor_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

tkor_run run_kor(const std::vector<std::string>& arguments, const std::string& working_dir,
                 const tkor_limits& limits) {
  // Numbers the runs so that repeated ones do not share files; stdout and stderr of one run carry
  // the same number.
  static int serial = 0;
  const std::string dir = temp_dir();
  const std::string out_path = dir + "/stdout-" + std::to_string(++serial);
  const std::string err_path = dir + "/stderr-" + std::to_string(serial);

  std::vector<char*> argv;
  std::string program = KOR_BINARY;
  argv.push_back(program.data());
  // execv wants writable char pointers, so the words are copied. The copies must not be resized
  // once argv points into them.
  std::vector<std::string> copies = arguments;
  for (auto& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  tkor_run run;
  const pid_t child = fork();
  if (child == 0) {
    // Opened before chdir and before the limits, so neither affects where or whether these files
    // open.
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Any failed preparation ends in exit code 127, as does a failed execv; _exit skips the exit
    // handlers inherited from the test program.
    if (out < 0 || err < 0) _exit(127);
    if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
    if (limits.address_space > 0) {
      const rlim_t bytes = static_cast<rlim_t>(limits.address_space);
      const rlimit limit{bytes, bytes};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    if (limits.file_size > 0) {
      const rlim_t bytes = static_cast<rlim_t>(limits.file_size);
      const rlimit limit{bytes, bytes};
      // Ignored, the signal lets the write fail with EFBIG instead of killing.
      signal(SIGXFSZ, SIG_IGN);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (child < 0) return run;
  int status = 0;
  // A signal may interrupt the wait, which is then simply repeated.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.out = slurp(out_path);
  run.err = slurp(err_path);
  return run;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string value_after(const std::string& text, const std::string& label) {
  for (const auto& line : lines_of(text))
    if (line.rfind(label, 0) == 0) return line.substr(label.size());
  return "";
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}
