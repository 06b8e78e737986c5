// A small program on the Win32-style layer: a frame with an MDI client, a
// "lines" child and a "picture" child whose menus swap as they take turns
// being active, each drawing through device contexts (lines and text, a BMP
// file through CreateDIBitmap and StretchBlt), and a screenshot of it all.
//
//   layer_demo <screenshot.png> [<file.bmp>]
//
// Exits 0 when every check held and the screenshot was written.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/win32.h"

namespace {

// Menu items carry these numbers and frame_proc receives them back as WM_COMMAND. They have to
// stay below 2000, where the numbers of the window list begin.
constexpr UINT cmd_new_lines = 100;
constexpr UINT cmd_new_picture = 101;
constexpr UINT cmd_quit = 13;
constexpr UINT cmd_tile = 30;

// Set while the frame handles WM_CREATE; open_child and child_proc send their messages to it, so
// no child can be opened earlier.
HWND the_client = nullptr;
// Loaded in main before the frame is created, because frame_proc already reads this one during
// WM_CREATE.
HMENU frame_menu = nullptr;
HMENU lines_menu = nullptr;
HMENU picture_menu = nullptr;
// The whole file as read in main. It stays empty without a second argument, and draw_picture then
// shows only its label.
std::vector<unsigned char> bmp_file;

// A DIB header with room for the largest colour table after it.
struct tdib_info {
  BITMAPINFO info;
  RGBQUAD more_colours[255];
};
int failures = 0;

// Reports a failure and carries on, so one run shows all that went wrong; main turns the count
// into the exit code.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "layer_demo: %s\n", what);
    ++failures;
  }
}

void register_demo_menus() {
  auto file = [] {
    return menu_popup("&File", {menu_item(cmd_new_lines, "New &Lines Window"),
                                menu_item(cmd_new_picture, "New &Picture Window"), menu_separator(),
                                menu_item(cmd_quit, "&Quit")});
  };
  register_menu("DemoFrameMenu", {file()});
  // The Window popup has to stay third in both child menus: child_proc fetches it with
  // GetSubMenu(menu, 2) as the place for the list of open windows.
  register_menu("DemoLinesMenu", {file(), menu_popup("&Lines", {menu_item(200, "&Thick", MF_CHECKED)}),
                                  menu_popup("&Window", {menu_item(cmd_tile, "&Tile")})});
  register_menu("DemoPictureMenu", {file(), menu_popup("&Picture", {menu_item(300, "&Stretch")}),
                                    menu_popup("&Window", {menu_item(cmd_tile, "&Tile")})});
}

// Each child draws its whole picture when it is painted.
void draw_lines(HWND window, HDC dc) {
  RECT r;
  GetClientRect(window, &r);
  HBRUSH back = CreateSolidBrush(RGB(250, 250, 235));
  FillRect(dc, &r, back);
  DeleteObject(back);
  for (int i = 0; i < 12; ++i) {
    HPEN pen = CreatePen(PS_SOLID, 1 + i % 3, RGB(20 * i, 90, 255 - 20 * i));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 10, 40 + i * 12, nullptr);
    LineTo(dc, r.right - 10, 40 + (11 - i) * 12);
    // The old pen goes back first, since a GDI object must not be deleted while a device context
    // has it selected.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  SetTextColor(dc, RGB(120, 0, 0));
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  const char* title = "Lines through the GDI calls";
  TextOut(dc, r.right / 2, 8, title, static_cast<int>(std::string(title).size()));
  LOGFONT font{};
  // A negative height asks for the size of the characters and not of the whole text cell. The
  // angles below are in tenths of a degree, so 900 turns the text to run upward.
  font.lfHeight = -14;
  font.lfEscapement = 900;
  font.lfOrientation = 900;
  HFONT up = CreateFontIndirect(&font);
  HGDIOBJ old_font = SelectObject(dc, up);
  SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
  TextOut(dc, 14, r.bottom - 10, "upward", 6);
  SelectObject(dc, old_font);
  DeleteObject(up);
}

void draw_picture(HWND window, HDC dc) {
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // 54 bytes are the 14 of the file header and the 40 of the info header; anything shorter has no
  // pixels to show.
  if (bmp_file.size() > 54) {
    // The headers sit at offsets 10 and 14 of the file: copied out, not cast.
    DWORD offset = 0;
    std::memcpy(&offset, bmp_file.data() + 10, sizeof offset);
    tdib_info dib{};
    // Copies at most the 1064 bytes of the block (40 of header and 256 colours of 4 bytes) and
    // never past the end of the file. What a short file does not fill stays zero.
    std::memcpy(&dib, bmp_file.data() + 14, std::min(sizeof dib, bmp_file.size() - 14));
    HBITMAP bitmap = offset < bmp_file.size() ? CreateDIBitmap(dc, &dib.info.bmiHeader, CBM_INIT,
                                                               bmp_file.data() + offset, &dib.info, DIB_RGB_COLORS)
                                              : nullptr;
    check(bitmap != nullptr, "the BMP did not become a bitmap");
    if (bitmap != nullptr) {
      BITMAP size{};
      GetObject(bitmap, sizeof size, &size);
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, bitmap);
      BitBlt(dc, 10, 30, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
      // The same bitmap at half size, 10 pixels to the right of the full-size copy.
      StretchBlt(dc, 20 + size.bmWidth, 30, size.bmWidth / 2, size.bmHeight / 2, memory, 0, 0, size.bmWidth,
                 size.bmHeight, SRCCOPY);
      // Taken out of the memory context before either is deleted, as with the pens above.
      SelectObject(memory, old);
      DeleteDC(memory);
      DeleteObject(bitmap);
    }
  }
  SetBkColor(dc, RGB(255, 255, 0));
  RECT label{10, 4, 300, 24};
  // ETO_OPAQUE fills the whole label rectangle with the yellow background, not just the area
  // behind the letters. 26 is the length of the text.
  ExtTextOut(dc, 12, 6, ETO_OPAQUE | ETO_CLIPPED, &label, "BMP through CreateDIBitmap", 26, nullptr);
}

// The shared window procedure of both child kinds; lines_proc and picture_proc add only the menu
// and the drawing function.
LRESULT child_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam, HMENU menu, void (*draw)(HWND, HDC)) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also marks the window as up to date. Without the pair, WM_PAINT would keep
      // coming.
      HDC dc = BeginPaint(window, &ps);
      draw(window, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_MDIACTIVATE: {
      // On a switch both children get this message, and lparam names the one being activated. The
      // loser puts the frame menu back and the winner then installs its own, so the menu is right
      // also when no child is left.
      bool gaining = reinterpret_cast<HWND>(lparam) == window;
      HMENU shown = gaining ? menu : frame_menu;
      HMENU list = gaining ? GetSubMenu(menu, 2) : GetSubMenu(frame_menu, 0);
      SendMessage(the_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(shown), reinterpret_cast<LPARAM>(list));
      // WM_MDISETMENU changes the menu without redrawing the bar.
      DrawMenuBar(GetParent(the_client));
      return 0;
    }
    default:
      break;
  }
  return DefMDIChildProc(window, msg, wparam, lparam);
}

LRESULT lines_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return child_proc(w, m, wp, lp, lines_menu, draw_lines); }
LRESULT picture_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return child_proc(w, m, wp, lp, picture_menu, draw_picture);
}

HWND open_child(const char* class_name, const char* title) {
  MDICREATESTRUCT mcs{class_name, title, GetModuleHandle(nullptr), CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  return reinterpret_cast<HWND>(SendMessage(the_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

LRESULT frame_proc(HWND frame, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE: {
      // Gives the client the menu that lists the open windows and the number of the first child.
      // Later children count up from 2000, which is why main can pick 2000 to activate the lines
      // window.
      CLIENTCREATESTRUCT ccs{GetSubMenu(frame_menu, 0), 2000};
      the_client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), frame,
                                reinterpret_cast<HMENU>(1), GetModuleHandle(nullptr), &ccs);
      return 0;
    }
    case WM_COMMAND:
      switch (wparam) {
        case cmd_new_lines:
          open_child("DemoLines", "Lines");
          return 0;
        case cmd_new_picture:
          open_child("DemoPicture", "Picture");
          return 0;
        case cmd_tile:
          SendMessage(the_client, WM_MDITILE, 0, 0);
          return 0;
        case cmd_quit:
          // Quit goes the same way as closing the frame: WM_CLOSE destroys the window, WM_DESTROY
          // posts the quit message, and the loop in main ends.
          SendMessage(frame, WM_CLOSE, 0, 0);
          return 0;
        default:
          break;
      }
      // Unknown commands must still reach DefFrameProc below, which handles the window list
      // entries from 2000 on.
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefFrameProc(frame, the_client, msg, wparam, lparam);
}

void register_class(const char* name, WNDPROC proc) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  check(RegisterClass(&wc) != 0, "a class did not register");
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot = argc > 1 ? argv[1] : "layer_demo.png";
  if (argc > 2) {
    std::ifstream in(argv[2], std::ios::binary);
    bmp_file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Has to come before the frame is created, since the frame and the client take their sizes from
  // GetSystemMetrics.
  set_headless_screen_size(1024, 768);
  register_demo_menus();
  frame_menu = LoadMenu(GetModuleHandle(nullptr), "DemoFrameMenu");
  lines_menu = LoadMenu(GetModuleHandle(nullptr), "DemoLinesMenu");
  picture_menu = LoadMenu(GetModuleHandle(nullptr), "DemoPictureMenu");
  register_class("DemoFrame", frame_proc);
  register_class("DemoLines", lines_proc);
  register_class("DemoPicture", picture_proc);

  HWND frame = CreateWindow("DemoFrame", "Layer Demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, frame_menu,
                            GetModuleHandle(nullptr), nullptr);
  ShowWindow(frame, SW_SHOWNORMAL);
  UpdateWindow(frame);

  // What a user does: open both kinds from the menu, switch, tile.
  choose_menu_item(frame, cmd_new_lines);
  // Each menu choice is followed by a pump, so that the messages it caused are handled before the
  // menu is checked.
  pump_messages();
  check(GetMenu(frame) == lines_menu, "the lines window did not bring its menu");
  choose_menu_item(frame, cmd_new_picture);
  pump_messages();
  check(GetMenu(frame) == picture_menu, "the picture window did not bring its menu");
  choose_menu_item(frame, 2000);  // "&1 Lines" in the window list
  pump_messages();
  check(GetMenu(frame) == lines_menu, "activating from the window list did not swap the menu back");
  choose_menu_item(frame, cmd_tile);
  pump_messages();
  check(save_window_png(frame, screenshot) == TRUE, "the screenshot was not written");
  std::printf("layer_demo: screenshot in %s\n", screenshot.c_str());

  // Closing both children leaves the frame menu; Quit ends the loop.
  choose_menu_item(frame, cmd_quit);
  MSG msg;
  // GetMessage returns 0 for the quit message, whose wParam is the exit code given to
  // PostQuitMessage; the return statement below reads it from msg.
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // The MDI shortcuts are offered first, and a message they use up must not be dispatched again.
    if (!TranslateMDISysAccel(the_client, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  check(!IsWindow(frame), "the frame outlived Quit");
  DestroyMenu(lines_menu);
  DestroyMenu(picture_menu);
  // Success needs both a clean count of checks and a quit code of 0.
  return failures == 0 && msg.wParam == 0 ? 0 : 1;
}
