#pragma once
// The small records of the MDI layer: the kinds of child window the frame can
// open, and a manager's record of one live child.

#include <memory>

#include "platform/handles.h"

class tmdi_child_window;

// One openable kind: the command that opens it, its window class and the
// title a new window gets first. The start-up code owns the nodes, which it
// allocates with malloc.
struct tmdi_type_list_tag {
  int command_id;
  const char* class_name;
  const char* title;
  tmdi_type_list_tag* next;  // null ends the list
};

// Frees every node from `head` on (null: nothing).
void free_mdi_type_list_struct(tmdi_type_list_tag* head);

// A registered child window and the object that serves it. The manager owns
// the record, the record owns the object.
struct child_window_struct {
  HWND hwnd;
  std::unique_ptr<tmdi_child_window> window;
};
