/*
 * Keeps an off-screen copy of what was drawn in a window and uses it for repainting and saving. A
 * drawing goes into graph_window.hdc, and save_image_to_bitmap then copies the client area into a
 * new bitmap that stays selected in memory_dc. Because GDI will not delete a bitmap that is still
 * selected, replacing and releasing pictures follow a fixed order built around memory_dc_bitmap_.
 * The clipboard copy is separate: it takes the pixels the window shows at that moment.
 */
#include "windows/tmdi_graph_window.h"

#include "dialogs/data_list_dialog.h"
#include "framework/commands.h"
#include "messages/message_box.h"
#include "messages/object_list.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "windows/bitmap_picture.h"
#include "windows/save_image_as.h"

namespace {

constexpr const char* save_caption = "tmdi_graph_window::save_image_to_bitmap";
constexpr const char* graph_caption = "tmdi_graph_window";

}  // namespace

tmdi_graph_window::tmdi_graph_window(HWND hwnd_, tmdi_manager* manager_, const char* title_)
    : tmdi_child_window(hwnd_, manager_, title_),
      memory_dc(nullptr),
      hbitmap(nullptr),
      graph_window(make_graph_window_struct(hwnd_)),
      selected_item(0) {
  // The values stand at their defaults even when there is no list to edit them.
  init_graph_setup(&setup_rec);
  item_collection = std::make_unique<object_list>(graph_setup_collection_size);
  graph_setup_to_collection(&setup_rec, item_collection.get());
}

tmdi_graph_window::~tmdi_graph_window() {
  // A window torn down without WM_DESTROY still gives its objects back.
  release_gdi_objects();
  if (item_collection) item_collection->delete_all();
}

int tmdi_graph_window::respond_wm_create(HWND) {
  // The window's context is needed only as the model for memory_dc, so it is released again on
  // both paths.
  graph_setup(&graph_window);
  memory_dc = CreateCompatibleDC(graph_window.hdc);
  if (memory_dc == nullptr) {
    message_puts(4, graph_caption, "Problem creating memory_dc.");
    release_dc(&graph_window);
    return 0;
  }
  release_dc(&graph_window);
  return 1;
}

int tmdi_graph_window::respond_wm_command(WPARAM id, LPARAM lparam) {
  switch (id) {
    case CM_GRAPH_SETUP: return respond_wm_graph_setup();
    case CM_COPY_TO_CLIPBOARD: return OnCopyToClipboard();
    case CM_SAVE_IMAGE_AS: return OnSaveImageAs();
    case CM_PRINT: return respond_wm_print();
    default: return tmdi_child_window::respond_wm_command(id, lparam);
  }
}

int tmdi_graph_window::respond_wm_paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (dc != nullptr && hbitmap != nullptr && memory_dc != nullptr) {
    RECT client{0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    // The source size is that of the stored layout, the target size that of the window now. A
    // layout of 800 x 600 painted into a client area of 400 x 300 is shown at half size.
    StretchBlt(dc, 0, 0, client.right, client.bottom, memory_dc, 0, 0, graph_window.client_rect.right,
               graph_window.client_rect.bottom, SRCCOPY);
  }
  EndPaint(hwnd, &paint);
  return 1;
}

int tmdi_graph_window::respond_wm_destroy(HWND) {
  release_gdi_objects();
  return 1;
}

// Runs from both WM_DESTROY and the destructor. Each handle is set to null once released, so the
// second call finds nothing left to do.
void tmdi_graph_window::release_gdi_objects() {
  release_dc(&graph_window);
  if (memory_dc != nullptr) {
    // A picture whose successor could not be selected is still in the context.
    HGDIOBJ selected = memory_dc_bitmap_ != nullptr ? SelectObject(memory_dc, memory_dc_bitmap_) : nullptr;
    if (selected != nullptr && selected != hbitmap) DeleteObject(selected);
    DeleteDC(memory_dc);
    memory_dc = nullptr;
    memory_dc_bitmap_ = nullptr;
  }
  // The bitmap is deleted only now, after the context that held it is gone.
  if (hbitmap != nullptr) {
    DeleteObject(hbitmap);
    hbitmap = nullptr;
  }
}

int tmdi_graph_window::save_image_to_bitmap() {
  if (graph_window.hdc == nullptr) {
    message_puts(4, save_caption, "Window DC not available.");
    return 0;
  }
  if (memory_dc == nullptr) {
    message_puts(4, save_caption, "Memory DC not available.");
    return 0;
  }
  // The old picture stays selected in memory_dc until the new one replaces it.
  hbitmap = nullptr;
  const int width = graph_window.client_rect.right;
  const int height = graph_window.client_rect.bottom;
  hbitmap = CreateCompatibleBitmap(graph_window.hdc, width, height);
  if (hbitmap == nullptr) {
    message_puts(4, save_caption, "Problem creating hbitmap.");
    return 0;
  }
  // SelectObject returns the bitmap it displaces. On the first save that is the context's own,
  // which is remembered so it can be put back at release; on later saves it is the previous
  // picture, which is no longer selected and can be deleted.
  HGDIOBJ old = SelectObject(memory_dc, hbitmap);
  if (old == nullptr) {
    // Never selected, so nothing would release it later.
    DeleteObject(hbitmap);
    hbitmap = nullptr;
    message_puts(4, save_caption, "Problem with SelectObject.");
    return 0;
  }
  if (memory_dc_bitmap_ == nullptr) memory_dc_bitmap_ = old;  // the context's own, a stock bitmap
  else DeleteObject(old);
  if (!StretchBlt(memory_dc, 0, 0, width, height, graph_window.hdc, graph_window.client_rect.left,
                  graph_window.client_rect.top, width, height, SRCCOPY)) {
    message_puts(4, save_caption, "Problem with StretchBlt.");
    return 0;
  }
  // The context is released only after a successful copy; the failure paths above leave it held.
  release_dc(&graph_window);
  return 1;
}

int tmdi_graph_window::OnCopyToClipboard() {
  OpenClipboard(hwnd);
  EmptyClipboard();
  const int width = graph_window.client_rect.right;
  const int height = graph_window.client_rect.bottom;
  HDC window_dc = nullptr;
  HDC clipboard_dc = nullptr;
  HBITMAP clipboard_bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  // The first step that fails sets this text, and the steps after it are skipped. Control still
  // reaches the common cleanup below, which frees whatever was made and closes the clipboard.
  const char* failure = nullptr;

  window_dc = GetDC(hwnd);
  if (window_dc == nullptr) failure = "Problem creating window_dc.";
  if (failure == nullptr) {
    clipboard_dc = CreateCompatibleDC(window_dc);
    if (clipboard_dc == nullptr) failure = "Problem creating clipboard_dc.";
  }
  if (failure == nullptr) {
    clipboard_bitmap = CreateCompatibleBitmap(window_dc, width, height);
    if (clipboard_bitmap == nullptr) failure = "Problem creating hclipboard_bitmap.";
  }
  if (failure == nullptr) {
    previous = SelectObject(clipboard_dc, clipboard_bitmap);
    if (previous == nullptr) failure = "Problem with clipboard SelectObject.";
  }
  if (failure == nullptr &&
      !StretchBlt(clipboard_dc, 0, 0, width, height, window_dc, graph_window.client_rect.left,
                  graph_window.client_rect.top, width, height, SRCCOPY)) {
    failure = "Problem with clipboard StretchBlt.";
  }
  // The bitmap must be out of clipboard_dc before it is handed to the clipboard or deleted.
  if (previous != nullptr) SelectObject(clipboard_dc, previous);
  if (failure == nullptr) {
    SetClipboardData(CF_BITMAP, clipboard_bitmap);  // the clipboard owns it now
    // Clearing the handle keeps the cleanup below from deleting a bitmap the clipboard now owns.
    clipboard_bitmap = nullptr;
  } else {
    message_puts(4, graph_caption, failure);
  }
  CloseClipboard();
  if (clipboard_bitmap != nullptr) DeleteObject(clipboard_bitmap);
  if (clipboard_dc != nullptr) DeleteDC(clipboard_dc);
  if (window_dc != nullptr) ReleaseDC(hwnd, window_dc);
  return failure == nullptr ? 1 : 0;
}

int tmdi_graph_window::respond_wm_print() { return 1; }

int tmdi_graph_window::respond_wm_graph_setup() {
  if (!item_collection) return 0;
  tlist_box_data data{item_collection.get(), selected_item};
  tdata_list_dialog dialog(hwnd, "Graph Setup", "Select Graph Parameter:", &data, 1);
  const int ok = dialog.exec_dialog();
  // The selection is stored even after Cancel, so the list opens next time at the same entry.
  selected_item = data.selected;
  if (ok == 0) return 0;  // the values edited so far keep their new values
  InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

bool tmdi_graph_window::picture_to_save(trgb_picture& picture) {
  // save_image_to_bitmap leaves the picture selected in memory_dc.
  return read_bitmap_picture(hbitmap, memory_dc, picture);
}

int tmdi_graph_window::OnSaveImageAs() {
  trgb_picture picture;
  // This call is virtual: an image window supplies the picture read from its file when no drawing
  // has been kept yet.
  picture_to_save(picture);
  return save_picture_as(hwnd, picture);
}
