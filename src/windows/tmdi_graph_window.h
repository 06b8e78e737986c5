#pragma once
// The base of every picture-showing MDI child: a drawing context on the
// client area, an off-screen copy of the last picture drawn (a memory context
// with a bitmap) from which the window repaints itself, copying to the
// clipboard, and the graph setup values with the "Graph Setup" list that
// edits them.
//
// Pictures are never drawn on WM_PAINT. A subclass draws when the user asks
// for it: graph_setup(&graph_window) (acquire the context, lay out), draw into
// graph_window.hdc, then save_image_to_bitmap(), which copies the client area
// into hbitmap and releases the context. WM_PAINT only stretches hbitmap over
// the client area.

#include <memory>

#include "framework/mdi_child_window.h"
#include "image/rgb_picture.h"
#include "plot/graph_setup.h"
#include "plot/graph_window_struct.h"

class object_list;

class tmdi_graph_window : public tmdi_child_window {
 public:
  tmdi_graph_window(HWND hwnd, tmdi_manager* manager, const char* title);

  // Creates memory_dc; 0 (after a message) when it could not be made.
  int respond_wm_create(HWND hwnd) override;
  // 905 graph setup, 914 copy to clipboard, 915 save image as, 14 print;
  // the rest to the base.
  int respond_wm_command(WPARAM id, LPARAM lparam) override;
  // Stretches the saved picture over the current client area.
  int respond_wm_paint() override;
  // Releases the held context, memory_dc and hbitmap.
  int respond_wm_destroy(HWND hwnd) override;

  // Copies the client area (the layout's size) into a new hbitmap and
  // releases the context; 1, or 0 after a message (the context stays held).
  virtual int save_image_to_bitmap();
  // Puts what the client area shows now on the clipboard as a bitmap.
  virtual int OnCopyToClipboard();
  // Command 14, which no menu carries: nothing to do.
  virtual int respond_wm_print();
  // The "Graph Setup" list; 1 for OK (the window is invalidated), 0 for
  // Cancel, which keeps the values already edited.
  virtual int respond_wm_graph_setup();
  ~tmdi_graph_window() override;
  // "&Save Image As...": picture_to_save() into a file the user names; 1
  // when written, 0 when cancelled or after a message.
  virtual int OnSaveImageAs();
  // The window's picture at full size: the saved picture (hbitmap); false
  // when there is none yet.
  virtual bool picture_to_save(trgb_picture& picture);

  HDC memory_dc;  // owned
  HBITMAP hbitmap;  // owned; the saved picture, null until the first save
  graph_window_struct graph_window;
  graph_setup_rec setup_rec;
  std::unique_ptr<object_list> item_collection;  // of ttyped_data_obj*, owned with its items
  int selected_item;  // the list dialog's selection (with item_collection, its tlist_box_data)

 private:
  void release_gdi_objects();

  HGDIOBJ memory_dc_bitmap_ = nullptr;  // what memory_dc held before its first picture
};
