#pragma once
// The command numbers of the program: every menu item, the print request and
// the first window-list entry. The menus (resources_menus.cpp) and every
// window that answers a command use these names.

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

// Graph windows.
constexpr unsigned int CM_PRINT = 14;  // no menu item
constexpr unsigned int CM_GRAPH_SETUP = 905;
constexpr unsigned int CM_COPY_TO_CLIPBOARD = 914;
constexpr unsigned int CM_SAVE_IMAGE_AS = 915;

// Image and subtraction windows.
constexpr unsigned int CM_RUN = 1701;
constexpr unsigned int CM_BITMAP_INFO = 1703;
constexpr unsigned int CM_STRETCH = 1705;

// Wavelet compression, encoder and decoder windows.
constexpr unsigned int CM_SHOW_GRAY_IMAGE = 1706;
constexpr unsigned int CM_COMPRESSION_PERCENT = 1710;
constexpr unsigned int CM_WAVELET_COMPRESS = 1750;
constexpr unsigned int CM_SHOW_TRANSFORM = 1799;
constexpr unsigned int CM_WAVELET_TYPE = 1805;
constexpr unsigned int CM_THRESHOLD_PERCENT = 1806;
constexpr unsigned int CM_PROGRESSIVE_DECODING = 1809;
constexpr unsigned int CM_MAX_BIT_PLANE = 1811;
constexpr unsigned int CM_SHOW_BIT_PLANES = 1812;
constexpr unsigned int CM_PLOT_RATE_DISTORTION = 1813;

// Wavelet plot window.
constexpr unsigned int CM_PLOT_HAAR = 1801;
constexpr unsigned int CM_PLOT_DAUB4 = 1802;
constexpr unsigned int CM_PLOT_DAUB6 = 1803;
constexpr unsigned int CM_STARTING_COMPONENT = 1804;

// The MDI client numbers its window-list entries from here.
constexpr unsigned int CM_FIRST_CHILD = 2000;
