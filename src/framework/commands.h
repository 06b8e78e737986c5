#pragma once
// The command numbers of the program: every menu item, the print request and
// the first window-list entry. The menus (resources_menus.cpp) and every
// window that answers a command use these names; the child windows' own
// commands live with them (windows/window_commands.h).

#include "windows/window_commands.h"

// Answered by the frame.
constexpr unsigned int CM_QUIT = 13;
constexpr unsigned int CM_ABOUT = 22;
constexpr unsigned int CM_TILE = 30;
constexpr unsigned int CM_CASCADE = 31;
constexpr unsigned int CM_ARRANGE_ICONS = 32;
constexpr unsigned int CM_CLOSE_ALL = 33;

// Open a new child window of a kind (the frame's type list).
constexpr unsigned int CM_OPEN_IMAGE = 1700;
constexpr unsigned int CM_OPEN_WAVELET = 1709;
constexpr unsigned int CM_OPEN_ZEROTREE_ENCODER = 1807;
constexpr unsigned int CM_OPEN_ZEROTREE_DECODER = 1808;
constexpr unsigned int CM_OPEN_PLOT = 1800;
constexpr unsigned int CM_OPEN_SUBTRACTION = 1718;

// The MDI client numbers its window-list entries from here.
constexpr unsigned int CM_FIRST_CHILD = 2000;
