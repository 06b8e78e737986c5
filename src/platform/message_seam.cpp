/*
 * Routes message boxes and focus calls to replaceable handlers. Until others are plugged in, boxes
 * go to the console answerer and focus calls give null.
 */
#include "platform/message_seam.h"

#include "platform/console_answerer.h"

namespace {
tconsole_answerer console;
tmessage_answerer* installed = &console;
tfocus_hooks focus_hooks;
}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, unsigned style) {
  return installed->answer(owner, text ? text : "", caption ? caption : "", style);
}

HWND GetFocus() { return focus_hooks.get_focus ? focus_hooks.get_focus() : nullptr; }

HWND SetFocus(HWND window) {
  return focus_hooks.set_focus ? focus_hooks.set_focus(window) : nullptr;
}

tmessage_answerer* set_message_answerer(tmessage_answerer* answerer) {
  tmessage_answerer* previous = installed;
  // Null falls back to the console object, so `installed` is never null and MessageBox calls it
  // unchecked.
  installed = answerer ? answerer : &console;
  return previous;
}

tmessage_answerer* current_message_answerer() { return installed; }

void set_focus_hooks(const tfocus_hooks& hooks) { focus_hooks = hooks; }
