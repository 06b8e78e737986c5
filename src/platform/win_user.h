#pragma once
// The window side of the Win32-style layer: window classes and procedures,
// messages and the message loop, the MDI client, menus, modal dialogs from
// templates, cursors, mouse capture and the clipboard. Message numbers and
// constants carry their usual Win32 values, so code written against them reads
// as it always has; everything behind them runs on Qt Widgets.

#include <cstdint>

#include "platform/message_seam.h"
#include "platform/win_types.h"

using INT_PTR = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;
using HANDLE = void*;
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// --- window classes ---------------------------------------------------------

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // erases invalidated parts of the client area
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

// Registers a class under its name; 0 when the name is taken or missing.
// "MDICLIENT" and the dialog control classes ("BUTTON", "EDIT", "STATIC",
// "LISTBOX") are built in.
ATOM RegisterClass(const WNDCLASS* wndclass);

// --- window styles ----------------------------------------------------------

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// --- creation and destruction -----------------------------------------------

struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// Creates a window. WM_CREATE (lParam: the CREATESTRUCT) is sent before this
// returns; a window procedure that answers -1, or destroys the window while
// handling it, makes creation fail with null. For a child window `menu` is its
// control id. A WS_CHILD window with a null parent fails.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);

// Destroys the windows it owns (its dialogs) first, then sends WM_DESTROY to
// the window and to each of its descendants, parents before children; after
// that no message reaches any of them and IsWindow answers FALSE. An MDI
// child hands activation on before it goes.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// --- messages ---------------------------------------------------------------

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_USER = 0x0400;

// WM_SIZE: wParam says how, lParam = MAKELPARAM(client width, client height).
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Mouse messages: lParam = MAKELPARAM(x, y) in client coordinates, wParam the
// keys and buttons held.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(LOWORD(lp)); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(HIWORD(lp)); }

// Virtual key codes the layer itself reports.
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F6 = 0x75;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// Calls the window procedure at once and returns its answer; 0 for a dead
// window.
LRESULT SendMessage(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
// Queues the message for GetMessage; FALSE for a dead window. A null window
// posts a thread message (msg.hwnd null), dispatched to nobody.
BOOL PostMessage(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
// Makes the next GetMessage answer WM_QUIT with wParam = `code`.
void PostQuitMessage(int code);
// Waits for the next message (posted messages first, then WM_PAINT for
// windows with an invalid area); FALSE for WM_QUIT. Qt events — menu choices,
// close boxes, resizes, mouse — are turned into messages while it waits.
// Headless, where no input can come, a wait with nothing left to happen is
// reported (headless.h) and answered with WM_QUIT, wParam (WPARAM)-1.
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
// Like GetMessage but never waits: FALSE when no message is ready.
// PM_REMOVE takes the message off the queue.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

// The standard MDI keys arrive as WM_KEYDOWN with Ctrl held: Ctrl+F4 closes
// the active child, Ctrl+F6 activates the next. TRUE when `msg` was one.
BOOL TranslateMDISysAccel(HWND mdi_client, MSG* msg);
// The program's resources hold no accelerator tables: LoadAccelerators gives
// null and TranslateAccelerator never translates.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR table_name);
int TranslateAccelerator(HWND window, HACCEL table, MSG* msg);

// The default processing of every message a window procedure leaves alone:
// WM_CLOSE destroys the window, WM_PAINT validates, WM_QUERYENDSESSION answers
// TRUE, WM_SETTEXT/WM_GETTEXT set and read the caption.
LRESULT DefWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);

// --- window tree and state --------------------------------------------------

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

HWND GetParent(HWND window);
// GW_CHILD: the first (oldest) child; GW_HWNDNEXT/PREV: siblings in creation
// order; GW_OWNER: the owner of an owned pop-up (dialogs), never of a child.
HWND GetWindow(HWND window, UINT relation);
// Calls `proc` for every descendant of `parent`, depth first; it stops when
// `proc` answers FALSE. Windows destroyed during the walk are skipped.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam);

BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int max_count);
int GetWindowTextLength(HWND window);

// Client rectangle: left and top 0, right and bottom the client size.
BOOL GetClientRect(HWND window, RECT* rect);
// The window's rectangle in screen coordinates, frame included. Offscreen,
// where no window manager draws frames, every top-level window and dialog
// counts a fixed frame around its client widget: a 4-pixel border and a
// 22-pixel title bar (SM_CXFRAME, SM_CYFRAME, SM_CYCAPTION).
BOOL GetWindowRect(HWND window, RECT* rect);
// Grows a client rectangle to the window rectangle that holds it: for WS_CHILD
// styles the frame of an MDI child, for others the frame of a top-level
// window (the window manager's, as far as it is known yet), with a menu bar
// when `menu` is TRUE. Styles without WS_CAPTION / WS_THICKFRAME count no
// frame. FALSE for a null rectangle.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);

// Marks `rect` (null: the whole client area) invalid; with `erase` the part is
// filled with the class background brush before the next WM_PAINT.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Marks `rect` (null: all) valid again; BeginPaint does this for its window.
BOOL ValidateRect(HWND window, const RECT* rect);
// The bounding box of the invalid area (empty rect and FALSE when valid).
// With `erase` the pending erase is carried out now.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when part of the window is invalid.
BOOL UpdateWindow(HWND window);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
// TRUE when the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
// Positions are in the parent's client coordinates (screen for top-level
// windows and dialogs); sizes are of the whole window, frame included.
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// The window whose menu bar or keyboard input is active.
HWND GetActiveWindow();

// --- system metrics, cursors, icons, capture -----------------------------------

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CYMENU = 15;
// Screen size: the primary screen's, or the configured headless size
// (headless.h) when one is set. The frame metrics are those of a top-level
// window (left border, bottom border, title bar above the top border), the
// menu metric the height of a one-line menu bar.
int GetSystemMetrics(int index);

// Stock cursor and icon names for LoadCursor(NULL, …) and LoadIcon(NULL, …).
inline constexpr LPCSTR IDC_ARROW = "#32512";
inline constexpr LPCSTR IDC_WAIT = "#32514";
inline constexpr LPCSTR IDI_APPLICATION = "#32512";

// Null instance: a stock cursor (IDC_ARROW, IDC_WAIT — Qt's busy cursor).
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// Sets the cursor shown over the whole program and returns the one before.
HCURSOR SetCursor(HCURSOR cursor);
// Null instance: the stock application icon; otherwise the icon resource
// registered under `name` (win_resources.h), null when there is none.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// Sends every mouse message to `window` until ReleaseCapture.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// --- the MDI client ------------------------------------------------------------

struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;  // popup that lists the open children
  UINT idFirstChild;  // command of the first entry of that list
};

struct MDICREATESTRUCT {
  LPCSTR szClass;
  LPCSTR szTitle;
  HINSTANCE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};

// Class "MDICLIENT" (a child of the frame, lParam of creation: a
// CLIENTCREATESTRUCT*) answers:
// - WM_MDICREATE (lParam: MDICREATESTRUCT*): creates, shows and activates a
//   child; answers it, or null when creation failed or the child was
//   destroyed during its own WM_CREATE. No routed message (WM_SIZE, WM_PAINT,
//   WM_MDIACTIVATE, …) reaches the child before its WM_CREATE has returned.
// - WM_MDIDESTROY (wParam: the child): destroys it and activates the next.
// - WM_MDIACTIVATE (wParam: the child): activates it. Every change of the
//   active child sends WM_MDIACTIVATE to the child losing activation and then
//   to the child gaining it, each with wParam = the child losing and lParam =
//   the child gaining (null when there is none).
// - WM_MDIGETACTIVE: the active child or null.
// - WM_MDISETMENU (wParam: frame menu, lParam: window-list popup): puts the
//   menu on the frame and lists the children in the popup; answers the menu
//   shown before. Null for either keeps what is shown.
// - WM_MDITILE, WM_MDICASCADE, WM_MDIICONARRANGE (minimised children lined
//   up along the bottom), WM_MDIRESTORE (wParam: the child), WM_MDINEXT,
//   WM_MDIMAXIMIZE.
constexpr LPCSTR MDICLIENT_CLASS = "MDICLIENT";

// Default procedure of the frame: window-list commands (idFirstChild and up)
// activate their child; WM_CLOSE destroys the frame.
LRESULT DefFrameProc(HWND frame, HWND mdi_client, UINT msg, WPARAM wparam, LPARAM lparam);
// Default procedure of an MDI child: WM_CLOSE destroys it through the client.
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wparam, LPARAM lparam);

// --- menus ---------------------------------------------------------------------

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

// Loads a menu resource (win_resources.h) into a new menu of popups; null
// when there is none. The menu lives until DestroyMenu or until the window
// showing it is destroyed.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
BOOL DestroyMenu(HMENU menu);
// The popup at `position` (from 0), or null.
HMENU GetSubMenu(HMENU menu, int position);
// Sets or clears the check mark of an item (searched through the popups when
// MF_BYCOMMAND); answers the previous state (MF_CHECKED or MF_UNCHECKED), or
// (DWORD)-1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_GRAYED bits of an item, or (UINT)-1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// Command of the item at `position`; (UINT)-1 for popups and separators.
UINT GetMenuItemID(HMENU menu, int position);
// The item's text with its "&" marks; answers its length.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int max_count, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The menu bar of a top-level window, and putting one there.
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
// Shows changes of the window's menu (the menu bar follows every change at
// once, so this only confirms the window is alive).
BOOL DrawMenuBar(HWND window);

// --- dialogs -------------------------------------------------------------------

// Dialog styles (the window styles above apply as well).
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_CENTER = 0x0800;

// Control classes of dialog templates.
inline constexpr LPCSTR BUTTON_CLASS = "BUTTON";
inline constexpr LPCSTR EDIT_CLASS = "EDIT";
inline constexpr LPCSTR STATIC_CLASS = "STATIC";
inline constexpr LPCSTR LISTBOX_CLASS = "LISTBOX";

// Static control styles.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_GRAYRECT = 0x0005;
constexpr DWORD SS_WHITERECT = 0x0006;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_GRAYFRAME = 0x0008;
constexpr DWORD SS_WHITEFRAME = 0x0009;
constexpr DWORD SS_TYPEMASK = 0x001F;

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;

// List box styles.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;

// Button messages and states; notification BN_CLICKED.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;

// List box messages (indices from 0); notifications LBN_SELCHANGE, LBN_DBLCLK.
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;

// Edit notification.
constexpr WORD EN_CHANGE = 0x0300;

// Builds the dialog from the template `template_name` (win_resources.h),
// sends WM_INITDIALOG (lParam: `init_param`) to `proc`, shows it modal over
// `owner` and runs its own message loop until EndDialog; answers EndDialog's
// result. Answers -1 at once, showing nothing, when the template is missing.
// Controls report WM_COMMAND (wParam: MAKEWPARAM(id, notification), lParam:
// the control); Escape and the close box send IDCANCEL, Enter the default
// push button (IDOK when there is none). A dialog may open another dialog
// from inside its procedure.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc,
                       LPARAM init_param);
INT_PTR DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
// Ends the modal loop of `dialog` with `result` once the procedure returns.
BOOL EndDialog(HWND dialog, INT_PTR result);

constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
  return static_cast<WPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
// Copies at most max_count - 1 characters and terminates; answers the count.
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max_count);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam);
// Checks `check` and clears every other button from `first` to `last`.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// --- clipboard ------------------------------------------------------------------

constexpr UINT CF_BITMAP = 2;

BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
// CF_BITMAP: the clipboard takes the bitmap (the caller must not delete it)
// and Qt's clipboard receives its picture. Needs an open clipboard.
HANDLE SetClipboardData(UINT format, HANDLE data);
// CF_BITMAP: a bitmap the clipboard keeps owning, or null.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
BOOL CloseClipboard();
