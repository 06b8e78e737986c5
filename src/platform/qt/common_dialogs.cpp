// The common dialogs on Qt's own (non-native) QFileDialog and QColorDialog,
// or answered by the scripted user.

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <cstring>

#include "platform/headless.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"
#include "platform/win_common_dialogs.h"

namespace {

// Cleared at the start of each file dialog and set only when the answer does not fit the caller's
// buffer, so a plain cancel leaves 0. ChooseColor does not touch it.
DWORD last_error = 0;

// An empty function means that no probe is set. A set probe takes precedence over the scripted
// user and the headless check in run_file_dialog.
std::function<std::string(const tfile_dialog_record&)>& file_probe() {
  static std::function<std::string(const tfile_dialog_record&)> probe;
  return probe;
}

// "description\0pattern\0...\0\0" into (description, pattern) pairs.
std::vector<std::pair<std::string, std::string>> parse_filter(const char* filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (filter == nullptr) return pairs;
  const char* p = filter;
  // Each step skips a string and its terminator, so `p` lands on the second null of the closing
  // pair and the loop ends. "Text\0*.txt\0\0" gives the one pair (Text, *.txt).
  while (*p != '\0') {
    std::string description = p;
    p += description.size() + 1;
    // A description with no pattern after it ends the list and is dropped.
    if (*p == '\0') break;
    std::string pattern = p;
    p += pattern.size() + 1;
    pairs.emplace_back(description, pattern);
  }
  return pairs;
}

// The dot must come after the last slash: "/a.b/plan" has no extension, while "/a/plan.txt" has
// one.
bool has_extension(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// A default extension with wildcards, such as "*", would put them into the file name, so it counts
// as none.
bool usable_extension(const char* extension) {
  return extension != nullptr && extension[0] != '\0' && std::strpbrk(extension, "*?") == nullptr;
}

// With "txt", "plan" becomes "plan.txt" while "plan.old" stays as it is.
std::string with_default_extension(const std::string& path, const char* extension) {
  if (!usable_extension(extension) || has_extension(path)) return path;
  return path + "." + extension;
}

QStringList qt_filters(const std::vector<std::pair<std::string, std::string>>& pairs) {
  QStringList filters;
  for (const auto& [description, pattern] : pairs) {
    // Qt separates the patterns of a filter with spaces, Win32 with semicolons: (Text,
    // *.txt;*.asc) becomes "Text (*.txt *.asc)". A description equal to its patterns is not
    // repeated in brackets.
    QString patterns = QString::fromUtf8(pattern.c_str()).replace(';', ' ');
    QString text = QString::fromUtf8(description.c_str());
    filters << (text == patterns ? patterns : text + " (" + patterns + ")");
  }
  return filters;
}

// Writes the answer into lpstrFile as Win32 does; false when it does not fit.
bool write_answer(OPENFILENAME* ofn, const std::vector<std::string>& paths) {
  // `paths` must not be empty, since both branches read its front; run_file_dialog returns earlier
  // on an empty answer.
  std::string out;
  WORD offset = 0;
  WORD extension = 0;
  if (paths.size() == 1) {
    out = paths.front();
    std::size_t slash = out.find_last_of('/');
    // Both offsets count from the start of the buffer: for "/tmp/a.txt" the name begins at 5 and
    // the extension at 7. An extension offset of 0 means there is none.
    offset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
    std::size_t dot = out.find_last_of('.');
    extension = static_cast<WORD>(has_extension(out) ? dot + 1 : 0);
    out.push_back('\0');
  } else {
    // Several files are written as the folder, then the bare names, each with its terminator, and
    // one more null at the end. "/d/a" and "/d/b" give "/d\0a\0b\0\0", 8 bytes with the first name
    // at offset 3. The folder comes from the first path, so the files are expected to share it.
    std::string folder = QFileInfo(QString::fromUtf8(paths.front().c_str())).absolutePath().toUtf8().toStdString();
    out = folder;
    out.push_back('\0');
    offset = static_cast<WORD>(out.size());
    for (const std::string& path : paths) {
      out += QFileInfo(QString::fromUtf8(path.c_str())).fileName().toUtf8().toStdString();
      out.push_back('\0');
    }
    out.push_back('\0');
  }
  // The terminators are already part of `out`, so this compares the full space needed. On failure
  // the caller's buffer and offsets stay unchanged.
  if (out.size() > ofn->nMaxFile) {
    last_error = FNERR_BUFFERTOOSMALL;
    return false;
  }
  std::memcpy(ofn->lpstrFile, out.data(), out.size());
  ofn->nFileOffset = offset;
  ofn->nFileExtension = extension;
  return true;
}

// Opens the dialog without blocking and pumps events until it finishes or disappears. An empty
// result stands for a cancel or for a dialog that went away with its owner.
std::vector<std::string> ask_person(const OPENFILENAME* ofn, bool save,
                                    const std::vector<std::pair<std::string, std::string>>& pairs,
                                    const std::string& initial, const tfile_dialog_record& record) {
  // Owned by the owner's window, which may go (and take the dialog with it)
  // while the dialog is open; the guarded pointer notices.
  QPointer<QFileDialog> dialog = new QFileDialog(top_level_widget(ofn->hwndOwner));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setWindowTitle(ofn->lpstrTitle != nullptr ? QString::fromUtf8(ofn->lpstrTitle)
                                                    : QString(save ? "Save As" : "Open"));
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  bool multi = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;
  if (save)
    dialog->setFileMode(QFileDialog::AnyFile);
  else if (multi)
    dialog->setFileMode(QFileDialog::ExistingFiles);
  else
    dialog->setFileMode((ofn->Flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) == 0) dialog->setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters = qt_filters(pairs);
  if (!filters.isEmpty()) {
    dialog->setNameFilters(filters);
    // nFilterIndex counts from 1: with three filters, 2 selects filters[1]. Zero or a number past
    // the end selects the first filter.
    int index = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= static_cast<DWORD>(filters.size())
                    ? static_cast<int>(ofn->nFilterIndex) - 1
                    : 0;
    dialog->selectNameFilter(filters[index]);
  }
  if (ofn->lpstrInitialDir != nullptr) dialog->setDirectory(QString::fromUtf8(ofn->lpstrInitialDir));
  // The caller's buffer may hold a pattern such as "*.txt" instead of a name; that is no file to
  // preselect.
  if (!initial.empty() && initial.find_first_of("*?") == std::string::npos)
    dialog->selectFile(QString::fromUtf8(initial.c_str()));
  if (usable_extension(ofn->lpstrDefExt)) dialog->setDefaultSuffix(QString::fromUtf8(ofn->lpstrDefExt));
  dialog->setWindowModality(Qt::ApplicationModal);
  bool done = false;
  bool accepted = false;
  // The handler writes to locals of this call. The dialog is also the context of the connection
  // and is gone before the call returns, so the handler cannot run later.
  QObject::connect(dialog.data(), &QDialog::finished, dialog.data(), [&](int result) {
    done = true;
    accepted = result == QDialog::Accepted;
  });
  dialog->open();
  // The probe runs while the dialog is open and supplies the text a person would type. Accepting
  // or rejecting goes through the dialog itself, so the finished handler above still sets the
  // result.
  if (file_probe()) {
    std::string typed = file_probe()(record);
    if (typed.empty()) {
      dialog->reject();
    } else {
      dialog->selectFile(QString::fromUtf8(typed.c_str()));
      static_cast<QDialog*>(dialog.data())->accept();  // public as QDialog, the override runs
    }
  }
  while (!done && dialog) pump_once(true);
  std::vector<std::string> paths;
  // The files must be read before the dialog is deleted. If it has already gone, the guarded
  // pointer is null and the delete below does nothing.
  if (accepted && dialog)
    for (const QString& file : dialog->selectedFiles()) paths.push_back(file.toUtf8().toStdString());
  delete dialog.data();
  return paths;
}

// Both file dialogs come through here. FALSE can mean a cancel, unusable arguments or a buffer
// that is too small; only the last leaves a nonzero last_error.
BOOL run_file_dialog(OPENFILENAME* ofn, bool save) {
  last_error = 0;
  if (ofn == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return FALSE;
  platform_ensure_application();
  auto pairs = parse_filter(ofn->lpstrFilter);
  tfile_dialog_record record;
  record.save = save;
  record.title = ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : "";
  for (const auto& [description, pattern] : pairs) record.filters.push_back(description + "|" + pattern);
  // The length is bounded by nMaxFile, so a buffer without a terminator is not read past its end.
  record.initial_name = std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  record.default_extension = ofn->lpstrDefExt != nullptr ? ofn->lpstrDefExt : "";
  record.flags = ofn->Flags;

  std::vector<std::string> paths;
  // The order matters: a probe drives the real dialog even when a scripted user is present, and a
  // person is asked only when there is neither and the program is not headless.
  if (file_probe()) {
    paths = ask_person(ofn, save, pairs, record.initial_name, record);
  } else if (tscripted_user* user = current_scripted_user()) {
    tscripted_user::tfile_answer answer;
    if (user->next_file(record, answer) && !answer.cancel) {
      // No Qt dialog runs on this path, so the default extension and the overwrite question, which
      // ask_person leaves to QFileDialog, are handled here.
      for (const std::string& path : answer.paths) paths.push_back(with_default_extension(path, ofn->lpstrDefExt));
      if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) != 0 && !paths.empty() &&
          QFileInfo::exists(QString::fromUtf8(paths.front().c_str()))) {
        record.overwrite_asked = true;
        // Refusing to replace the file empties the answer, which then counts as a cancel.
        if (!answer.replace) paths.clear();
      }
    }
    // Recorded on a cancel as well, with an empty answer.
    record.answer = paths;
    user->record_file(record);
  } else if (is_headless()) {
    report_unscripted(std::string("unscripted ") + (save ? "save" : "open") + " file dialog [" +
                      record.title + "]");
  } else {
    paths = ask_person(ofn, save, pairs, record.initial_name, record);
  }
  if (paths.empty()) return FALSE;
  return write_answer(ofn, paths) ? TRUE : FALSE;
}

QColor qt_color(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF win_color(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

}  // namespace

void set_qt_file_dialog_probe(std::function<std::string(const tfile_dialog_record&)> type) {
  file_probe() = std::move(type);
}

BOOL GetOpenFileName(OPENFILENAME* ofn) { return run_file_dialog(ofn, false); }

BOOL GetSaveFileName(OPENFILENAME* ofn) { return run_file_dialog(ofn, true); }

DWORD CommDlgExtendedError() { return last_error; }

BOOL ChooseColor(CHOOSECOLOR* cc) {
  if (cc == nullptr) return FALSE;
  platform_ensure_application();
  tcolor_dialog_record record;
  // Without CC_RGBINIT the caller's rgbResult is ignored and the choice starts from black.
  record.initial = (cc->Flags & CC_RGBINIT) != 0 ? cc->rgbResult : RGB(0, 0, 0);
  record.flags = cc->Flags;
  // The caller's array must hold 16 colors; the loops below read and write the same number.
  if (cc->lpCustColors != nullptr) record.custom_colors.assign(cc->lpCustColors, cc->lpCustColors + 16);

  bool chosen = false;
  COLORREF color = record.initial;
  if (tscripted_user* user = current_scripted_user()) {
    tscripted_user::tcolor_answer answer;
    if (user->next_color(answer) && !answer.cancel) {
      chosen = true;
      color = answer.color;
    }
    record.chosen = chosen;
    record.answer = color;
    user->record_color(record);
  } else if (is_headless()) {
    report_unscripted("unscripted color dialog");
  } else {
    QPointer<QColorDialog> dialog = new QColorDialog(qt_color(record.initial), top_level_widget(cc->hwndOwner));
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    // Qt keeps custom colors for all its color dialogs together, so the caller's set is loaded
    // before the dialog opens.
    if (cc->lpCustColors != nullptr)
      for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, qt_color(cc->lpCustColors[i]));
    dialog->setWindowModality(Qt::ApplicationModal);
    bool done = false;
    QObject::connect(dialog.data(), &QDialog::finished, dialog.data(), [&](int result) {
      done = true;
      chosen = result == QDialog::Accepted;
    });
    dialog->open();
    while (!done && dialog) pump_once(true);
    if (chosen && dialog) color = win_color(dialog->selectedColor());
    // If the dialog vanished before its color could be read, the choice does not count.
    chosen = chosen && dialog;
    // Copied back after a cancel too, so edits to the custom colors survive even when no color is
    // chosen.
    if (cc->lpCustColors != nullptr)
      for (int i = 0; i < 16; ++i) cc->lpCustColors[i] = win_color(QColorDialog::customColor(i));
    delete dialog.data();
  }
  // On a cancel rgbResult keeps the caller's value.
  if (!chosen) return FALSE;
  cc->rgbResult = color;
  return TRUE;
}
