// The resource registry: menus, dialog templates, icons and bitmaps by name.

#include <QImage>
#include <map>

#include "platform/qt/window_surface.h"
#include "platform/win_resources.h"

// The contents don't matter; GetModuleHandle needs an object whose address can serve as the
// handle.
struct tinstance_handle {
  int unused = 0;
};

namespace {

// Each kind has its own map, so a menu and a dialog may share a name. Map elements stay put when
// others are added, so the pointers that the find functions return survive later registrations
// under other names.
struct tregistry {
  std::map<std::string, std::vector<tmenu_entry>> menus;
  std::map<std::string, tdialog_template> dialogs;
  std::map<std::string, std::vector<unsigned char>> bitmaps;
  std::map<std::string, std::vector<unsigned char>> icons;
};

// Built on first use, so code that registers resources during static initialization finds a ready
// registry, whatever the order of the source files.
tregistry& registry() {
  static tregistry r;
  return r;
}

// Returns a pointer into the map, not a copy. It is null for an unknown name, and the map keeps
// ownership.
template <typename T>
const T* find_in(const std::map<std::string, T>& map, const std::string& name) {
  auto found = map.find(name);
  return found == map.end() ? nullptr : &found->second;
}

tdialog_control control(std::string class_name, std::string text, int id, int x, int y, int cx,
                        int cy, DWORD style) {
  tdialog_control c;
  c.class_name = std::move(class_name);
  c.text = std::move(text);
  c.id = id;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.style = style;
  return c;
}

}  // namespace

tmenu_entry menu_item(UINT id, std::string text, UINT flags) {
  tmenu_entry e;
  e.kind = tmenu_entry::tkind::command;
  e.id = id;
  e.text = std::move(text);
  e.flags = flags;
  return e;
}

tmenu_entry menu_separator() {
  tmenu_entry e;
  e.kind = tmenu_entry::tkind::separator;
  return e;
}

// The items are complete when they are passed in, so nested menus are built from the inside out.
tmenu_entry menu_popup(std::string text, std::vector<tmenu_entry> items) {
  tmenu_entry e;
  e.kind = tmenu_entry::tkind::popup;
  e.text = std::move(text);
  e.items = std::move(items);
  return e;
}

// Registering a name again replaces the earlier content; the other register functions do the same.
void register_menu(const std::string& name, std::vector<tmenu_entry> bar) {
  registry().menus[name] = std::move(bar);
}

const std::vector<tmenu_entry>* find_menu_resource(const std::string& name) {
  return find_in(registry().menus, name);
}

tdialog_control dialog_static(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return control(STATIC_CLASS, std::move(text), id, x, y, cx, cy, style);
}

// The border and tab stop are added to the caller's style, so they can't be turned off from
// outside. The list box builder works the same way.
tdialog_control dialog_edit(int id, int x, int y, int cx, int cy, DWORD style) {
  return control(EDIT_CLASS, "", id, x, y, cx, cy, style | WS_BORDER | WS_TABSTOP);
}

tdialog_control dialog_push_button(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return control(BUTTON_CLASS, std::move(text), id, x, y, cx, cy, BS_PUSHBUTTON | WS_TABSTOP | style);
}

tdialog_control dialog_default_button(std::string text, int id, int x, int y, int cx, int cy,
                                      DWORD style) {
  return control(BUTTON_CLASS, std::move(text), id, x, y, cx, cy, BS_DEFPUSHBUTTON | WS_TABSTOP | style);
}

// A group box takes no style and gets no tab stop, as it is a frame rather than something to
// operate.
tdialog_control dialog_group_box(std::string text, int id, int x, int y, int cx, int cy) {
  return control(BUTTON_CLASS, std::move(text), id, x, y, cx, cy, BS_GROUPBOX);
}

// Unlike the push buttons, a radio button gets no tab stop by itself; a caller that wants one
// passes WS_TABSTOP in the style.
tdialog_control dialog_auto_radio(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return control(BUTTON_CLASS, std::move(text), id, x, y, cx, cy, BS_AUTORADIOBUTTON | style);
}

tdialog_control dialog_list_box(int id, int x, int y, int cx, int cy, DWORD style) {
  return control(LISTBOX_CLASS, "", id, x, y, cx, cy, style | WS_BORDER | WS_TABSTOP);
}

tdialog_control dialog_control(std::string class_name, std::string text, int id, int x, int y,
                               int cx, int cy, DWORD style) {
  return control(std::move(class_name), std::move(text), id, x, y, cx, cy, style);
}

void register_dialog(const std::string& name, tdialog_template dialog) {
  registry().dialogs[name] = std::move(dialog);
}

const tdialog_template* find_dialog_template(const std::string& name) {
  return find_in(registry().dialogs, name);
}

void register_bitmap(const std::string& name, std::vector<unsigned char> file_bytes) {
  registry().bitmaps[name] = std::move(file_bytes);
}

void register_icon(const std::string& name, std::vector<unsigned char> file_bytes) {
  registry().icons[name] = std::move(file_bytes);
}

const std::vector<unsigned char>* find_bitmap_resource(const std::string& name) {
  return find_in(registry().bitmaps, name);
}

const std::vector<unsigned char>* find_icon_resource(const std::string& name) {
  return find_in(registry().icons, name);
}

// The instance is ignored, since resources are found by name alone. The bytes are decoded anew on
// each call, and the result is null for a null or unknown name, empty bytes or data that doesn't
// decode.
HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
  if (name == nullptr) return nullptr;
  const std::vector<unsigned char>* bytes = find_bitmap_resource(name);
  if (bytes == nullptr || bytes->empty()) return nullptr;
  platform_ensure_application();
  QImage image;
  // The format is fixed to BMP, so the registered bytes must be a whole BMP file with its file
  // header. The conversion gives the bitmap 32-bit pixels whatever depth the file has.
  if (!image.loadFromData(bytes->data(), static_cast<int>(bytes->size()), "BMP")) return nullptr;
  return bitmap_from_image(image.convertToFormat(QImage::Format_RGB32));
}

// This ends the life of the registered entries, so pointers obtained from the find functions must
// not be used afterwards.
void clear_resources() { registry() = tregistry{}; }

// The module name is ignored: the same handle comes back for each call.
HINSTANCE GetModuleHandle(LPCSTR) {
  static tinstance_handle program;
  return &program;
}
