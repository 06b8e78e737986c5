// The one QApplication of the process and what the layer installs with it:
// the built-in window classes, focus tracking, and the Qt message box as the
// answerer of message boxes when nobody else answers them.

#include <QApplication>

#include "platform/console_answerer.h"
#include "platform/headless.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

namespace {

// The offscreen platform warns about every window feature it lacks (raising,
// size hints); those warnings say nothing about the program.
QtMessageHandler qt_default_handler = nullptr;

void quiet_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith("This plugin does not support")) return;
  if (qt_default_handler != nullptr) qt_default_handler(type, context, message);
}

}  // namespace

void platform_ensure_application() {
  static bool installed = false;
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "kor-system";
    static char* argv[] = {name, nullptr};
    // The application lives until the process ends and is never destroyed:
    // Qt tears its own global state down at exit before any static of ours,
    // and an application destroyed after that crashes.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    QApplication::setQuitOnLastWindowClosed(false);
  }
  if (installed) return;
  installed = true;
  qt_default_handler = qInstallMessageHandler(quiet_handler);
  register_built_in_classes();
  install_focus_tracking();
  if (dynamic_cast<tconsole_answerer*>(current_message_answerer()) != nullptr)
    set_message_answerer(qt_message_answerer());
}
