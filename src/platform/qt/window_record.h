#pragma once
// What a window handle points at: the record of one window — its class,
// procedure, place in the tree, state, widgets and retained client-area
// picture — and the registry that owns every record. Records are never freed
// while the process runs (a dead one keeps only its bookkeeping), so a stale
// handle is always safe to ask about and is never confused with a newer window.

#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_user.h"


struct twindow_class {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HBRUSH background = nullptr;
  HCURSOR cursor = nullptr;
  HICON icon = nullptr;
  bool built_in = false;
};

enum class twindow_kind { plain, top_level, mdi_client, mdi_child, dialog, control };
enum class tcontrol_kind { none, push_button, check_box, radio_button, group_box, edit, static_text,
                           static_rect, list_box };

struct tmdi_client_data {
  HMENU window_menu = nullptr;  // popup that lists the children
  UINT first_child_id = 2000;
  HWND active = nullptr;
  std::vector<HWND> order;   // children in creation order, for the window list
  std::vector<HWND> recent;  // children from least to most recently active
  int default_placements = 0;
};

struct tdialog_data {
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  std::string template_name;
};

struct tcontrol_data {
  tcontrol_kind kind = tcontrol_kind::none;
  bool auto_button = false;
  bool default_button = false;
  bool notify = false;
  int group = 0;            // radio buttons of one group share the number
  int pending_top = -1;     // LB_SETTOPINDEX before the list was laid out
  WPARAM check = BST_UNCHECKED;
  QColor rect_color;        // static rectangles and frames
  bool frame_only = false;
};

struct twindow_handle {
  enum class tstate { creating, alive, destroying, dead };

  const twindow_class* window_class = nullptr;
  WNDPROC proc = nullptr;
  twindow_kind kind = twindow_kind::plain;
  tstate state = tstate::creating;
  bool created = false;   // WM_CREATE has returned: routed messages may flow
  bool visible = false;   // its own visibility (ancestors may still hide it)

  DWORD style = 0;
  DWORD ex_style = 0;
  int id = 0;
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;
  std::string text;
  HMENU menu = nullptr;  // the menu bar of a top-level window

  // `client` shows the client area (and holds the children's widgets);
  // `outer` is the widget that is moved, resized and shown — the same widget,
  // or the top-level window, MDI sub-window or dialog around the client.
  QPointer<QWidget> client;
  QPointer<QWidget> outer;
  QPointer<QMenuBar> menu_bar;
  QPointer<QMdiArea> mdi_area;
  QPointer<QMdiSubWindow> sub_window;

  QImage surface;
  QRegion invalid;     // the update region, in client coordinates
  QRegion erase;       // the part of it still to be erased
  QSize reported_size{-1, -1};  // the client size the last WM_SIZE told
  QSize outer_wanted{-1, -1};   // a top-level window's size with its frame
  QPoint origin_wanted;         // a top-level window's frame position ...
  bool origin_chosen = false;   // ... once one was given
  QMargins frame_fitted;        // the frame its client widget was last fitted into
  bool shown_once = false;      // a top-level window tells its size again when first shown

  std::unique_ptr<tmdi_client_data> mdi;
  std::unique_ptr<tdialog_data> dialog;
  std::unique_ptr<tcontrol_data> control;

  bool alive() const { return state == tstate::alive || state == tstate::creating; }
  // Messages may still reach it (it is alive, or inside its own WM_DESTROY).
  bool reachable() const { return state != tstate::dead; }
};

// --- the registry -----------------------------------------------------------------

HWND new_window_record();
// The record behind a handle the layer gave out and that is not dead; null
// otherwise (also for pointers the layer never gave out).
twindow_handle* live_record(HWND window);
twindow_handle* reachable_record(HWND window);
// The window a widget belongs to (walking up to the nearest one that is a
// window's client or outer widget), or null.
HWND window_of_widget(const QWidget* widget);
void bind_widget(HWND window, QWidget* widget);
void unbind_widget(const QWidget* widget);
// Every window ever made, oldest first (dead ones included).
const std::vector<std::unique_ptr<twindow_handle>>& all_window_records();

// --- classes ------------------------------------------------------------------------

const twindow_class* find_window_class(const std::string& name);
void register_built_in_classes();

// --- the client-area picture ----------------------------------------------------------

// Brings the surface to the client widget's size: old content kept, new parts
// white.
void fit_surface(twindow_handle& record);
QColor erase_color(const twindow_handle& record, bool* erases);
// The frame around a top-level widget: the window manager's once the window
// is on the screen, before that the last one seen on any window (the fixed
// offscreen frame when none was seen, and always offscreen).
QMargins frame_margins(const QWidget* outer);
// Places a top-level window's client widget so that its frame has the size
// and position it was asked for, and keeps doing so whenever the window
// manager changes the frame (it is known only once the window is shown).
void fit_frame(HWND window);
// Reports a changed client size with WM_SIZE (once WM_CREATE has returned).
void report_size(HWND window);

// --- messages -------------------------------------------------------------------------

// Runs `task` at the next safe point of a message loop (never inside a Qt
// event handler). Qt event handlers use this to turn input into messages.
void post_task(std::function<void()> task);
// Runs the queued tasks; true when any ran.
bool run_tasks();
// Erases and validates the update region, then sends WM_PAINT.
void deliver_paint(HWND window);
// One turn of a modal loop: Qt events (waiting for them when `wait`), tasks,
// posted messages and paints of every window. False when WM_QUIT is pending.
bool pump_once(bool wait);

// Control held with a key message (bit 28 of lParam, ours).
constexpr LPARAM key_ctrl_flag = LPARAM(1) << 28;

// --- MDI -------------------------------------------------------------------------------

LRESULT mdi_client_proc(HWND client, UINT msg, WPARAM wparam, LPARAM lparam);
HWND mdi_create_child(HWND client, const MDICREATESTRUCT* create);
void mdi_before_child_destroyed(HWND child);
void mdi_refresh_window_list(HWND client);
// The MDI client whose child `window` is, or null.
HWND mdi_client_of(HWND window);
// Qt's sub-window activation (by a click) becomes the layer's activation.
void mdi_follow_qt_activation(HWND client);

// --- menus -----------------------------------------------------------------------------

// Shows `menu` as the bar of the top-level window (null: no bar).
void attach_menu_bar(HWND window, HMENU menu);
// The window-list entries of the MDI client's current window menu.
void set_window_list(HMENU popup, const std::vector<std::pair<UINT, std::string>>& entries,
                     UINT checked_id);
void clear_window_list(HMENU popup);

// --- dialogs and controls ---------------------------------------------------------------

LRESULT dialog_window_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT button_proc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT edit_proc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT static_proc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT list_box_proc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam);

// Keyboard messages queued for another window while a modal dialog runs were
// typed ahead for the dialog (the keys came before it existed, behind the
// command that opened it): Return and Escape act on the innermost running
// dialog, other keys are dropped, as the window they name is blocked. True
// when the message was taken so.
bool dialog_takes_queued_key(const MSG& msg);

// Reports something modal that no script covers.
void report_unscripted(const std::string& what);

// The focus as the layer knows it.
void install_focus_tracking();

// --- creation (window_lifecycle.cpp) -----------------------------------------------------

struct tcreate_request {
  DWORD ex_style = 0;
  std::string class_name;
  std::string title;
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = nullptr;
  HWND owner = nullptr;
  HMENU menu = nullptr;  // the menu bar, or a child's id
  HINSTANCE instance = nullptr;
  void* param = nullptr;
  twindow_kind kind = twindow_kind::plain;
};

// Builds the window and its widgets, sends WM_CREATE and (when it survived)
// shows it if WS_VISIBLE and reports its size. Null when creation failed.
HWND create_window(const tcreate_request& request);
// The widget of a control (dialog_controls.cpp), a child of `parent`.
QWidget* make_control_widget(HWND control, QWidget* parent);
// The top-level Qt window that shows `window`, or null.
QWidget* top_level_widget(HWND window);
// The picture of an icon handle (cursors.cpp).
QIcon icon_of(HICON icon);
