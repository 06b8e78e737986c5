/*
 * Sorts what the core and the command line say into reports and errors, and sends each to a stream
 * or, in a batch worker, into a string. The message object installs itself as answerer for its
 * lifetime and hands the role back when destroyed. Its subject, renames, kept reports and clock
 * belong to one operation and are reset together by start(). Stream choice and collecting strings
 * are process-wide, so they also apply without a message object.
 */
#include "app/cli_messages.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

tcli_messages* the_cli_messages = nullptr;
bool reports_on_stderr = false;
std::string* collected_reports = nullptr;
std::string* collected_errors = nullptr;

double clock_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Each piece of text leaves in one write, so lines of parallel workers and
// of the progress line never tear.
void emit(FILE* stream, std::string* collected, const std::string& text) {
  // Collected text bypasses the stream entirely; the strings belong to the caller and must outlive
  // the collecting.
  if (collected != nullptr) {
    *collected += text;
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void emit_report(const std::string& text) {
  emit(reports_on_stderr ? stderr : stdout, collected_reports, text);
}

std::string without_carriage_returns(const char* text) {
  std::string plain;
  for (const char* c = text; *c != '\0'; ++c)
    if (*c != '\r') plain += *c;
  return plain;
}

// The icon is a field of several bits, so it is masked out and compared whole instead of testing
// single bits.
bool is_failure(unsigned style) {
  const unsigned icon = style & MB_ICONMASK;
  return icon == MB_ICONHAND || icon == MB_ICONEXCLAMATION;
}

}  // namespace

// Blank lines vanish and the joint depends on the last character so far: "Bad file.\r\n  Size
// 0\nStop" becomes "Bad file. Size 0; Stop".
std::string one_line(const std::string& text) {
  std::string joined;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    std::size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
    line.erase(0, lead);
    if (!line.empty()) {
      if (!joined.empty()) joined += std::strchr(".!?:;,", joined.back()) ? " " : "; ";
      joined += line;
    }
    begin = end + 1;
  }
  return joined;
}

tcli_messages::tcli_messages(tverbosity verbosity)
    : verbosity_(verbosity), previous_(set_message_answerer(this)), start_(clock_ms()) {
  the_cli_messages = this;
}

tcli_messages::~tcli_messages() {
  set_message_answerer(previous_);
  if (the_cli_messages == this) the_cli_messages = nullptr;
}

int tcli_messages::answer(HWND, const char* text, const char* caption, unsigned style) {
  // Names are replaced before the text is sorted or stored, so errors and kept reports alike show
  // the user's file name.
  const std::string plain = shown(without_carriage_returns(text));
  if (is_failure(style)) {
    say_error(subject_, one_line(plain));
  } else {
    reports_.push_back({caption, plain, ms_now()});
    if (verbosity_ == tverbosity::verbose) {
      std::string block = "[" + std::string(caption) + "]\n" + plain;
      while (!block.empty() && block.back() == '\n') block.pop_back();
      emit_report(block + "\n\n");
    }
  }
  const unsigned buttons = style & MB_TYPEMASK;
  // Questions are answered Yes so that a run goes on without anyone at the keyboard.
  return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}

void tcli_messages::start(const std::string& file) {
  subject_ = file;
  // Renames go too, so an output must be opened after start() for its temporary name to be hidden.
  renames_.clear();
  reports_.clear();
  start_ = clock_ms();
}

void tcli_messages::set_subject(const std::string& file) { subject_ = file; }

void tcli_messages::show_name_as(const std::string& from, const std::string& to) {
  renames_.emplace_back(from, to);
}

double tcli_messages::moment_of(const char* text) const {
  // The match is exact, against the text as kept: carriage returns removed and names already
  // replaced.
  for (const auto& box : reports_)
    if (box.text == text) return box.ms;
  return -1.0;
}

double tcli_messages::ms_now() const { return clock_ms() - start_; }

std::string tcli_messages::shown(std::string text) const {
  for (const auto& rename : renames_) {
    // An empty name would match at every position, and the search would not end properly.
    if (rename.first.empty()) continue;
    for (auto at = text.find(rename.first); at != std::string::npos;
         at = text.find(rename.first, at + rename.second.size()))
      text.replace(at, rename.first.size(), rename.second);
  }
  return text;
}

tcli_messages* cli_messages() { return the_cli_messages; }

void say_error(const std::string& file, const std::string& what) {
  std::string line = "kor: ";
  if (!file.empty()) line += file + ": ";
  line += what.empty() ? std::string("failed") : what;
  emit(stderr, collected_errors, line + "\n");
}

void say_os_error(const std::string& file, const char* verb, int error_number) {
  say_error(file, std::string("cannot ") + verb + ": " + std::strerror(error_number));
}

void say_summary(const std::string& text) {
  const tcli_messages* messages = cli_messages();
  // Quiet silences summaries only; errors do not pass through here.
  if (messages != nullptr && messages->verbosity() == tverbosity::quiet) return;
  emit_report(text);
}

void reports_to_stderr() { reports_on_stderr = true; }

void collect_output(std::string* reports, std::string* errors) {
  collected_reports = reports;
  collected_errors = errors;
}
