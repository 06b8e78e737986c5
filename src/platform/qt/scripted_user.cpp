// The scripted user of headless runs, and the reporting of modal UI that no
// script covers.

#include <cstdio>

#include "platform/headless.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

namespace {

// The innermost user alive, or null. Each user remembers the one it displaced, so nested users
// form a chain.
tscripted_user* installed_user = nullptr;

// Returns the script itself so that calls can be chained, as in expect_dialog("x").set_text(5,
// "a").press(IDOK). The steps are kept in call order.
tdialog_script& add_step(tdialog_script& script, tdialog_script::tstep step) {
  script.steps.push_back(std::move(step));
  return script;
}

using tkind = tdialog_script::tstep::tkind;

}  // namespace

// --- tdialog_script ----------------------------------------------------------------------

tdialog_script& tdialog_script::set_text(int id, std::string text) {
  return add_step(*this, {tkind::set_text, id, 0, std::move(text), {}});
}
tdialog_script& tdialog_script::check(int id) { return add_step(*this, {tkind::check, id, 0, {}, {}}); }
tdialog_script& tdialog_script::uncheck(int id) {
  return add_step(*this, {tkind::uncheck, id, 0, {}, {}});
}
tdialog_script& tdialog_script::select(int id, int index) {
  return add_step(*this, {tkind::select, id, index, {}, {}});
}
tdialog_script& tdialog_script::double_click(int id, int index) {
  return add_step(*this, {tkind::double_click, id, index, {}, {}});
}
tdialog_script& tdialog_script::press(int id) { return add_step(*this, {tkind::press, id, 0, {}, {}}); }
tdialog_script& tdialog_script::press_enter() { return add_step(*this, {tkind::enter, 0, 0, {}, {}}); }
tdialog_script& tdialog_script::press_escape() { return add_step(*this, {tkind::escape, 0, 0, {}, {}}); }
tdialog_script& tdialog_script::close_box() { return add_step(*this, {tkind::close_box, 0, 0, {}, {}}); }
tdialog_script& tdialog_script::inspect(std::function<void(HWND)> look) {
  return add_step(*this, {tkind::inspect, 0, 0, {}, std::move(look)});
}

// --- tscripted_user ------------------------------------------------------------------------

// Logs each message box, then lets the ttest_answerer answer it.
class tscripted_user::tlogging_answerer : public tmessage_answerer {
 public:
  explicit tlogging_answerer(tscripted_user& user) : user_(user) {}
  // The note is made before the answer is looked up, so the log also shows boxes that no script
  // covers.
  int answer(HWND owner, const char* text, const char* caption, unsigned style) override {
    user_.note(std::string("message box [") + caption + "] " + text);
    return user_.boxes_.answer(owner, text, caption, style);
  }

 private:
  tscripted_user& user_;
};

// Installs this user in two places, as the message answerer and as the current user, and saves
// what was there before for the destructor. The logger merely stores the reference here, so
// handing it *this during construction does no harm.
tscripted_user::tscripted_user() : box_logger_(std::make_unique<tlogging_answerer>(*this)) {
  boxes_.on_unexpected = [this](const std::string& what) { unexpected(what); };
  platform_ensure_application();
  previous_answerer_ = set_message_answerer(box_logger_.get());
  previous_user_ = installed_user;
  installed_user = this;
}

// Puts back what the constructor found. Nested users must therefore end in the reverse order of
// their creation, or an ended one would be installed again.
tscripted_user::~tscripted_user() {
  set_message_answerer(previous_answerer_);
  installed_user = previous_user_;
}

// Scripts are held by pointer, so the returned reference stays good while further dialogs are
// added and the vector grows.
tdialog_script& tscripted_user::expect_dialog(std::string template_name) {
  dialogs_.push_back(std::make_unique<tdialog_script>());
  dialogs_.back()->template_name = std::move(template_name);
  return *dialogs_.back();
}

// The first flag of a file answer means cancel, the second is the replace answer. Only
// expect_save_file lets the caller choose the second; the others pass true.
void tscripted_user::expect_open_file(std::string path) { files_.push_back({false, true, {std::move(path)}}); }

void tscripted_user::expect_open_files(std::vector<std::string> paths) {
  files_.push_back({false, true, std::move(paths)});
}

void tscripted_user::expect_save_file(std::string path, bool replace) {
  files_.push_back({false, replace, {std::move(path)}});
}

void tscripted_user::expect_file_cancel() { files_.push_back({true, true, {}}); }

void tscripted_user::expect_color(COLORREF color) { colors_.push_back({false, color}); }

void tscripted_user::expect_color_cancel() { colors_.push_back({true, 0}); }

// Counts what is scripted but not yet used up. With three dialogs scripted and one shown, the
// dialogs add 3 - 1 = 2.
std::size_t tscripted_user::pending() const {
  return (dialogs_.size() - next_dialog_) + (files_.size() - next_file_) +
         (colors_.size() - next_color_) + boxes_.pending();
}

// The log gets the entry in either case; the handler, when set, takes the place of the line on
// stderr.
void tscripted_user::unexpected(const std::string& what) {
  note("UNSCRIPTED " + what);
  if (on_unexpected)
    on_unexpected(what);
  else
    std::fprintf(stderr, "%s\n", what.c_str());
}

// Dialogs must open in the scripted order, since only the next script is compared. On a mismatch
// it is not used up: with A and B scripted, opening B first returns null, reports that A was
// expected, and leaves A next in line.
const tdialog_script* tscripted_user::next_dialog(const std::string& template_name,
                                                  const std::string& caption) {
  note("dialog " + template_name);
  if (next_dialog_ < dialogs_.size() && dialogs_[next_dialog_]->template_name == template_name)
    return dialogs_[next_dialog_++].get();
  std::string what = "unscripted dialog " + template_name + " [" + caption + "]";
  if (next_dialog_ < dialogs_.size()) what += "  (expected dialog " + dialogs_[next_dialog_]->template_name + ")";
  unexpected(what);
  return nullptr;
}

// Open and save dialogs share one queue, and the kind affects just the wording of the note. When
// nothing is left, answer stays untouched and the result is false.
bool tscripted_user::next_file(const tfile_dialog_record& record, tfile_answer& answer) {
  std::string what = std::string(record.save ? "save" : "open") + " file dialog [" + record.title + "]";
  note(what);
  if (next_file_ >= files_.size()) {
    unexpected("unscripted " + what);
    return false;
  }
  answer = files_[next_file_++];
  return true;
}

// Works like next_file: answers are used in order, and false leaves the caller's answer as it was.
bool tscripted_user::next_color(tcolor_answer& answer) {
  note("color dialog");
  if (next_color_ >= colors_.size()) {
    unexpected("unscripted color dialog");
    return false;
  }
  answer = colors_[next_color_++];
  return true;
}

tscripted_user* current_scripted_user() { return installed_user; }

// Reports raised outside a scripted user's own methods come here. Without an installed user they
// still reach stderr.
void report_unscripted(const std::string& what) {
  if (installed_user != nullptr)
    installed_user->unexpected(what);
  else
    std::fprintf(stderr, "%s\n", what.c_str());
}
