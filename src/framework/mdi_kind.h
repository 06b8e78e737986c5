#pragma once
// What start-up hands a kind's factory when it builds the kind's manager.
// A kind plugs into the program with one row of the kinds table
// (app/window_kinds.cpp) naming its factory.

#include <functional>
#include <memory>

#include "platform/handles.h"

class tmdi_frame_window;
class tmdi_manager;

struct tmanager_context {
  HINSTANCE instance;
  tmdi_frame_window* frame;
  // The manager built before this one for a window class, or null (the
  // subtraction kind reads the image, compression and decoding managers).
  std::function<tmdi_manager*(const char* class_name)> built_manager;
};

using tmake_manager = std::unique_ptr<tmdi_manager> (*)(const tmanager_context& context);
