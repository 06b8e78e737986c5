// The "MDICLIENT" class on QMdiArea, its children on QMdiSubWindow, and the
// default procedures of MDI frames and children.

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

namespace {

// Keeps the children of an MDI client in step with Qt's sub-windows and with the window list in
// the menu. The shared state sits in the client's record: `order` holds children by creation and
// drives numbering and stepping, `recent` holds them by last activation, and `active` names the
// current one. WM_MDI* messages arrive in mdi_client_proc, which passes creation and activation on
// to mdi_create_child and activate_child. Messages sent along the way run window code that may
// destroy windows, so handles and records are looked up again after such calls.
twindow_handle* client_record(HWND client) {
  twindow_handle* record = live_record(client);
  return record != nullptr && record->kind == twindow_kind::mdi_client && record->mdi ? record : nullptr;
}

bool is_child_of(HWND client, HWND child) {
  twindow_handle* record = live_record(child);
  return record != nullptr && record->kind == twindow_kind::mdi_child && record->parent == client;
}

// The most recently activated child is last: activate_child moves a child to the back, and
// mdi_before_child_destroyed searches from there.
std::vector<HWND>& recency(twindow_handle& client) { return client.mdi->recent; }

// Leaves `active` alone, so the caller must already have moved activation elsewhere. A handle left
// in `order` or `recent` would outlive its window.
void forget_child(twindow_handle& client, HWND child) {
  auto& order = client.mdi->order;
  order.erase(std::remove(order.begin(), order.end(), child), order.end());
  auto& recent = recency(client);
  recent.erase(std::remove(recent.begin(), recent.end(), child), recent.end());
}

void settle(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return;
  // Forces pending layout changes through now, so that the two calls below work with the final
  // geometry rather than the one before the change.
  if (record->outer && record->outer->layout() != nullptr) record->outer->layout()->activate();
  fit_surface(*record);
  report_size(window);
}

// Makes `child` (null: none) the active child: WM_MDIACTIVATE to the child
// losing activation, then to the one gaining it, both with wParam = losing and
// lParam = gaining.
void activate_child(HWND client, HWND child) {
  twindow_handle* record = client_record(client);
  if (record == nullptr) return;
  HWND old = record->mdi->active;
  // A destroyed window counts as no active child, so it is sent no deactivation message.
  if (old != nullptr && !IsWindow(old)) old = nullptr;
  if (child != nullptr && !is_child_of(client, child)) return;
  if (old == child) return;
  // Set before Qt or any window hears of the change. If Qt's activation leads back here through
  // mdi_follow_qt_activation, `old` equals `child` and the nested call returns at once.
  record->mdi->active = child;
  if (child != nullptr) {
    auto& recent = recency(*record);
    // Removing before appending keeps each child in the list once: with {A, B, C}, activating A
    // gives {B, C, A}.
    recent.erase(std::remove(recent.begin(), recent.end(), child), recent.end());
    recent.push_back(child);
    if (child->sub_window && record->mdi_area) record->mdi_area->setActiveSubWindow(child->sub_window);
  }
  if (old != nullptr)
    SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  // The losing child's handler may have destroyed this one, hence the check here and again before
  // the focus moves.
  if (child != nullptr && IsWindow(child)) {
    SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    if (IsWindow(child)) SetFocus(child);
  }
  mdi_refresh_window_list(client);
}

// Lines up minimized children in one row along the bottom edge, in creation order. With a viewport
// 600 high and two icons of 160 by 30, they land at (0, 570) and (160, 570).
void arrange_icons(twindow_handle& client) {
  if (!client.mdi_area) return;
  QWidget* viewport = client.mdi_area->viewport();
  int x = 0;
  for (HWND child : client.mdi->order) {
    twindow_handle* r = live_record(child);
    if (r == nullptr || !r->sub_window || !r->sub_window->isMinimized()) continue;
    QSize size = r->sub_window->size();
    r->sub_window->move(x, viewport->height() - size.height());
    x += size.width();
  }
}

void settle_children(twindow_handle& client) {
  // Works on a copy because reporting a size can run window code that adds or removes children,
  // which would invalidate an iterator into the real list.
  std::vector<HWND> order = client.mdi->order;
  for (HWND child : order) settle(child);
}

}  // namespace

HWND mdi_client_of(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || record->kind != twindow_kind::mdi_child) return nullptr;
  return record->parent;
}

// Returns null if the client or the child does not survive the messages sent during creation, so a
// non-null result is a window that still exists.
HWND mdi_create_child(HWND client, const MDICREATESTRUCT* create) {
  twindow_handle* record = client_record(client);
  if (record == nullptr || create == nullptr || create->szClass == nullptr) return nullptr;
  QSize area = record->mdi_area ? record->mdi_area->viewport()->size() : QSize(640, 480);
  // A viewport under 100 pixels either way gives no useful base for default sizes, so the client
  // widget's size is used. The 640 by 480 fallback passes this test.
  if (area.width() < 100 || area.height() < 100) area = record->client->size();
  tcreate_request request;
  request.class_name = create->szClass;
  request.title = create->szTitle != nullptr ? create->szTitle : "";
  request.style = create->style | WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
  request.kind = twindow_kind::mdi_child;
  request.parent = client;
  request.instance = create->hOwner;
  request.param = const_cast<MDICREATESTRUCT*>(create);
  // Default placement: a cascade, three quarters of the client area.
  int step = 24 * (record->mdi->default_placements % 8);
  // The cascade step runs 0, 24, ... 168 and then starts again at 0, so the third default child
  // gets (48, 48). A default x also makes y default, whatever y was given.
  request.x = create->x == CW_USEDEFAULT ? step : create->x;
  request.y = create->y == CW_USEDEFAULT || create->x == CW_USEDEFAULT ? step : create->y;
  // An 800 by 600 area gives a 600 by 450 child; 200 by 150 is the least. A default width makes
  // the height default too.
  request.width = create->cx == CW_USEDEFAULT ? std::max(200, area.width() * 3 / 4) : create->cx;
  request.height = create->cy == CW_USEDEFAULT || create->cx == CW_USEDEFAULT
                       ? std::max(150, area.height() * 3 / 4)
                       : create->cy;
  if (create->x == CW_USEDEFAULT) ++record->mdi->default_placements;

  HWND child = create_window(request);
  if (child == nullptr) return nullptr;
  // It survived WM_CREATE: only now is it shown, sized and activated.
  record = client_record(client);
  // Window code run by create_window may have destroyed the client, so the earlier record pointer
  // must not be used any further.
  if (record == nullptr) return nullptr;
  // Listed only after creation succeeded, so a child that failed never takes a number in the
  // window list or a turn in WM_MDINEXT.
  record->mdi->order.push_back(child);
  if (record->mdi_area && child->sub_window) {
    // The area would place the window by its own rule when it is shown; the
    // placement asked for (or the default cascade) is kept instead.
    QRect placed = child->sub_window->geometry();
    child->visible = true;
    child->sub_window->show();
    child->sub_window->setGeometry(placed);
  }
  settle(child);
  if (IsWindow(child)) activate_child(client, child);
  // activate_child returns without a refresh when the child is already active or gone; this call
  // covers those cases.
  mdi_refresh_window_list(client);
  return IsWindow(child) ? child : nullptr;
}

// Has to run while the child's record is still live, because the client is found through it.
// Activation moves on first and the child is forgotten last.
void mdi_before_child_destroyed(HWND child) {
  HWND client = mdi_client_of(child);
  twindow_handle* record = client_record(client);
  if (record == nullptr) return;
  if (record->mdi->active == child) {
    HWND next = nullptr;
    const auto& recent = recency(*record);
    // Picks the latest used survivor: with {A, B, C}, destroying C activates B.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
      if (*it != child && IsWindow(*it)) {
        next = *it;
        break;
      }
    activate_child(client, next);
    // activate_child touches the Qt area only when it has a child to activate, so Qt's own notion
    // of the active window is cleared here.
    if (next == nullptr && record->mdi_area) record->mdi_area->setActiveSubWindow(nullptr);
  }
  if ((record = client_record(client)) != nullptr) forget_child(*record, child);
}

// Numbers the living children without gaps from first_child_id. DefFrameProc turns an id back into
// a child by the same walk, so both must skip the same windows in the same order.
void mdi_refresh_window_list(HWND client) {
  twindow_handle* record = client_record(client);
  if (record == nullptr || record->mdi->window_menu == nullptr) return;
  std::vector<std::pair<UINT, std::string>> entries;
  UINT checked = 0;
  UINT id = record->mdi->first_child_id;
  for (HWND child : record->mdi->order) {
    if (!IsWindow(child)) continue;
    // The first child reads "&1 " plus its title; the ampersand makes the digit the menu mnemonic.
    entries.emplace_back(id, "&" + std::to_string(entries.size() + 1) + " " + child->text);
    if (child == record->mdi->active) checked = id;
    ++id;
  }
  set_window_list(record->mdi->window_menu, entries, checked);
}

void mdi_follow_qt_activation(HWND client) {
  twindow_handle* record = client_record(client);
  if (record == nullptr || !record->mdi_area) return;
  QMdiSubWindow* current = record->mdi_area->currentSubWindow();
  // When Qt reports no current sub-window, the active child stays as it was.
  if (current == nullptr) return;
  for (HWND child : record->mdi->order)
    if (IsWindow(child) && child->sub_window == current) {
      // Returns straight after activation, since the messages it sends may change the list being
      // walked.
      activate_child(client, child);
      return;
    }
}

LRESULT mdi_client_proc(HWND client, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* record = client_record(client);
  if (record == nullptr) return DefWindowProc(client, msg, wparam, lparam);
  switch (msg) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lparam);
      if (create != nullptr && create->lpCreateParams != nullptr) {
        const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams);
        record->mdi->window_menu = ccs->hWindowMenu;
        record->mdi->first_child_id = ccs->idFirstChild;
      }
      return 0;
    }
    case WM_MDICREATE:
      return reinterpret_cast<LRESULT>(
          mdi_create_child(client, reinterpret_cast<const MDICREATESTRUCT*>(lparam)));
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wparam);
      if (child != nullptr && live_record(child) != nullptr && child->parent == client &&
          child->kind == twindow_kind::mdi_child)
        DestroyWindow(child);
      return 0;
    }
    case WM_MDIACTIVATE: {
      HWND child = reinterpret_cast<HWND>(wparam);
      // A child not yet marked created is left alone; mdi_create_child activates it after
      // create_window has returned.
      if (is_child_of(client, child) && child->created) activate_child(client, child);
      return 0;
    }
    case WM_MDIGETACTIVE: {
      HWND active = record->mdi->active;
      return reinterpret_cast<LRESULT>(IsWindow(active) ? active : nullptr);
    }
    case WM_MDINEXT: {
      std::vector<HWND> alive;
      for (HWND child : record->mdi->order)
        if (IsWindow(child)) alive.push_back(child);
      if (alive.size() < 2) return 0;
      HWND from = wparam != 0 ? reinterpret_cast<HWND>(wparam) : record->mdi->active;
      auto at = std::find(alive.begin(), alive.end(), from);
      // A starting window that is not in the list counts as the first one.
      std::size_t index = at == alive.end() ? 0 : static_cast<std::size_t>(at - alive.begin());
      // Adding the size before subtracting keeps the unsigned index from wrapping below zero: of
      // three children, back from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
      std::size_t next = lparam != 0 ? (index + alive.size() - 1) % alive.size() : (index + 1) % alive.size();
      activate_child(client, alive[next]);
      return 0;
    }
    case WM_MDISETMENU: {
      HWND frame = record->parent;
      // Read before SetMenu below, because the reply is the menu the frame had until now.
      HMENU previous = GetMenu(frame);
      HMENU frame_menu = reinterpret_cast<HMENU>(wparam);
      HMENU window_menu = reinterpret_cast<HMENU>(lparam);
      if (window_menu != nullptr && window_menu != record->mdi->window_menu) {
        // The old popup must lose its child entries before the pointer moves on; later refreshes
        // reach only the new one.
        clear_window_list(record->mdi->window_menu);
        record->mdi->window_menu = window_menu;
      }
      if (frame_menu != nullptr && frame_menu != previous) SetMenu(frame, frame_menu);
      mdi_refresh_window_list(client);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_MDITILE:
      if (record->mdi_area) record->mdi_area->tileSubWindows();
      // Qt has moved and resized the children by itself, so each one's surface and reported size
      // must catch up.
      settle_children(*record);
      return TRUE;
    case WM_MDICASCADE:
      if (record->mdi_area) record->mdi_area->cascadeSubWindows();
      settle_children(*record);
      return TRUE;
    case WM_MDIICONARRANGE:
      arrange_icons(*record);
      return 0;
    case WM_MDIRESTORE: {
      HWND child = reinterpret_cast<HWND>(wparam);
      if (is_child_of(client, child) && child->sub_window) {
        child->sub_window->showNormal();
        settle(child);
      }
      return 0;
    }
    case WM_MDIMAXIMIZE: {
      HWND child = reinterpret_cast<HWND>(wparam);
      if (is_child_of(client, child) && child->sub_window) {
        child->sub_window->showMaximized();
        settle(child);
      }
      return 0;
    }
    default:
      return DefWindowProc(client, msg, wparam, lparam);
  }
}

LRESULT DefFrameProc(HWND frame, HWND mdi_client, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* client = client_record(mdi_client);
  switch (msg) {
    case WM_COMMAND: {
      if (client == nullptr) break;
      UINT id = LOWORD(wparam);
      UINT first = client->mdi->first_child_id;
      std::vector<HWND> alive;
      for (HWND child : client->mdi->order)
        if (IsWindow(child)) alive.push_back(child);
      // With first_child_id 100 and three living children, ids 100 to 102 are taken, and 102
      // selects alive[2].
      if (id >= first && id < first + alive.size()) {
        HWND child = alive[id - first];
        // Activation alone does not bring back a minimized child, so it is restored first.
        if (IsIconic(child)) SendMessage(mdi_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
        SendMessage(mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      }
      return 0;
    }
    case WM_SIZE:
      // The client fills the frame from its top left corner; the new width and height come packed
      // in lParam.
      if (client != nullptr) MoveWindow(mdi_client, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    default:
      break;
  }
  return DefWindowProc(frame, msg, wparam, lparam);
}

LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wparam, LPARAM lparam) {
  twindow_handle* record = live_record(child);
  if (record == nullptr) return 0;
  if (msg == WM_CLOSE) {
    // Closing goes through the client, which destroys the window only if it is one of its own
    // children.
    SendMessage(record->parent, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    return 0;
  }
  return DefWindowProc(child, msg, wparam, lparam);
}
