#pragma once
// The frame a window manager draws around a top-level window, as it announces
// it on X11 (_NET_FRAME_EXTENTS).

#include <QMargins>
#include <QWidget>
#include <functional>

// True, with the frame in `frame`, when the window is on an X server and its
// window manager announced a frame for it.
bool window_manager_frame(const QWidget* outer, QMargins& frame);

// Calls `changed` (later, from the event loop) with the window whenever a
// window manager announces a new frame for one of the program's windows.
// One listener for the process; a second call replaces it.
void on_frame_announced(std::function<void(WId)> changed);
