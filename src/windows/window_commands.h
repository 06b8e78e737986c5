#pragma once
// The commands the child windows answer themselves; every other command of
// their menus is the frame's.

// Graph windows.
constexpr unsigned int CM_PRINT = 14;  // no menu item
constexpr unsigned int CM_GRAPH_SETUP = 905;
constexpr unsigned int CM_COPY_TO_CLIPBOARD = 914;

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

// Wavelet plot window.
constexpr unsigned int CM_PLOT_HAAR = 1801;
constexpr unsigned int CM_PLOT_DAUB4 = 1802;
constexpr unsigned int CM_PLOT_DAUB6 = 1803;
constexpr unsigned int CM_STARTING_COMPONENT = 1804;
