// Modal dialogs from templates: building the dialog in dialog units, the
// dialog's default procedure, the modal loop (a person, or the scripted user
// of the tests), and the dialog-item helpers.

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <cstring>
#include <vector>

#include "platform/headless.h"
#include "platform/qt/dialog_keyboard.h"
#include "platform/qt/surface_widgets.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"
#include "platform/win_resources.h"

namespace {

// Dialog base units: the average character width and the height of the
// dialog's font; one horizontal unit is a quarter of the first, one vertical
// unit an eighth of the second.
struct tbase_units {
  int x;
  int y;
};

// An empty font name or a size of zero or less keeps that part of the application's font.
QFont dialog_font(const tdialog_template& dialog) {
  QFont font = QApplication::font();
  if (!dialog.font_name.empty()) font.setFamily(QString::fromStdString(dialog.font_name));
  if (dialog.font_points > 0) font.setPointSize(dialog.font_points);
  return font;
}

tbase_units base_units(const QFont& font) {
  QFontMetrics metrics(font);
  int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The 52 letters are averaged with rounding: a width of 364 gives 364 / 26 = 14, then (14 + 1) /
  // 2 = 7. The lower bound of 1 keeps a degenerate font from shrinking every size to zero.
  return {std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

// Multiplying before dividing keeps the precision, and the fraction is cut off: 50 units at a base
// of 7 give 350 / 4 = 87 pixels.
int to_pixels_x(int units, const tbase_units& base) { return units * base.x / 4; }
int to_pixels_y(int units, const tbase_units& base) { return units * base.y / 8; }

// Sends each list box the top row it has been holding back; a negative pending_top means there is
// none. DialogBoxParam calls this once the dialog is shown.
void apply_pending_tops(HWND dialog) {
  twindow_handle* record = live_record(dialog);
  if (record == nullptr) return;
  for (HWND child : record->children) {
    twindow_handle* c = live_record(child);
    if (c == nullptr || !c->control || c->control->kind != tcontrol_kind::list_box) continue;
    if (c->control->pending_top >= 0) {
      int top = c->control->pending_top;
      // Cleared before the message goes out, so that a value stored again while it is handled
      // would not be wiped.
      c->control->pending_top = -1;
      SendMessage(child, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    }
  }
}

// Goes by the kind of control in the order of the children, skipping texts, rectangles and group
// boxes. DialogBoxParam passes the result to WM_INITDIALOG and may give it the focus.
HWND first_tab_stop(HWND dialog) {
  twindow_handle* record = live_record(dialog);
  if (record == nullptr) return nullptr;
  for (HWND child : record->children) {
    twindow_handle* c = live_record(child);
    if (c == nullptr || !c->control) continue;
    tcontrol_kind kind = c->control->kind;
    if (kind == tcontrol_kind::static_text || kind == tcontrol_kind::static_rect ||
        kind == tcontrol_kind::group_box)
      continue;
    return child;
  }
  return nullptr;
}

// One scripted step, run inside the dialog's modal loop.
void run_step(HWND dialog, const tdialog_script::tstep& step, const std::string& name) {
  using tkind = tdialog_script::tstep::tkind;
  // May be null. Most steps then report the missing control and send nothing, so the script goes
  // on with its next step.
  HWND control = GetDlgItem(dialog, step.id);
  auto missing = [&](const char* what) {
    report_unscripted("dialog " + name + ": no " + what + " control " + std::to_string(step.id));
  };
  switch (step.kind) {
    case tkind::set_text:
      if (control == nullptr) return missing("text");
      SetWindowText(control, step.text.c_str());
      // The step sends the notification itself, so the dialog procedure hears of the new text as
      // it would while a person types.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(step.id), EN_CHANGE),
                  reinterpret_cast<LPARAM>(control));
      return;
    case tkind::check:
    case tkind::uncheck: {
      if (control == nullptr || !control->control) return missing("button");
      bool on = step.kind == tkind::check;
      if (control->control->kind == tcontrol_kind::radio_button && on) {
        // A click on a radio button of a group clears the others.
        for (HWND sibling : dialog->children) {
          twindow_handle* s = live_record(sibling);
          if (s != nullptr && s->control && s->control->kind == tcontrol_kind::radio_button &&
              s->control->group == control->control->group && sibling != control)
            SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
      }
      // The state changes before the click is sent, so a procedure that reads the button while
      // handling BN_CLICKED sees the new state.
      SendMessage(control, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
      send_dialog_command(dialog, step.id, BN_CLICKED);
      return;
    }
    case tkind::select:
    case tkind::double_click: {
      if (control == nullptr || !control->control ||
          control->control->kind != tcontrol_kind::list_box)
        return missing("list");
      SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(step.index), 0);
      // A list box without notification still gets its selection, but the dialog hears nothing,
      // not even of a double click.
      if (!control->control->notify) return;
      // A double click first selects, so the procedure receives LBN_SELCHANGE before LBN_DBLCLK.
      send_dialog_command(dialog, step.id, LBN_SELCHANGE);
      if (step.kind == tkind::double_click) send_dialog_command(dialog, step.id, LBN_DBLCLK);
      return;
    }
    case tkind::press:
      // IDCANCEL is let through without a button, since a dialog can be cancelled by Escape or its
      // close box too.
      if (control == nullptr && step.id != IDCANCEL) return missing("button");
      send_dialog_command(dialog, step.id, BN_CLICKED);
      return;
    case tkind::enter:
      send_dialog_command(dialog, default_button_id(dialog), BN_CLICKED);
      return;
    case tkind::escape:
      send_dialog_command(dialog, IDCANCEL, BN_CLICKED);
      return;
    case tkind::close_box:
      SendMessage(dialog, WM_CLOSE, 0, 0);
      return;
    case tkind::inspect:
      if (step.look) step.look(dialog);
      return;
  }
}

// The modal dialogs running now, the innermost last.
std::vector<HWND>& running_dialogs() {
  static std::vector<HWND> dialogs;
  return dialogs;
}

// Keeps `dialog` on the running list while its modal loop runs.
class trunning_dialog {
 public:
  explicit trunning_dialog(HWND dialog) { running_dialogs().push_back(dialog); }
  // Removes the last entry, not a named one. This holds because nested modal loops end in reverse
  // order and the class cannot be copied, so each push has one pop.
  ~trunning_dialog() { running_dialogs().pop_back(); }
  trunning_dialog(const trunning_dialog&) = delete;
  trunning_dialog& operator=(const trunning_dialog&) = delete;
};

// A destroyed dialog counts as ended, so callers need not tell the two cases apart.
bool dialog_ended(HWND dialog) {
  twindow_handle* record = live_record(dialog);
  return record == nullptr || !record->dialog || record->dialog->ended;
}

}  // namespace

// Returns true when the key has been used up and must not go to its window. Only the innermost
// running dialog is considered.
bool dialog_takes_queued_key(const MSG& msg) {
  if (running_dialogs().empty()) return false;
  HWND dialog = running_dialogs().back();
  if (!IsWindow(dialog) || dialog_ended(dialog)) return false;
  // A key aimed at the dialog or at something inside it takes its normal way.
  for (HWND w = msg.hwnd; w != nullptr; w = GetParent(w))
    if (w == dialog) return false;
  // Keys for windows outside the dialog do not reach them: Return and Escape act on the dialog,
  // and the others are dropped, as they would be while a modal dialog holds the keyboard.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN)
    send_dialog_command(dialog, default_button_id(dialog), BN_CLICKED);
  else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
    send_dialog_command(dialog, IDCANCEL, BN_CLICKED);
  return true;
}

// Falls back to IDOK, even when the dialog has no such button, so Return always yields a command.
int default_button_id(HWND dialog) {
  twindow_handle* record = live_record(dialog);
  if (record == nullptr) return IDOK;
  for (HWND child : record->children) {
    twindow_handle* c = live_record(child);
    if (c != nullptr && c->control && c->control->default_button) return c->id;
  }
  return IDOK;
}

void send_dialog_command(HWND dialog, int id, WORD notification) {
  HWND control = GetDlgItem(dialog, id);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), notification),
              reinterpret_cast<LPARAM>(control));
}

// Creates the dialog and its controls, lets the procedure initialize them, then runs the modal
// loop until EndDialog marks the dialog as ended or the window is gone. Returns the result given
// to EndDialog, or -1 when the template is not found or the window cannot be created.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc,
                       LPARAM init_param) {
  platform_ensure_application();
  register_built_in_classes();
  if (template_name == nullptr) return -1;
  const tdialog_template* found = find_dialog_template(template_name);
  if (found == nullptr) return -1;
  const tdialog_template dialog_template = *found;  // the registry may change meanwhile
  std::string name = template_name;

  QFont font = dialog_font(dialog_template);
  tbase_units base = base_units(font);
  // Template positions count from the top left corner of the owner's client area, or from the
  // screen origin when there is no live owner.
  QPoint origin(0, 0);
  if (twindow_handle* o = live_record(owner); o != nullptr && o->client)
    origin = o->client->mapToGlobal(QPoint(0, 0));

  tcreate_request request;
  request.class_name = "#32770";
  request.title = dialog_template.caption;
  request.style = dialog_template.style;
  request.kind = twindow_kind::dialog;
  request.owner = owner;
  request.instance = instance;
  request.x = origin.x() + to_pixels_x(dialog_template.x, base);
  request.y = origin.y() + to_pixels_y(dialog_template.y, base);
  request.width = to_pixels_x(dialog_template.cx, base);
  request.height = to_pixels_y(dialog_template.cy, base);
  HWND dialog = create_window(request);
  if (dialog == nullptr) return -1;
  dialog->client->setFont(font);
  dialog->client->setFixedSize(request.width, request.height);
  fit_surface(*dialog);
  dialog->dialog->template_name = name;

  for (const tdialog_control& item : dialog_template.controls) {
    tcreate_request control;
    control.class_name = item.class_name;
    control.title = item.text;
    control.style = item.style | WS_CHILD | WS_VISIBLE;
    control.kind = twindow_kind::control;
    control.parent = dialog;
    // A child window has no menu, so this field carries the control's id, as in Win32. GetDlgItem
    // later finds the control by it.
    control.menu = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id));
    control.instance = instance;
    control.x = to_pixels_x(item.x, base);
    control.y = to_pixels_y(item.y, base);
    control.width = to_pixels_x(item.cx, base);
    control.height = to_pixels_y(item.cy, base);
    // A control of an unregistered class is left out while the rest of the dialog is still built;
    // GetDlgItem then gives null for its id.
    if (find_window_class(control.class_name) == nullptr) continue;
    create_window(control);
  }

  // Set only after the controls exist, so WM_INITDIALOG can reach them. Messages that arrive
  // during the building meet a null procedure and get the default handling of dialog_window_proc.
  dialog->dialog->proc = proc;
  // The platform window exists before WM_INITDIALOG, so that the window
  // rectangle the procedure reads there (to centre the dialog, say) already
  // counts the frame, as it will once the dialog is shown.
  dialog->outer->winId();
  HWND first = first_tab_stop(dialog);
  BOOL focus_default =
      static_cast<BOOL>(SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init_param));
  // A procedure that has set the focus itself returns FALSE, and its choice stands. The control is
  // checked again because the procedure may have destroyed it.
  if (focus_default && first != nullptr && IsWindow(first)) SetFocus(first);

  // Who answers: the scripted user, nobody (headless: cancelled at once), or
  // a person.
  tscripted_user* user = current_scripted_user();
  const tdialog_script* script = nullptr;
  bool interactive = false;
  // Read after WM_INITDIALOG, so a title set there is the one the scripted user and the reports
  // see.
  std::string caption = dialog->text;
  if (user != nullptr) {
    script = user->next_dialog(name, caption);
  } else if (is_headless()) {
    report_unscripted("unscripted dialog " + name + " [" + caption + "]");
  } else {
    interactive = true;
  }

  // The procedure may already have ended the dialog in WM_INITDIALOG; then it is never shown and
  // the loop below does not run.
  if (!dialog_ended(dialog) && IsWindow(dialog)) {
    dialog->visible = true;
    dialog->outer->setWindowModality(Qt::ApplicationModal);
    // The keyboard is the dialog's from here: keys typed before the window
    // system gives it the focus wait for it instead of being lost.
    tdialog_keyboard keyboard(is_headless() ? nullptr : dialog->outer.data());
    dialog->outer->show();
    if (!is_headless()) dialog->outer->raise();
    dialog->outer->activateWindow();
    keyboard.wait_for_focus(2000);
    QCoreApplication::processEvents();
    // Comes after the pending events of showing the dialog have run; the list boxes are on screen
    // by then.
    apply_pending_tops(dialog);
  }

  std::size_t next_step = 0;
  bool reported = script == nullptr;  // an unscripted dialog was reported already
  // From here until the function returns, dialog_takes_queued_key can find this dialog.
  const trunning_dialog running(dialog);
  while (IsWindow(dialog) && !dialog_ended(dialog)) {
    if (interactive) {
      pump_once(true);
      continue;
    }
    // Pending events are handled before each step, so a step meets the effects of the one before.
    // They may also end the dialog, hence the second check.
    pump_once(false);
    if (!IsWindow(dialog) || dialog_ended(dialog)) break;
    if (script != nullptr && next_step < script->steps.size()) {
      // The index moves on before the step runs, and each turn runs one step, so a step that ends
      // the dialog leaves the rest unused.
      run_step(dialog, script->steps[next_step++], name);
      continue;
    }
    // Reached when the script has run out, or on the first turn when nobody answers. The dialog
    // gets an ordinary cancel first.
    if (!reported) report_unscripted("dialog " + name + " still open after its script");
    reported = true;
    send_dialog_command(dialog, IDCANCEL, BN_CLICKED);
    pump_once(false);
    // A procedure may ignore the cancel; ending the dialog here with result 0 keeps the loop from
    // running forever.
    if (IsWindow(dialog) && !dialog_ended(dialog)) EndDialog(dialog, 0);
  }

  INT_PTR result = 0;
  // The result lives in the window's record, so it must be read before DestroyWindow. A dialog
  // that was destroyed instead of ended gives 0.
  if (twindow_handle* record = live_record(dialog); record != nullptr && record->dialog)
    result = record->dialog->result;
  DestroyWindow(dialog);
  if (owner != nullptr && IsWindow(owner)) {
    if (QWidget* top = top_level_widget(owner)) top->activateWindow();
  }
  return result;
}

INT_PTR DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, template_name, owner, proc, 0);
}

// Only marks the dialog as ended and hides it. DialogBoxParam destroys the window after its loop
// has stopped, so a procedure can still use the handle after this call. A second call replaces the
// result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  twindow_handle* record = live_record(dialog);
  if (record == nullptr || !record->dialog) return FALSE;
  record->dialog->ended = true;
  record->dialog->result = result;
  record->visible = false;
  if (record->outer) record->outer->hide();
  return TRUE;
}

// Offers each message to the dialog's own procedure first; what it does not handle gets the
// defaults below.
LRESULT dialog_window_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* record = live_record(dialog);
  if (record == nullptr) return 0;
  DLGPROC proc = record->dialog ? record->dialog->proc : nullptr;
  if (proc != nullptr) {
    BOOL handled = proc(dialog, msg, wparam, lparam);
    // For WM_INITDIALOG even FALSE is an answer, since it tells DialogBoxParam to leave the focus
    // alone, so it must not fall through to the defaults.
    if (msg == WM_INITDIALOG || handled) return handled;
  }
  switch (msg) {
    case WM_CLOSE:
      // The close box does not end the dialog itself; it becomes a cancel command, and the
      // procedure decides.
      send_dialog_command(dialog, IDCANCEL, BN_CLICKED);
      return 0;
    case WM_COMMAND:
      return 0;
    default:
      return DefWindowProc(dialog, msg, wparam, lparam);
  }
}

// --- dialog items --------------------------------------------------------------------------

HWND GetDlgItem(HWND dialog, int id) {
  twindow_handle* record = live_record(dialog);
  if (record == nullptr) return nullptr;
  // Searches direct children only, and the first one with the id wins when several share it.
  for (HWND child : record->children)
    if (IsWindow(child) && child->id == id) return child;
  return nullptr;
}

int GetDlgCtrlID(HWND control) {
  twindow_handle* record = live_record(control);
  return record == nullptr ? 0 : record->id;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item == nullptr ? FALSE : SetWindowText(item, text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max_count) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    // A missing item leaves an empty string, so the caller does not read old buffer contents.
    if (buffer != nullptr && max_count > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowText(item, buffer, max_count));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND item = GetDlgItem(dialog, id);
  // The 0 for a missing item cannot be told from a control that answers 0; IsDlgButtonChecked
  // therefore reports a missing button as unchecked.
  return item == nullptr ? 0 : SendMessage(item, msg, wparam, lparam);
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (live_record(dialog) == nullptr) return FALSE;
  // Both ends are included, and ids without a control are passed over. With 10, 12 and 11, button
  // 11 is checked while 10 and 12 are cleared; a `check` outside the range clears them all.
  for (int id = first; id <= last; ++id)
    SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}
