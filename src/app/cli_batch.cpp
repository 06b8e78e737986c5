/*
 * Runs one command over several inputs by forking a worker process for each file and gathering
 * through pipes what the workers send. run_batch fills a vector of jobs, starts workers up to a
 * limit and polls their pipes; at a pipe's end of file it reaps the worker, unpacks its cells and
 * passes its words on. A worker sends its messages back in one packed text instead of printing
 * them, so the words of two workers never interleave. The jobs stay in input order whatever order
 * they finish in, and the final table is made from them.
 */
#include "app/cli_batch.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/cli_commands.h"
#include "app/cli_files.h"
#include "app/cli_figures.h"
#include "app/cli_messages.h"

namespace {

// What one worker sends back: "ok" or "failed", then one cell a line, a
// line "--", the worker's reports, a NUL byte, its error lines.
std::string packed(const tjob_result& result, const std::string& reports, const std::string& errors) {
  // Two cells "a" and "b", the report "r\n" and no errors give "ok\na\nb\n--\nr\n" and a NUL.
  // unpack and pass_on both split at the first NUL and the first "--" line, so the layout must
  // change in all three places together.
  std::string text = result.ok ? "ok\n" : "failed\n";
  for (const auto& cell : result.cells) text += cell + "\n";
  text += "--\n" + reports;
  text += '\0';
  text += errors;
  return text;
}

// The parent's record of one input. pipe_fd is the read end of the worker's pipe and is -1 before
// the start and after the end, which is how the poll loop picks out the running jobs.
struct tfile_job {
  std::string input;
  std::string output;
  pid_t worker = -1;
  int pipe_fd = -1;
  std::string received;
  bool done = false;
  bool ok = false;
  std::vector<std::string> cells;
};

// Takes the verdict and the cells from the text before the NUL. If nothing was received, the head
// is empty, the first next_line fails and ok is false.
void unpack(tfile_job& job) {
  const std::string& text = job.received;
  const auto nul = text.find('\0');
  const std::string head = text.substr(0, nul);
  std::size_t at = 0;
  auto next_line = [&](std::string& line) {
    if (at >= head.size()) return false;
    auto end = head.find('\n', at);
    // A message cut off in the middle of a line still yields that last piece; at then lies past
    // the end and the next call returns false.
    if (end == std::string::npos) end = head.size();
    line = head.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string line;
  job.ok = next_line(line) && line == "ok";
  while (next_line(line) && line != "--") job.cells.push_back(line);
}

// The worker's own words, reports first (to their road), then its errors.
void pass_on(const tfile_job& job) {
  // A message that was cut off before its NUL still has its reports printed, but no error lines.
  const std::string& text = job.received;
  const auto nul = text.find('\0');
  const std::string head = text.substr(0, nul);
  const auto separator = head.find("--\n");
  if (separator != std::string::npos) {
    const std::string reports = head.substr(separator + 3);
    if (!reports.empty()) {
      std::fwrite(reports.data(), 1, reports.size(), stdout);
      std::fflush(stdout);
    }
  }
  if (nul != std::string::npos && nul + 1 < text.size()) {
    const std::string errors = text.substr(nul + 1);
    std::fwrite(errors.data(), 1, errors.size(), stderr);
    std::fflush(stderr);
  }
}

// sysconf gives -1 when it cannot tell; the count must be at least 1, or run_batch would start no
// worker.
int processor_count() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(count) : 1;
}

// In the worker: the job, its words kept for the parent, then out.
[[noreturn]] void work(const tkor_request& batch, tfile_job& job, int fd) {
  std::string reports;
  std::string errors;
  collect_output(&reports, &errors);
  // The copy keeps the batch's command and options but names a single input and output, which
  // makes it an ordinary job for run_kor_job.
  tkor_request request = batch;
  request.inputs.clear();
  request.output_dir.clear();
  request.input = job.input;
  request.output = job.output;
  tjob_result result;
  run_kor_job(request, result);
  collect_output(nullptr, nullptr);
  const std::string text = packed(result, reports, errors);
  const char* data = text.data();
  std::size_t left = text.size();
  // A pipe may take only part of the text at a time, so the loop advances by what was written. An
  // interrupted write is repeated; any other error leaves the parent with a shortened message.
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  ::close(fd);
  // No exit handlers: they belong to the parent.
  _exit(result.ok ? 0 : 1);
}

// Redraws one line in place: \r goes back to its start and \033[K erases what a longer line left
// behind. clear must come before other text is written to the terminal, or that text would land on
// the progress line.
class tprogress {
 public:
  tprogress(int total, bool shown) : total_(total), shown_(shown) {}
  void show(int done, int failed) {
    if (!shown_) return;
    const std::string line = formatted("\rkor: %d of %d done, %d failed\033[K", done, total_, failed);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  void clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
  }

 private:
  int total_;
  bool shown_;
};

std::string padded(const std::string& text, std::size_t width) {
  // The size test comes first because the subtraction is unsigned and would wrap for a text longer
  // than the width.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string table_of(const std::vector<tfile_job>& jobs, tkor_command command) {
  std::vector<std::string> header = {"input", "output", "result"};
  for (const auto& column : batch_columns(command)) header.push_back(column);
  std::vector<std::vector<std::string>> rows = {header};
  int failed = 0;
  for (const auto& job : jobs) {
    std::vector<std::string> row = {job.input, job.ok ? job.output : "-", job.ok ? "ok" : "failed"};
    // A failed job's row stops after its three fixed cells, so the loops below are bounded by the
    // row's own size as well as by the header's.
    if (job.ok) row.insert(row.end(), job.cells.begin(), job.cells.end());
    failed += job.ok ? 0 : 1;
    rows.push_back(row);
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& row : rows)
    for (std::size_t k = 0; k < row.size() && k < widths.size(); ++k)
      widths[k] = std::max(widths[k], row[k].size());
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t k = 0; k < row.size() && k < widths.size(); ++k)
      line += (k ? "  " : "") + padded(row[k], widths[k]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  text += formatted("%zu files: %zu written, %d failed\n", jobs.size(), jobs.size() - failed, failed);
  return text;
}

}  // namespace

int run_batch(const tkor_request& request) {
  struct stat folder {};
  if (::stat(request.output_dir.c_str(), &folder) != 0) {
    say_os_error(request.output_dir, "write into", errno);
    return 1;
  }
  if (!S_ISDIR(folder.st_mode)) {
    // stat succeeded here, so errno says nothing useful and the reason is given outright.
    say_os_error(request.output_dir, "write into", ENOTDIR);
    return 1;
  }
  // Sized once and never grown, so the references and the pointers in owners stay valid.
  std::vector<tfile_job> jobs(request.inputs.size());
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    jobs[k].input = request.inputs[k];
    jobs[k].output = batch_output_path(request.output_dir, request.inputs[k], request.command);
  }
  // Every worker knows every input, so that no file's output replaces
  // another file's input while that one is read. A missing input is not
  // remembered here; its own worker reports it.
  forget_input_files();
  for (const auto& job : jobs)
    if (::access(job.input.c_str(), R_OK) == 0) {
      // These strings only swallow the messages of the check; they are dropped unread.
      std::string reports, errors;
      collect_output(&reports, &errors);
      check_input_file(job.input);
      collect_output(nullptr, nullptr);
    }

  const int workers = request.jobs > 0 ? request.jobs : processor_count();
  tprogress progress(static_cast<int>(jobs.size()),
                     request.verbosity != tverbosity::quiet && isatty(STDERR_FILENO));
  std::size_t next = 0;
  int running = 0;
  int done = 0;
  int failed = 0;
  progress.show(0, 0);
  // A job that cannot be started also counts as done and failed, otherwise this loop would never
  // end.
  while (done < static_cast<int>(jobs.size())) {
    while (running < workers && next < jobs.size()) {
      tfile_job& job = jobs[next++];
      int fds[2];
      if (::pipe(fds) != 0) {
        progress.clear();
        say_os_error(job.input, "start a worker", errno);
        job.done = true;
        ++done;
        ++failed;
        continue;
      }
      // Text still buffered at the fork would be copied into the child and could be written twice.
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        ::close(fds[0]);
        // The child inherits the read ends of the other running workers; if it kept them, those
        // workers would get no broken pipe should the parent die.
        for (const auto& other : jobs)
          if (other.pipe_fd >= 0) ::close(other.pipe_fd);
        work(request, job, fds[1]);
      }
      ::close(fds[1]);
      if (pid < 0) {
        // Saved at once, since the calls before the message may change errno.
        const int error_number = errno;
        ::close(fds[0]);
        progress.clear();
        say_os_error(job.input, "start a worker", error_number);
        job.done = true;
        ++done;
        ++failed;
        continue;
      }
      job.worker = pid;
      // The parent's copy of the write end is closed by now, so the worker holds the only one and
      // its exit brings the end of file.
      job.pipe_fd = fds[0];
      ++running;
    }
    // Read what the workers send until each one's pipe closes.
    std::vector<pollfd> watched;
    std::vector<tfile_job*> owners;
    for (auto& job : jobs)
      if (job.pipe_fd >= 0) {
        watched.push_back({job.pipe_fd, POLLIN, 0});
        owners.push_back(&job);
      }
    // Happens only when no worker runs and no job is left to start; poll would then wait forever.
    if (watched.empty()) continue;
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t k = 0; k < watched.size(); ++k) {
      // A hang-up also sets revents, though only POLLIN was asked for; the read then returns the
      // remaining bytes, and 0 once they are used up.
      if (watched[k].revents == 0) continue;
      tfile_job& job = *owners[k];
      char buffer[4096];
      const ssize_t n = ::read(job.pipe_fd, buffer, sizeof buffer);
      if (n > 0) {
        job.received.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      ::close(job.pipe_fd);
      job.pipe_fd = -1;
      int status = 0;
      while (::waitpid(job.worker, &status, 0) < 0 && errno == EINTR) {
      }
      // Success needs both the word "ok" and exit code 0: the status below can only turn ok to
      // false.
      unpack(job);
      // A worker that died without a word (a signal) failed.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) job.ok = false;
      job.done = true;
      --running;
      ++done;
      if (!job.ok) ++failed;
      progress.clear();
      pass_on(job);
      if (!WIFEXITED(status)) {
        say_error(job.input, WIFSIGNALED(status)
                                 ? std::string("the worker stopped: ") + strsignal(WTERMSIG(status))
                                 : std::string("the worker stopped"));
      }
      progress.show(done, failed);
    }
  }
  progress.clear();
  say_summary(table_of(jobs, request.command));
  return failed == 0 ? 0 : 1;
}
