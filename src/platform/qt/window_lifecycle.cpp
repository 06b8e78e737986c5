// Creation and destruction of windows, and the window tree.

#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <algorithm>

#include "platform/qt/surface_widgets.h"
#include "platform/qt/window_record.h"
#include "platform/qt/window_surface.h"

namespace {

// Null for a missing or dead window, which makes the new widget parentless.
QWidget* client_widget_of(HWND window) {
  twindow_handle* record = live_record(window);
  return record == nullptr ? nullptr : record->client.data();
}

// Sets the record's two widgets: client is what the window draws on, outer is what is placed,
// shown and deleted. For MDI areas, dialogs, controls and plain windows they are the same widget.
// This runs before WM_CREATE, so the procedure can already measure the window and add children.
void build_widgets(HWND window, const tcreate_request& request) {
  twindow_handle& record = *window;
  QWidget* parent_client = client_widget_of(request.parent);
  switch (record.kind) {
    case twindow_kind::top_level: {
      auto* client = new tsurface_widget(window);
      auto* top = new ttop_widget(window, client);
      record.client = client;
      record.outer = top;
      record.menu_bar = top->menu_bar();
      top->setWindowTitle(QString::fromUtf8(request.title.c_str()));
      if (record.window_class != nullptr && record.window_class->icon != nullptr)
        top->setWindowIcon(icon_of(record.window_class->icon));
      // A default size is three quarters of the screen: on a 1920 by 1080 screen, 1440 by 810. A
      // default position is 0.
      int width = request.width == CW_USEDEFAULT ? GetSystemMetrics(SM_CXSCREEN) * 3 / 4 : request.width;
      int height = request.height == CW_USEDEFAULT ? GetSystemMetrics(SM_CYSCREEN) * 3 / 4 : request.height;
      int x = request.x == CW_USEDEFAULT ? 0 : request.x;
      int y = request.y == CW_USEDEFAULT ? 0 : request.y;
      // The size and position given are the frame's: fit_frame places the
      // client widget inside it.
      record.outer_wanted = QSize(std::max(width, 1), std::max(height, 1));
      record.origin_wanted = QPoint(x, y);
      record.origin_chosen = true;
      top->setGeometry(x, y, std::max(width, 1), std::max(height, 1));
      fit_frame(window);
      break;
    }
    case twindow_kind::mdi_client: {
      auto* area = new QMdiArea(parent_client);
      area->setBackground(QColor(128, 128, 128));
      area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      record.client = area;
      record.outer = area;
      record.mdi_area = area;
      area->setGeometry(request.x, request.y, std::max(request.width, 1), std::max(request.height, 1));
      // The signal fires while Qt is in the middle of its activation, so the follow-up is queued.
      // With the area as context object, the connection ends when the area is deleted.
      QObject::connect(area, &QMdiArea::subWindowActivated, area,
                       [window](QMdiSubWindow*) { post_task([window] { mdi_follow_qt_activation(window); }); });
      break;
    }
    case twindow_kind::mdi_child: {
      auto* client = new tsurface_widget(window);
      auto* sub = new QMdiSubWindow();
      sub->setWidget(client);
      // A closed sub-window must not delete itself; DestroyWindow does that. The close filter
      // below is a child of the sub-window and goes with it.
      sub->setAttribute(Qt::WA_DeleteOnClose, false);
      sub->installEventFilter(new tsub_window_close_filter(window, sub));
      sub->setWindowTitle(QString::fromUtf8(request.title.c_str()));
      if (record.window_class != nullptr && record.window_class->icon != nullptr) {
        sub->setWindowIcon(icon_of(record.window_class->icon));
      } else {
        // An explicit transparent icon keeps Qt from putting one of its own in the title bar.
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        sub->setWindowIcon(QIcon(blank));
      }
      // In its area already (hidden), so that its frame and the client size
      // inside it are final when WM_CREATE asks.
      if (twindow_handle* area = live_record(request.parent); area != nullptr && area->mdi_area)
        area->mdi_area->addSubWindow(sub);
      sub->setGeometry(request.x, request.y, std::max(request.width, 1), std::max(request.height, 1));
      sub->ensurePolished();
      record.client = client;
      record.outer = sub;
      record.sub_window = sub;
      break;
    }
    case twindow_kind::dialog: {
      // Parented to the owner's top-level widget, so the dialog stays above it. Qt would delete
      // the dialog along with that parent, which is one reason why destroy_tree ends owned windows
      // first.
      auto* dialog = new tdialog_widget(window, top_level_widget(request.owner));
      dialog->setWindowTitle(QString::fromUtf8(request.title.c_str()));
      dialog->setGeometry(request.x, request.y, std::max(request.width, 1), std::max(request.height, 1));
      record.client = dialog;
      record.outer = dialog;
      break;
    }
    case twindow_kind::control: {
      QWidget* widget = make_control_widget(window, parent_client);
      // Controls and plain windows may be empty (size 0), whereas the framed kinds above get at
      // least one pixel.
      widget->setGeometry(request.x, request.y, std::max(request.width, 0), std::max(request.height, 0));
      record.client = widget;
      record.outer = widget;
      break;
    }
    case twindow_kind::plain: {
      auto* client = new tsurface_widget(window, parent_client);
      client->setGeometry(request.x, request.y, std::max(request.width, 0), std::max(request.height, 0));
      record.client = client;
      record.outer = client;
      break;
    }
  }
  bind_widget(window, record.client);
  bind_widget(window, record.outer);
  // Qt would otherwise lay the widgets out when they are first shown. Doing it now gives the
  // client its final size before the surface is fitted to it.
  if (record.outer && record.outer->layout() != nullptr) record.outer->layout()->activate();
  fit_surface(record);
}

// The widget pointers are guarded, so one that Qt has already deleted tests as null and is
// skipped.
void unbind_all(twindow_handle& record) {
  if (record.client) unbind_widget(record.client);
  if (record.outer) unbind_widget(record.outer);
}

// WM_DESTROY to the window, then to its descendants; afterwards none of them
// is reachable.
void destroy_tree(HWND window) {
  twindow_handle* record = live_record(window);
  // Makes a second call from within WM_DESTROY harmless, as the window is already marked by then.
  if (record == nullptr || record->state == twindow_handle::tstate::destroying) return;
  // Windows it owns (its dialogs) go first: they cannot outlive their owner.
  std::vector<HWND> owned;
  // Collected first and destroyed afterwards, because destroying runs window procedures that may
  // create or destroy windows during the walk.
  for (const auto& r : all_window_records())
    if (r->owner == window && r->parent == nullptr && r->alive()) owned.push_back(r.get());
  for (HWND w : owned) DestroyWindow(w);
  // Those procedures may have destroyed this window too, so its state is checked again before
  // WM_DESTROY is sent.
  if (live_record(window) == nullptr || record->state == twindow_handle::tstate::destroying) return;
  record->state = twindow_handle::tstate::destroying;
  if (GetCapture() == window) ReleaseCapture();
  SendMessage(window, WM_DESTROY, 0, 0);
  // Walks a copy, since a procedure may destroy a sibling and so change the list. For A with
  // children B and D, where B holds C, WM_DESTROY reaches A, B, C, D in that order, while they are
  // marked dead as C, B, D, A.
  std::vector<HWND> children = record->children;
  for (HWND child : children) destroy_tree(child);
  record->state = twindow_handle::tstate::dead;
  // A dead record keeps only its bookkeeping: the picture goes now.
  record->surface = QImage();
  record->invalid = QRegion();
  record->erase = QRegion();
  unbind_all(*record);
}

}  // namespace

// For a child window this is the frame it sits in, not its own widget.
QWidget* top_level_widget(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || !record->outer) return nullptr;
  return record->outer->window();
}

// Builds the record, then the widgets, then sends WM_CREATE, and shows the window last. The result
// is null for an unknown class, a child without a live parent, or a window that refused or
// destroyed itself during WM_CREATE. The record is still read after such a destruction, so its
// storage must outlast the window.
HWND create_window(const tcreate_request& request) {
  platform_ensure_application();
  register_built_in_classes();
  const twindow_class* window_class = find_window_class(request.class_name);
  if (window_class == nullptr) return nullptr;
  if ((request.style & WS_CHILD) != 0 && live_record(request.parent) == nullptr) return nullptr;

  HWND window = new_window_record();
  twindow_handle& record = *window;
  record.window_class = window_class;
  record.proc = window_class->proc;
  record.kind = request.kind;
  record.style = request.style;
  record.ex_style = request.ex_style;
  record.instance = request.instance;
  record.parent = request.parent;
  record.owner = request.owner;
  record.text = request.title;
  // For a child window the menu argument carries the control id: 101 cast to HMENU becomes id 101.
  if ((request.style & WS_CHILD) != 0)
    record.id = static_cast<int>(reinterpret_cast<std::intptr_t>(request.menu));
  if (request.kind == twindow_kind::mdi_client) record.mdi = std::make_unique<tmdi_client_data>();
  if (request.kind == twindow_kind::dialog) record.dialog = std::make_unique<tdialog_data>();
  if (request.kind == twindow_kind::control) record.control = std::make_unique<tcontrol_data>();
  // Entered before WM_CREATE, so the window can be found among its parent's children by then.
  // DestroyWindow takes it out again if creation fails.
  if (request.parent != nullptr) request.parent->children.push_back(window);

  build_widgets(window, request);
  // The bar is attached before WM_CREATE because it takes height from the client area. From here
  // on the window owns the menu, and DestroyWindow destroys it.
  if (request.kind == twindow_kind::top_level && request.menu != nullptr) {
    record.menu = request.menu;
    attach_menu_bar(window, request.menu);
  }
  // The whole client area starts out as needing both erasing and painting.
  record.invalid = QRegion(0, 0, record.surface.width(), record.surface.height());
  record.erase = record.invalid;

  // The field order is that of the Win32 structure: height before width and y before x. The
  // structure is a local, so a procedure must not keep its address after WM_CREATE.
  CREATESTRUCT create{request.param, request.instance, request.menu, request.parent,
                      request.height, request.width, request.y, request.x,
                      static_cast<LONG>(request.style), record.text.c_str(),
                      window_class->name.c_str(), request.ex_style};
  LRESULT answer = SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
  // A procedure may both destroy the window and return -1, hence the check that it is still alive.
  if (answer == -1 && record.alive()) DestroyWindow(window);
  if (!record.alive()) return nullptr;
  record.state = twindow_handle::tstate::alive;
  record.created = true;

  if (request.kind == twindow_kind::mdi_child) return window;  // the client shows it
  if ((request.style & WS_VISIBLE) != 0 && record.outer) {
    record.visible = true;
    record.shown_once = true;
    record.outer->show();
    // Called again after show(), since the real frame margins may not be known before the window
    // is on screen.
    fit_frame(window);
  }
  // Hidden windows are told their size as well; MDI children have already returned above.
  report_size(window);
  return window;
}

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
  if (class_name == nullptr) return nullptr;
  platform_ensure_application();
  register_built_in_classes();
  twindow_handle* parent_record = live_record(parent);
  // Windows created inside an MDI client are sent through WM_MDICREATE, so that the client sets
  // them up as its children. The MDICLIENT class itself is excepted.
  if (parent_record != nullptr && parent_record->kind == twindow_kind::mdi_client &&
      std::string(class_name) != MDICLIENT_CLASS) {
    MDICREATESTRUCT create{class_name, title, instance, x, y, width, height, style,
                           reinterpret_cast<LPARAM>(param)};
    return reinterpret_cast<HWND>(
        SendMessage(parent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
  }
  tcreate_request request;
  request.ex_style = ex_style;
  request.class_name = class_name;
  request.title = title != nullptr ? title : "";
  request.style = style;
  request.x = x;
  request.y = y;
  request.width = width;
  request.height = height;
  // WS_CHILD decides what the given parent means. A child gets it as parent; another window gets
  // it as owner and has no parent.
  request.parent = (style & WS_CHILD) != 0 ? parent : nullptr;
  request.owner = (style & WS_CHILD) != 0 ? nullptr : parent;
  request.menu = menu;
  request.instance = instance;
  request.param = param;
  const twindow_class* window_class = find_window_class(class_name);
  if (window_class == nullptr) return nullptr;
  if (request.class_name == MDICLIENT_CLASS) {
    request.kind = twindow_kind::mdi_client;
  } else if ((style & WS_CHILD) != 0) {
    // Built-in classes are controls, except "#32770", whose child windows are made plain. A child
    // of a class the program registered is plain too.
    bool control = window_class->built_in && request.class_name != "#32770";
    request.kind = control ? twindow_kind::control : twindow_kind::plain;
  } else {
    request.kind = twindow_kind::top_level;
  }
  return create_window(request);
}

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu, instance,
                        param);
}

// Sends the destroy messages first, while the widgets still exist, then unlinks the record from
// its parent and deletes the widgets. FALSE means the window was already dead or on its way out.
BOOL DestroyWindow(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr || record->state == twindow_handle::tstate::destroying) return FALSE;
  if (record->kind == twindow_kind::mdi_child) {
    mdi_before_child_destroyed(window);
    // The call above may have led to the window's destruction. In that case the work is done, and
    // the answer is TRUE.
    record = live_record(window);
    if (record == nullptr || record->state == twindow_handle::tstate::destroying) return TRUE;
  }
  // Read before anything is destroyed, so that the end of this function can tell whether the
  // focused window was among those that went.
  HWND focus = GetFocus();
  destroy_tree(window);

  HWND parent = record->parent;
  if (twindow_handle* parent_record = reachable_record(parent)) {
    auto& siblings = parent_record->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  if (record->kind == twindow_kind::mdi_child) {
    if (record->sub_window) {
      // Qt's area is asked first whether it still holds the sub-window, because removing one it
      // doesn't know makes Qt print a warning.
      if (twindow_handle* client = reachable_record(parent);
          client && client->mdi_area && client->mdi_area->subWindowList().contains(record->sub_window))
        client->mdi_area->removeSubWindow(record->sub_window);
      delete record->sub_window.data();
    }
    mdi_refresh_window_list(parent);
  } else if (record->outer) {
    record->outer->hide();
    // Deletes the widgets of the descendants too, as they are its Qt children. Their records were
    // unbound in destroy_tree.
    delete record->outer.data();
  }
  if (record->kind == twindow_kind::top_level && record->menu != nullptr) {
    DestroyMenu(record->menu);
    // The record outlives the window, so it must not keep a handle to the destroyed menu.
    record->menu = nullptr;
  }
  // Focus goes to the owner only if the window that had it is now dead. Closing a dialog while one
  // of its fields has the focus is such a case; if the focus was elsewhere, it stays there.
  if (focus != nullptr && live_record(focus) == nullptr && record->owner != nullptr)
    SetFocus(record->owner);
  return TRUE;
}

// Turns FALSE as soon as destruction begins, although live_record still finds the record while
// WM_DESTROY is being handled.
BOOL IsWindow(HWND window) {
  twindow_handle* record = live_record(window);
  return record != nullptr && record->state != twindow_handle::tstate::destroying ? TRUE : FALSE;
}

// The parent takes precedence, and the owner is used for windows without one. A dead parent gives
// null rather than falling back to the owner.
HWND GetParent(HWND window) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return nullptr;
  if (record->parent != nullptr) return live_record(record->parent) ? record->parent : nullptr;
  return live_record(record->owner) ? record->owner : nullptr;
}

// Windows being destroyed are passed over, and siblings come in the order of the parent's list.
// With siblings a, b, c, GW_HWNDNEXT of c is null and GW_HWNDPREV of c is b. A window without a
// parent has no siblings here, so those four relations return null.
HWND GetWindow(HWND window, UINT relation) {
  twindow_handle* record = live_record(window);
  if (record == nullptr) return nullptr;
  auto first_alive = [](const std::vector<HWND>& list) -> HWND {
    for (HWND w : list)
      if (IsWindow(w)) return w;
    return nullptr;
  };
  switch (relation) {
    case GW_CHILD:
      return first_alive(record->children);
    case GW_OWNER:
      return record->parent == nullptr && IsWindow(record->owner) ? record->owner : nullptr;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      twindow_handle* parent = live_record(record->parent);
      if (parent == nullptr) return nullptr;
      std::vector<HWND> siblings;
      for (HWND w : parent->children)
        if (IsWindow(w)) siblings.push_back(w);
      auto at = std::find(siblings.begin(), siblings.end(), window);
      if (relation == GW_HWNDFIRST) return siblings.empty() ? nullptr : siblings.front();
      if (relation == GW_HWNDLAST) return siblings.empty() ? nullptr : siblings.back();
      // The window itself is missing from the list while it is being destroyed. First and last are
      // still answered above, but it has no next or previous.
      if (at == siblings.end()) return nullptr;
      if (relation == GW_HWNDNEXT) return at + 1 == siblings.end() ? nullptr : *(at + 1);
      return at == siblings.begin() ? nullptr : *(at - 1);
    }
    default:
      return nullptr;
  }
}

// FALSE means a dead parent or no procedure; a walk that the procedure cut short still returns
// TRUE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam) {
  twindow_handle* record = live_record(parent);
  if (record == nullptr || proc == nullptr) return FALSE;
  // The walk works on a list taken first, so the procedure may destroy
  // windows (those not yet visited are skipped when they are gone).
  std::vector<HWND> descendants;
  // Children are pushed in reverse so that they are popped in list order, each followed by its own
  // descendants. For children B and D, where B holds C, the stack starts as D, B and the visits
  // are B, C, D.
  std::vector<HWND> stack(record->children.rbegin(), record->children.rend());
  while (!stack.empty()) {
    HWND w = stack.back();
    stack.pop_back();
    descendants.push_back(w);
    if (twindow_handle* r = live_record(w)) stack.insert(stack.end(), r->children.rbegin(), r->children.rend());
  }
  for (HWND w : descendants) {
    if (!IsWindow(w)) continue;
    // A zero from the procedure ends the whole walk, not just the branch below this window.
    if (!proc(w, lparam)) break;
  }
  return TRUE;
}
