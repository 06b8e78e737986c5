// Stand-ins for the window side's surface calls, for programs that link the
// drawing side without any windows (its own tests, tools). Weak: as soon as the
// window side is linked in, its definitions take over.

#include "platform/qt/window_surface.h"

__attribute__((weak)) QImage* window_surface(HWND) { return nullptr; }
__attribute__((weak)) void window_surface_changed(HWND) {}
