#pragma once
// What `kor` says, and where. The core tells its user everything through
// message boxes; here they are sorted: a report box (information) is kept,
// and printed as a block of its own only with --verbose; a failure or
// warning box becomes one line on standard error, "kor: FILE: what went
// wrong", without its caption and without line breaks. kor's own failures
// take the same road. Summaries go to standard output, or to standard error
// while standard output carries a picture; a batch worker collects all of it
// for the process that started it.

#include <string>
#include <vector>

#include "app/cli_options.h"
#include "platform/message_seam.h"

// One report box as it arrived, with the milliseconds since the start of
// the operation (the boxes mark the phases of a run).
struct treport_box {
  std::string caption;
  std::string text;  // line ends made "\n"
  double ms = 0.0;
};

// Answers every box for its lifetime (OK, or Yes). One per process.
class tcli_messages : public tmessage_answerer {
 public:
  explicit tcli_messages(tverbosity verbosity);
  ~tcli_messages() override;
  tcli_messages(const tcli_messages&) = delete;
  tcli_messages& operator=(const tcli_messages&) = delete;

  int answer(HWND owner, const char* text, const char* caption, unsigned style) override;

  // A new operation on `file`: failures name it, the clock and the kept
  // reports start again.
  void start(const std::string& file);
  // Failures name `file` from now on.
  void set_subject(const std::string& file);
  // Texts that name `from` (a temporary file) name `to` instead.
  void show_name_as(const std::string& from, const std::string& to);
  // The ms of the first kept report whose text is `text`; -1 when none came.
  double moment_of(const char* text) const;
  double ms_now() const;
  const std::vector<treport_box>& reports() const { return reports_; }
  tverbosity verbosity() const { return verbosity_; }

 private:
  std::string shown(std::string text) const;

  tverbosity verbosity_;
  tmessage_answerer* previous_;
  std::string subject_;
  std::vector<std::pair<std::string, std::string>> renames_;
  std::vector<treport_box> reports_;
  double start_ = 0.0;
};

// The answerer of this process (null before one is made).
tcli_messages* cli_messages();

// "kor: FILE: what" (or "kor: what" without a file) on the error road.
void say_error(const std::string& file, const std::string& what);
// "kor: FILE: cannot VERB: <the OS reason of error_number>".
void say_os_error(const std::string& file, const char* verb, int error_number);
// Summary text on the report road, unless --quiet.
void say_summary(const std::string& text);

// Standard output carries a picture from now on: reports go to standard error.
void reports_to_stderr();
// A batch worker keeps what it would print, for the parent to print.
void collect_output(std::string* reports, std::string* errors);

// Several lines as one: "\r\n" and "\n" joined by a blank (or "; " after a
// line without closing punctuation), surrounding blanks trimmed.
std::string one_line(const std::string& text);
