// Message boxes on QMessageBox: buttons and icon from the style, modal over
// the owner's window, run in the layer's own modal loop so other windows keep
// receiving their messages (painting) while the box is open.

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

#include "platform/headless.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

namespace {

// The probe is a static inside the function, so the setter and the answerer share one object. An
// empty function means that no probe is installed.
std::function<int(const tmessage_box_look&)>& probe() {
  static std::function<int(const tmessage_box_look&)> p;
  return p;
}

struct tbutton {
  QMessageBox::StandardButton qt;
  int id;
};

// The order matters, because answer() makes the first entry the default button. A type without a
// case here, MB_OK included, gets a lone OK button.
std::vector<tbutton> buttons_for(unsigned style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    default:
      return {{QMessageBox::Ok, IDOK}};
  }
}

QMessageBox::Icon icon_for(unsigned style, std::string* name) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
      *name = "stop";
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      *name = "question";
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      *name = "exclamation";
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      *name = "information";
      return QMessageBox::Information;
    default:
      name->clear();
      return QMessageBox::NoIcon;
  }
}

class tqt_answerer : public tmessage_answerer {
 public:
  int answer(HWND owner, const char* text, const char* caption, unsigned style) override {
    platform_ensure_application();
    // Nobody could press a button in a headless run, and the wait loop below would not end, so the
    // box is reported and answered IDCANCEL without being built.
    if (!probe() && is_headless()) {
      report_unscripted(std::string("unscripted message box [") + caption + "] " + text);
      return IDCANCEL;
    }
    tmessage_box_look look;
    QMessageBox::Icon icon = icon_for(style, &look.icon);
    QWidget* parent = top_level_widget(owner);
    look.owner = window_of_widget(parent);
    // Owned by the owner's window, so Qt may delete it with that window
    // while it is open; the guarded pointer notices.
    QPointer<QMessageBox> box = new QMessageBox(icon, QString::fromUtf8(caption),
                                                QString::fromUtf8(text), QMessageBox::NoButton, parent);
    // What the box shows, read back from it.
    look.caption = box->windowTitle().toUtf8().toStdString();
    look.text = box->text().toUtf8().toStdString();
    std::vector<tbutton> buttons = buttons_for(style);
    for (const tbutton& b : buttons) {
      box->addButton(b.qt);
      look.buttons.push_back(b.id);
    }
    box->setDefaultButton(buttons.front().qt);
    box->setWindowModality(Qt::ApplicationModal);
    // Zero stands for "no answer yet": the probe code, the wait loop and the fallback at the end
    // test for it, so no button may have the id 0.
    int answer = 0;
    QMessageBox* raw = box.data();
    // The lambda refers to locals of this call. That holds because the box, and the connection
    // with it, is gone before the call returns.
    QObject::connect(raw, &QMessageBox::buttonClicked, raw, [&answer, &buttons, raw](QAbstractButton* clicked) {
      for (const tbutton& b : buttons)
        if (raw->button(b.qt) == clicked) answer = b.id;
    });
    box->show();
    if (probe()) {
      // click() emits buttonClicked at once, so answer is set before the next test. A probe that
      // returns an id the box lacks sets nothing, and done(0) then closes the box.
      int press = probe()(look);
      for (const tbutton& b : buttons)
        if (b.id == press && box) box->button(b.qt)->click();
      if (answer == 0 && box) box->done(0);
    }
    while (box && box->isVisible() && answer == 0) pump_once(true);
    // If Qt has deleted the box with its owner, the guarded pointer is null and this does nothing.
    delete box.data();
    // A box that went away without a button press still needs a result: IDOK for plain MB_OK,
    // IDCANCEL for the other types.
    if (answer == 0) answer = (style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    return answer;
  }
};

}  // namespace

tmessage_answerer* qt_message_answerer() {
  static tqt_answerer answerer;
  return &answerer;
}

// Passing an empty function removes the probe again.
void set_qt_message_box_probe(std::function<int(const tmessage_box_look&)> press) {
  probe() = std::move(press);
}
