#pragma once
// The drawing context every graph window embeds: the device context of its
// client area while one is held, the client layout (border, plot rectangle,
// rows and columns for numbers, labels, title and status lines) and the world
// window of the axes. Coordinates are device pixels of the client area, row 0
// at the top.
//
// A drawing pass starts with graph_setup (which acquires the context and
// lays the client area out), draws, and ends when the window copies the
// client area into its off-screen picture and calls release_dc.

#include "platform/win_types.h"

struct graph_window_struct {
  HDC hdc;  // owned while not null: obtained by GetDC for hwnd
  HWND hwnd;
  RECT client_rect;
  RECT plot_rect;  // interior of the border; pictures start at its top-left pixel
  RECT iter_rect;  // the box of the second status line
  SIZE text_size;  // extent of "XX.XXXX" in the context's font
  float win_x_min;
  float win_y_min;
  float win_x_max;
  float win_y_max;
  float win_x_range;
  float win_y_range;
  int client_width;
  int client_height;
  int start_col;
  int end_col;
  int title_row;
  int start_row;
  int end_row;
  int first_col;
  int last_col;
  int last_row;
  int first_row;
  int no_of_rows;
  int no_of_cols;
  int iter_row_1;
  int iter_row_2;
  int iter_col;
  int x_label_row;
  int mid_col;
  int y_label_col;
  int mid_row;
  int x_tic_len;
  int y_tic_len;
  int x_margin;
  int y_margin;
};

// The text whose extent sets the margins and the strips for numbers.
constexpr const char* graph_layout_text = "XX.XXXX";

// Fractions of the client width or height (32-bit floats on purpose: their
// products are formed in double, so 300 x 0.62 lies just above 186).
extern const float rstart_col;
extern const float rstart_row;
extern const float riter_row_1;
extern const float riter_col;

// A record for `hwnd` with no context held and every layout field zero.
graph_window_struct make_graph_window_struct(HWND hwnd);

// Releases a held context first, then GetDC and the one-pixel-per-unit
// isotropic mapping; 1, or 0 after a "UWGRSET" box.
int set_dc_and_mode(graph_window_struct* gw);
// Releases the held context, if any; hdc becomes null.
void release_dc(graph_window_struct* gw);
// Acquires a context when none is held and lays the client area out from its
// size and the extent of graph_layout_text; 0 when no context could be had.
// The context stays held.
int graph_setup(graph_window_struct* gw);
// The layout arithmetic of graph_setup alone: every layout field of `gw`
// from the client rectangle and the text extent (nothing else is touched).
void graph_layout(graph_window_struct* gw, const RECT& client_rect, SIZE text_size);
