// The dialog controls: "BUTTON" (push, default push, check box, radio button,
// group box), "EDIT", "STATIC" (text, rectangles, frames) and "LISTBOX", on Qt
// widgets, with the messages and notifications dialogs use.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cstring>

#include "platform/qt/surface_widgets.h"
#include "platform/qt/window_record.h"

namespace {

// Builds the Qt widget behind a dialog control and answers the window messages sent to it.
// make_control_widget picks the widget from the class name and style bits and fills in the control
// data, such as its kind and radio group, that the click handlers and message procedures later
// read. User actions travel the other way: a Qt signal updates the record where needed, then
// notify_parent queues a WM_COMMAND for the parent. Handlers keep the control's handle and look
// its record up again each time, since the window may be gone by then.
QString qt_text(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// The message is queued, so the Qt signal handler returns before the parent's procedure runs. The
// control can be destroyed in between, which is why the record is looked up inside the task.
// WM_COMMAND carries the control's id in the low word, the notification in the high word and the
// handle in LPARAM.
void notify_parent(HWND control, WORD notification) {
  post_task([control, notification] {
    twindow_handle* record = live_record(control);
    if (record == nullptr || !IsWindow(control)) return;
    SendMessage(record->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(record->id), notification),
                reinterpret_cast<LPARAM>(control));
  });
}

// Radio buttons form a group from one with WS_GROUP (or the first radio
// after another kind of control) up to the next such start.
int radio_group(HWND control) {
  // Counts group starts among the parent's children up to this control, so the number depends on
  // child order. For radio A, radio B, radio C with WS_GROUP, a check box, then radio D, the
  // results are 1, 1, 2 and 3: the check box ends the run, so D starts a group without WS_GROUP.
  twindow_handle* record = live_record(control);
  twindow_handle* parent = live_record(record->parent);
  if (parent == nullptr) return 0;
  int group = 0;
  bool previous_radio = false;
  for (HWND sibling : parent->children) {
    twindow_handle* s = live_record(sibling);
    if (s == nullptr) continue;
    bool radio = s->control && (sibling == control ? ((s->style & BS_TYPEMASK) == BS_RADIOBUTTON ||
                                                      (s->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                                                   : s->control->kind == tcontrol_kind::radio_button);
    if (radio && (!previous_radio || (s->style & WS_GROUP) != 0)) ++group;
    previous_radio = radio;
    if (sibling == control) break;
  }
  return group;
}

// The stored check is the state BM_GETCHECK reports, and the widget is made to follow it. Signals
// are blocked so that the change is not announced as if it came from the user.
void set_button_state(twindow_handle& record, WPARAM check) {
  record.control->check = check;
  if (auto* button = qobject_cast<QAbstractButton*>(record.client.data())) {
    QSignalBlocker block(button);
    button->setChecked(check == BST_CHECKED);
  }
}

QListWidget* list_of(HWND control) {
  twindow_handle* record = live_record(control);
  return record == nullptr ? nullptr : qobject_cast<QListWidget*>(record->client.data());
}

QLineEdit* edit_of(HWND control) {
  twindow_handle* record = live_record(control);
  return record == nullptr ? nullptr : qobject_cast<QLineEdit*>(record->client.data());
}

// The size counts the terminating zero, and the result does not: "hello" with size 4 stores "hel"
// plus the zero and returns 3.
LRESULT copy_text(const std::string& text, WPARAM size, LPARAM buffer) {
  if (size == 0 || buffer == 0) return 0;
  char* out = reinterpret_cast<char*>(buffer);
  std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<LRESULT>(count);
}

}  // namespace

// The record must already have its control data and window class, as both are used unchecked. A
// class name that matches none of the three tests is built as a static control.
QWidget* make_control_widget(HWND control, QWidget* parent) {
  twindow_handle& record = *control;
  tcontrol_data& data = *record.control;
  const std::string& class_name = record.window_class->name;
  QString text = qt_text(record.text);

  if (class_name == BUTTON_CLASS) {
    DWORD type = record.style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) {
      data.kind = tcontrol_kind::group_box;
      auto* box = new QGroupBox(text, parent);
      // Mouse events pass through the box, so it cannot swallow clicks meant for controls lying
      // inside its outline.
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      return box;
    }
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
        type == BS_AUTORADIOBUTTON) {
      bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
      data.kind = radio ? tcontrol_kind::radio_button : tcontrol_kind::check_box;
      data.auto_button = type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON;
      QAbstractButton* button = nullptr;
      if (radio) {
        auto* r = new QRadioButton(text, parent);
        r->setAutoExclusive(false);  // groups follow WS_GROUP, kept by the layer
        button = r;
        data.group = radio_group(control);
      } else {
        button = new QCheckBox(text, parent);
      }
      // Qt has already flipped the button when clicked arrives, so each branch sets the widget
      // again from the stored check, which still holds the state before the click. An automatic
      // radio button clears the others with its group number first; an automatic check box inverts
      // the stored value.
      QObject::connect(button, &QAbstractButton::clicked, button, [control](bool) {
        twindow_handle* r = live_record(control);
        if (r == nullptr) return;
        if (r->control->auto_button) {
          if (r->control->kind == tcontrol_kind::radio_button) {
            for (HWND sibling : live_record(r->parent)->children) {
              twindow_handle* s = live_record(sibling);
              if (s != nullptr && s != r && s->control &&
                  s->control->kind == tcontrol_kind::radio_button && s->control->group == r->control->group)
                set_button_state(*s, BST_UNCHECKED);
            }
            set_button_state(*r, BST_CHECKED);
          } else {
            set_button_state(*r, r->control->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
          }
        } else {
          set_button_state(*r, r->control->check);  // only BM_SETCHECK changes it
        }
        notify_parent(control, BN_CLICKED);
      });
      return button;
    }
    data.kind = tcontrol_kind::push_button;
    data.default_button = type == BS_DEFPUSHBUTTON;
    auto* button = new QPushButton(text, parent);
    // Inside a QDialog, Qt makes push buttons auto-default, and focus would then move the default
    // button; here the style alone decides it.
    button->setAutoDefault(false);
    button->setDefault(data.default_button);
    QObject::connect(button, &QPushButton::clicked, button,
                     [control](bool) { notify_parent(control, BN_CLICKED); });
    return button;
  }

  if (class_name == EDIT_CLASS) {
    data.kind = tcontrol_kind::edit;
    auto* edit = new QLineEdit(text, parent);
    DWORD align = record.style & 0x3;
    edit->setAlignment(align == ES_RIGHT ? Qt::AlignRight : align == ES_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    // textEdited fires for the user's edits but not for setText, so WM_SETTEXT causes no
    // EN_CHANGE.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [control](const QString&) { notify_parent(control, EN_CHANGE); });
    return edit;
  }

  if (class_name == LISTBOX_CLASS) {
    data.kind = tcontrol_kind::list_box;
    data.notify = (record.style & LBS_NOTIFY) != 0;
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Scrolling by item makes the scroll bar's value a row number, which LB_SETTOPINDEX and
    // LB_GETTOPINDEX depend on.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if ((record.style & (WS_VSCROLL | LBS_DISABLENOSCROLL)) != 0)
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if ((record.style & LBS_SORT) != 0) list->setSortingEnabled(true);
    QObject::connect(list, &QListWidget::itemClicked, list, [control](QListWidgetItem*) {
      twindow_handle* r = live_record(control);
      if (r != nullptr && r->control->notify) notify_parent(control, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [control](QListWidgetItem*) {
      twindow_handle* r = live_record(control);
      if (r != nullptr && r->control->notify) notify_parent(control, LBN_DBLCLK);
    });
    return list;
  }

  // STATIC
  DWORD type = record.style & SS_TYPEMASK;
  auto* widget = new tstatic_widget(control, parent);
  if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
    data.kind = tcontrol_kind::static_rect;
    data.frame_only = type >= SS_BLACKFRAME;
    // The three filled styles are followed by the three frames in the same colour order, so the
    // remainder gives the shade. SS_GRAYFRAME lies 4 past SS_BLACKRECT, and 4 % 3 = 1 is gray.
    int shade = (type - SS_BLACKRECT) % 3;  // black, gray, white
    data.rect_color = shade == 0 ? QColor(0, 0, 0) : shade == 1 ? QColor(128, 128, 128) : QColor(255, 255, 255);
  } else {
    data.kind = tcontrol_kind::static_text;
  }
  return widget;
}

LRESULT button_proc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* record = live_record(control);
  if (record == nullptr || !record->control) return 0;
  switch (msg) {
    case BM_GETCHECK:
      return static_cast<LRESULT>(record->control->check);
    case BM_SETCHECK:
      // Other button kinds ignore the message. Checking a radio button this way leaves the rest of
      // its group alone; only a click clears them.
      if (record->control->kind == tcontrol_kind::check_box ||
          record->control->kind == tcontrol_kind::radio_button)
        set_button_state(*record, wparam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
      return 0;
    case WM_SETTEXT: {
      // The default handler goes first because the caption is then refreshed from record->text.
      LRESULT done = DefWindowProc(control, msg, wparam, lparam);
      QString text = qt_text(record->text);
      if (auto* button = qobject_cast<QAbstractButton*>(record->client.data())) button->setText(text);
      if (auto* box = qobject_cast<QGroupBox*>(record->client.data())) box->setTitle(text);
      return done;
    }
    default:
      return DefWindowProc(control, msg, wparam, lparam);
  }
}

LRESULT edit_proc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* record = live_record(control);
  QLineEdit* edit = edit_of(control);
  if (record == nullptr || edit == nullptr) return DefWindowProc(control, msg, wparam, lparam);
  switch (msg) {
    case WM_SETTEXT:
      record->text = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
      edit->setText(qt_text(record->text));
      edit->setCursorPosition(0);
      return TRUE;
    case WM_GETTEXT:
      // Typing changes only the widget, not record->text, so the text is read from the widget.
      // Lengths are in UTF-8 bytes, so "é" counts as 2.
      return copy_text(edit->text().toUtf8().toStdString(), wparam, lparam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(edit->text().toUtf8().size());
    default:
      return DefWindowProc(control, msg, wparam, lparam);
  }
}

LRESULT static_proc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(control, msg, wparam, lparam);
}

LRESULT list_box_proc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* record = live_record(control);
  QListWidget* list = list_of(control);
  if (record == nullptr || list == nullptr) return DefWindowProc(control, msg, wparam, lparam);
  int count = list->count();
  // The signed conversion lets a caller's -1 arrive as -1, which the cases below test for.
  int index = static_cast<int>(static_cast<std::intptr_t>(wparam));
  switch (msg) {
    case LB_ADDSTRING: {
      auto* item = new QListWidgetItem(qt_text(lparam != 0 ? reinterpret_cast<const char*>(lparam) : ""));
      list->addItem(item);
      // A sorted list places the item by its text, so the row is asked for rather than assumed to
      // be the last.
      return list->row(item);
    }
    case LB_INSERTSTRING: {
      if (index > count) return LB_ERR;
      // A negative index appends, as does one equal to the count: with 3 rows, -1 and 3 both
      // insert at 3, while 4 is refused.
      int at = index < 0 ? count : index;
      list->insertItem(at, qt_text(lparam != 0 ? reinterpret_cast<const char*>(lparam) : ""));
      return at;
    }
    case LB_DELETESTRING:
      if (index < 0 || index >= count) return LB_ERR;
      // takeItem hands ownership to the caller, so the item must be deleted here. The count is
      // read afresh because the local one predates the removal.
      delete list->takeItem(index);
      return list->count();
    case LB_RESETCONTENT:
      list->clear();
      record->control->pending_top = -1;
      return 0;
    case LB_SETCURSEL: {
      QSignalBlocker block(list);
      if (index < 0 || index >= count) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return LB_ERR;  // also for -1, which clears the selection
      }
      list->setCurrentRow(index);
      list->item(index)->setSelected(true);
      list->scrollToItem(list->item(index));
      return index;
    }
    case LB_GETCURSEL: {
      // This goes by the selection, not the current row, since a row can be current without being
      // selected.
      QList<QListWidgetItem*> selected = list->selectedItems();
      return selected.isEmpty() ? LB_ERR : list->row(selected.front());
    }
    case LB_GETTEXT:
      if (index < 0 || index >= count || lparam == 0) return LB_ERR;
      {
        std::string text = list->item(index)->text().toUtf8().toStdString();
        // The message carries no buffer size: the caller must provide LB_GETTEXTLEN's result plus
        // one byte for the zero.
        std::memcpy(reinterpret_cast<char*>(lparam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
      }
    case LB_GETTEXTLEN:
      if (index < 0 || index >= count) return LB_ERR;
      return static_cast<LRESULT>(list->item(index)->text().toUtf8().size());
    case LB_GETCOUNT:
      return count;
    case LB_SETTOPINDEX:
      // Using at least 1 as the limit lets index 0 succeed on an empty list.
      if (index < 0 || index >= std::max(count, 1)) return LB_ERR;
      if (count == 0) return LB_OKAY;
      // A hidden list remembers the requested row for LB_GETTOPINDEX to report; a visible one
      // relies on its scroll bar.
      record->control->pending_top = list->isVisible() ? -1 : index;
      // The layout must be done before the value is set, since the scroll bar clamps to a range
      // that depends on the laid-out rows.
      list->doItemsLayout();
      list->verticalScrollBar()->setValue(index);
      return LB_OKAY;
    case LB_GETTOPINDEX:
      // Rows may have been deleted since the request: a remembered 5 with 3 rows left is reported
      // as 2.
      if (record->control->pending_top >= 0) return std::min(record->control->pending_top, std::max(0, count - 1));
      return list->verticalScrollBar()->value();
    default:
      return DefWindowProc(control, msg, wparam, lparam);
  }
}
