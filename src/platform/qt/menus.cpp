// Menus: a tree of items per menu handle, loaded from menu resources, shown
// as a Qt menu bar of the window that carries it. Check marks, graying and
// the MDI window list change the tree and the Qt actions at once.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cstring>

#include "platform/headless.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"
#include "platform/win_resources.h"

// Holds menus as trees of items in which a popup is named by its own handle, and mirrors them into
// Qt. LoadMenu builds a tree, SetMenu puts it on a top-level window through attach_menu_bar, and
// qt_menu_of builds the QMenu of a popup when it is first needed. State changes are written to the
// tree first and then copied to the QAction if there is one, so they also work before anything is
// shown. A triggered action finds the window carrying its menu and posts WM_COMMAND to it.
struct tmenu_item {
  enum class tkind { command, separator, popup };
  tkind kind = tkind::command;
  UINT id = 0;
  std::string text;
  bool checked = false;
  bool grayed = false;
  // Set for popup items only. Destroying the menu that holds the item destroys this one as well.
  HMENU popup = nullptr;
  // Marks entries added by set_window_list, so that replacing the list leaves the menu's other
  // items in place.
  bool window_list = false;
  // Turns null by itself when Qt deletes the action, for instance when a menu is cleared and
  // rebuilt, so a null test is enough before use.
  QPointer<QAction> action;
};

struct tmenu_handle {
  std::vector<tmenu_item> items;
  // Cleared by DestroyMenu while the object stays in the list, so its address is not reused and an
  // old handle keeps testing as dead.
  bool alive = true;
  std::unique_ptr<QMenu> qt_menu;  // built when the menu is first shown as a popup
};

namespace {

// Owns every menu handle. The pointers keep handle addresses stable while the vector grows.
std::vector<std::unique_ptr<tmenu_handle>>& menus() {
  static std::vector<std::unique_ptr<tmenu_handle>> all;
  return all;
}

HMENU new_menu() {
  menus().push_back(std::make_unique<tmenu_handle>());
  return menus().back().get();
}

// Compares addresses and reads a menu only after a match, so a stale or foreign pointer is never
// dereferenced.
tmenu_handle* live_menu(HMENU menu) {
  if (menu == nullptr) return nullptr;
  for (const auto& m : menus())
    if (m.get() == menu) return m->alive ? menu : nullptr;
  return nullptr;
}

bool contains_menu(HMENU tree, HMENU wanted) {
  tmenu_handle* m = live_menu(tree);
  if (m == nullptr) return false;
  if (tree == wanted) return true;
  for (const tmenu_item& item : m->items)
    if (item.popup != nullptr && contains_menu(item.popup, wanted)) return true;
  return false;
}

// The window whose menu bar shows `menu` (directly or as a popup of it).
HWND window_showing(HMENU menu) {
  // Only live top-level windows with a menu are looked at; if several carry the same menu, the
  // first in the record list is taken.
  for (const auto& record : all_window_records()) {
    if (!record->alive() || record->kind != twindow_kind::top_level || record->menu == nullptr)
      continue;
    if (contains_menu(record->menu, menu)) return record.get();
  }
  return nullptr;
}

void apply_state(const tmenu_item& item) {
  if (!item.action) return;
  // Must come before setChecked, because Qt ignores a check mark on an action that is not
  // checkable.
  item.action->setCheckable(item.checked);
  item.action->setChecked(item.checked);
  item.action->setEnabled(!item.grayed);
}

QAction* make_command_action(HMENU owner, tmenu_item& item, QObject* parent) {
  auto* action = new QAction(QString::fromUtf8(item.text.c_str()), parent);
  UINT id = item.id;
  // Captures the menu handle and the id rather than the item, since items move when their vector
  // changes. The window is looked up at the click, and posting lets its handler run from the
  // message loop instead of inside Qt's signal.
  QObject::connect(action, &QAction::triggered, action, [owner, id] {
    if (HWND window = window_showing(owner)) PostMessage(window, WM_COMMAND, id, 0);
  });
  item.action = action;
  apply_state(item);
  return action;
}

QMenu* qt_menu_of(HMENU menu);

void fill_qt_menu(HMENU menu) {
  tmenu_handle* m = live_menu(menu);
  // Without a QMenu there is nothing to update; qt_menu_of fills one from the current tree when it
  // is asked for.
  if (m == nullptr || !m->qt_menu) return;
  QMenu* qt = m->qt_menu.get();
  // Everything is rebuilt from the tree, so items removed there vanish and each surviving command
  // gets a fresh action.
  qt->clear();
  for (tmenu_item& item : m->items) {
    switch (item.kind) {
      case tmenu_item::tkind::separator:
        item.action = qt->addSeparator();
        break;
      case tmenu_item::tkind::popup:
        // A popup whose menu has been destroyed yields null and gets no entry.
        if (QMenu* sub = qt_menu_of(item.popup)) {
          sub->setTitle(QString::fromUtf8(item.text.c_str()));
          item.action = qt->addMenu(sub);
        }
        break;
      case tmenu_item::tkind::command:
        qt->addAction(make_command_action(menu, item, qt));
        break;
    }
  }
}

QMenu* qt_menu_of(HMENU menu) {
  tmenu_handle* m = live_menu(menu);
  if (m == nullptr) return nullptr;
  if (!m->qt_menu) {
    // Stored before filling, because fill_qt_menu returns at once when the menu has no QMenu.
    m->qt_menu = std::make_unique<QMenu>();
    fill_qt_menu(menu);
  }
  return m->qt_menu.get();
}

// The item `item` of `menu` by position or by command (searched through the
// popups); `owner` receives the menu that holds it.
tmenu_item* find_item(HMENU menu, UINT item, UINT flags, HMENU* owner) {
  tmenu_handle* m = live_menu(menu);
  if (m == nullptr) return nullptr;
  // A position counts within this menu alone and is not carried into popups. The returned pointer
  // holds only until the items change.
  if ((flags & MF_BYPOSITION) != 0) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = menu;
    return &m->items[item];
  }
  for (tmenu_item& entry : m->items) {
    // Only commands match by id, so a separator or popup whose id happens to be the same is passed
    // over. The search goes depth first, and the first match wins.
    if (entry.kind == tmenu_item::tkind::command && entry.id == item) {
      if (owner) *owner = menu;
      return &entry;
    }
    if (entry.kind == tmenu_item::tkind::popup)
      if (tmenu_item* found = find_item(entry.popup, item, flags, owner)) return found;
  }
  return nullptr;
}

void build_from_resource(HMENU menu, const std::vector<tmenu_entry>& entries) {
  tmenu_handle* m = live_menu(menu);
  for (const tmenu_entry& entry : entries) {
    tmenu_item item;
    item.text = entry.text;
    item.id = entry.id;
    item.checked = (entry.flags & MF_CHECKED) != 0;
    item.grayed = (entry.flags & MF_GRAYED) != 0;
    switch (entry.kind) {
      case tmenu_entry::tkind::command:
        item.kind = tmenu_item::tkind::command;
        break;
      case tmenu_entry::tkind::separator:
        item.kind = tmenu_item::tkind::separator;
        break;
      case tmenu_entry::tkind::popup:
        item.kind = tmenu_item::tkind::popup;
        // The nested menu gets a handle of its own in the shared list, which is what GetSubMenu
        // later hands out.
        item.popup = new_menu();
        build_from_resource(item.popup, entry.items);
        m = live_menu(menu);  // the menu list may have grown
        break;
    }
    m->items.push_back(std::move(item));
  }
}

}  // namespace

// Each call builds a separate tree, so check marks set in one loaded copy do not show in another.
// An unknown name gives null.
HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  if (name == nullptr) return nullptr;
  const std::vector<tmenu_entry>* bar = find_menu_resource(name);
  if (bar == nullptr) return nullptr;
  HMENU menu = new_menu();
  build_from_resource(menu, *bar);
  return menu;
}

BOOL DestroyMenu(HMENU menu) {
  tmenu_handle* m = live_menu(menu);
  if (m == nullptr) return FALSE;
  for (const auto& record : all_window_records())
    if (record->alive() && record->menu == menu) {
      // Windows let go of the menu first, so the bar is emptied while the popups' QMenus still
      // exist.
      attach_menu_bar(record.get(), nullptr);
      record->menu = nullptr;
    }
  // Marked dead before descending, so a menu reached a second time returns FALSE and the recursion
  // ends.
  m->alive = false;
  for (tmenu_item& item : m->items)
    if (item.popup != nullptr) DestroyMenu(item.popup);
  m->items.clear();
  m->qt_menu.reset();
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  tmenu_handle* m = live_menu(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return nullptr;
  return m->items[static_cast<std::size_t>(position)].popup;
}

// `check` carries both the way `item` is read and the new state: item 2 with MF_BYPOSITION |
// MF_CHECKED ticks the third entry. Returns the earlier state, or 0xFFFFFFFF if nothing matches.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  tmenu_item* entry = find_item(menu, item, check, nullptr);
  if (entry == nullptr) return 0xFFFFFFFFu;
  DWORD previous = entry->checked ? MF_CHECKED : MF_UNCHECKED;
  entry->checked = (check & MF_CHECKED) != 0;
  apply_state(*entry);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  tmenu_item* entry = find_item(menu, item, enable, nullptr);
  if (entry == nullptr) return -1;
  BOOL previous = entry->grayed ? MF_GRAYED : MF_ENABLED;
  // Disabled and grayed are kept as one state, so an item disabled with MF_DISABLED is reported as
  // MF_GRAYED afterwards.
  entry->grayed = (enable & (MF_GRAYED | MF_DISABLED)) != 0;
  apply_state(*entry);
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  tmenu_item* entry = find_item(menu, item, flags, nullptr);
  if (entry == nullptr) return 0xFFFFFFFFu;
  UINT state = 0;
  if (entry->checked) state |= MF_CHECKED;
  if (entry->grayed) state |= MF_GRAYED;
  if (entry->kind == tmenu_item::tkind::separator) state |= MF_SEPARATOR;
  if (entry->kind == tmenu_item::tkind::popup) state |= MF_POPUP;
  return state;
}

int GetMenuItemCount(HMENU menu) {
  tmenu_handle* m = live_menu(menu);
  return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  tmenu_handle* m = live_menu(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return 0xFFFFFFFFu;
  const tmenu_item& item = m->items[static_cast<std::size_t>(position)];
  // Popups and separators have no command id and give the same value as a bad position.
  return item.kind == tmenu_item::tkind::command ? item.id : 0xFFFFFFFFu;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int max_count, UINT flags) {
  tmenu_item* entry = find_item(menu, item, flags, nullptr);
  if (entry == nullptr) {
    if (buffer != nullptr && max_count > 0) buffer[0] = '\0';
    return 0;
  }
  // Without a usable buffer the full length is returned, so a caller can size one first.
  if (buffer == nullptr || max_count <= 0) return static_cast<int>(entry->text.size());
  // One byte is kept for the terminator: "Window" with max_count 4 gives "Win" and returns 3.
  std::size_t count = std::min<std::size_t>(entry->text.size(), static_cast<std::size_t>(max_count - 1));
  std::memcpy(buffer, entry->text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

HMENU GetMenu(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || record->kind != twindow_kind::top_level) return nullptr;
  // A menu destroyed since it was set reads as none.
  return live_menu(record->menu) ? record->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || record->kind != twindow_kind::top_level) return FALSE;
  if (menu != nullptr && live_menu(menu) == nullptr) return FALSE;
  // The menu set before is not destroyed here and stays usable by whoever holds its handle.
  record->menu = menu;
  attach_menu_bar(window, menu);
  return TRUE;
}

// Needs no drawing, since attach_menu_bar updates the Qt bar when the menu is set; the result only
// tells whether the window exists.
BOOL DrawMenuBar(HWND window) { return IsWindow(window); }

void attach_menu_bar(HWND window, HMENU menu) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->menu_bar) return;
  QMenuBar* bar = record->menu_bar;
  bar->clear();
  tmenu_handle* m = live_menu(menu);
  if (m == nullptr) {
    bar->hide();
  } else {
    for (tmenu_item& item : m->items) {
      switch (item.kind) {
        case tmenu_item::tkind::popup:
          if (QMenu* sub = qt_menu_of(item.popup)) {
            // The QMenu is created without a title, because the text belongs to the item that
            // opens it.
            sub->setTitle(QString::fromUtf8(item.text.c_str()));
            item.action = bar->addMenu(sub);
          }
          break;
        case tmenu_item::tkind::command:
          bar->addAction(make_command_action(menu, item, bar));
          break;
        case tmenu_item::tkind::separator:
          item.action = bar->addSeparator();
          break;
      }
    }
    bar->show();
  }
  // A window still being created skips this step.
  if (record->created) {
    // The client area shrinks or grows with the bar.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
}

void clear_window_list(HMENU popup) {
  tmenu_handle* m = live_menu(popup);
  if (m == nullptr) return;
  auto& items = m->items;
  std::size_t before = items.size();
  items.erase(std::remove_if(items.begin(), items.end(), [](const tmenu_item& i) { return i.window_list; }),
              items.end());
  // Rebuilding is skipped when nothing was removed.
  if (items.size() != before) fill_qt_menu(popup);
}

void set_window_list(HMENU popup, const std::vector<std::pair<UINT, std::string>>& entries,
                     UINT checked_id) {
  tmenu_handle* m = live_menu(popup);
  if (m == nullptr) return;
  auto& items = m->items;
  // Dropping the previous entries first keeps repeated calls from piling up lists. With no
  // children left, the separator goes too.
  items.erase(std::remove_if(items.begin(), items.end(), [](const tmenu_item& i) { return i.window_list; }),
              items.end());
  if (!entries.empty()) {
    tmenu_item separator;
    separator.kind = tmenu_item::tkind::separator;
    separator.window_list = true;
    items.push_back(separator);
    for (const auto& [id, text] : entries) {
      tmenu_item entry;
      entry.id = id;
      entry.text = text;
      entry.checked = id == checked_id;
      entry.window_list = true;
      items.push_back(entry);
    }
  }
  // Rebuilt even if the number of entries is unchanged, because a title or the check mark may
  // differ.
  fill_qt_menu(popup);
}

// Acts as if the user had picked the item. TRUE means the command was found and not grayed, not
// that it has been handled: both paths below post WM_COMMAND instead of sending it.
BOOL choose_menu_item(HWND frame, UINT id) {
  twindow_handle* record = live_record(frame);
  if (record == nullptr) return FALSE;
  HMENU owner = nullptr;
  tmenu_item* entry = find_item(record->menu, id, MF_BYCOMMAND, &owner);
  if (entry == nullptr || entry->grayed) return FALSE;
  if (entry->action) {
    entry->action->trigger();
  } else {
    PostMessage(frame, WM_COMMAND, id, 0);
  }
  return TRUE;
}
