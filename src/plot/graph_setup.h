#pragma once
// How a graph window draws its graph: the world window, labels and title,
// tic marks, grid lines, number formats and colours. Every graph window embeds
// one record and edits it through the typed values of its setup collection.

#include "platform/win_types.h"

class object_list;

struct graph_setup_rec {
  float x_min;
  float x_max;
  float y_min;
  float y_max;
  int scale_window_from_data;
  int use_nice_numbers;
  int label_x_axis;
  int label_y_axis;
  int show_title;
  char x_axis_label[21];
  char y_axis_label[21];
  char graph_title[41];
  char print_header[256];
  char print_subheader[256];
  char print_footer[256];
  int show_x_tic_marks;
  int show_y_tic_marks;
  int label_x_tic_marks;
  int label_y_tic_marks;
  float x_tic_size;
  float y_tic_size;
  int show_x_max_min;
  int show_y_max_min;
  int x_display_len;
  int y_display_len;
  int x_display_dec_places;
  int y_display_dec_places;
  int show_x_grid_lines;
  int show_y_grid_lines;
  COLORREF line_color;
  COLORREF text_color;
  COLORREF back_color;
};

// The capacity a setup collection is created with (29 rows are used).
constexpr unsigned int graph_setup_collection_size = 36;

void init_graph_setup(graph_setup_rec* setup);

// Appends the 29 editable rows (ttyped_data_obj, ids 1 to 29, stored as
// teditable_line pointers) to `list`, each pointing into `setup`. A row the
// list has no room for is released again and not added. The caller releases
// the rows with `delete_all`.
void graph_setup_to_collection(graph_setup_rec* setup, object_list* list);
