/*
 * Gives a setup record its starting values and exposes its fields as editable rows. A static table
 * pairs each row's name with a field offset and a value kind; adding the offset to the record's
 * address yields the pointer through which the row reads and edits the live field. Nothing is
 * copied back, so an edit takes effect in the record itself.
 */
#include "plot/graph_setup.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "messages/object_list.h"
#include "plot/typed_data.h"

// Sets each field of the record, so it may be passed in uninitialised. The three print texts start
// empty and have no row in the table below.
void init_graph_setup(graph_setup_rec* setup) {
  setup->x_min = 0.0f;
  setup->x_max = 1.0f;
  setup->y_min = 0.0f;
  setup->y_max = 1.0f;
  setup->scale_window_from_data = 1;
  setup->use_nice_numbers = 1;
  setup->label_x_axis = 1;
  setup->label_y_axis = 1;
  setup->show_title = 1;
  // strcpy checks no length: a default may have at most 20 characters for an axis label and 40 for
  // the title.
  std::strcpy(setup->x_axis_label, "X");
  std::strcpy(setup->y_axis_label, "Y");
  std::strcpy(setup->graph_title, "Graph Title");
  setup->print_header[0] = '\0';
  setup->print_subheader[0] = '\0';
  setup->print_footer[0] = '\0';
  setup->show_x_tic_marks = 1;
  setup->show_y_tic_marks = 1;
  setup->label_x_tic_marks = 1;
  setup->label_y_tic_marks = 1;
  setup->x_tic_size = 0.0f;
  setup->y_tic_size = 0.0f;
  setup->show_x_max_min = 0;
  setup->show_y_max_min = 0;
  // Width 6 with 3 decimals writes 0.5 as " 0.500", while -1.25 fills the field exactly.
  setup->x_display_len = 6;
  setup->y_display_len = 6;
  setup->x_display_dec_places = 3;
  setup->y_display_dec_places = 3;
  setup->show_x_grid_lines = 0;
  setup->show_y_grid_lines = 0;
  setup->line_color = RGB(0, 0, 0);
  setup->text_color = RGB(0, 0, 0);
  setup->back_color = RGB(255, 255, 255);
}

namespace {

struct tsetup_row {
  const char* name;
  std::size_t offset;  // of the edited field in graph_setup_rec
  // Must agree with the field's C++ type, because value_str casts the address by this kind alone:
  // bool_type reads an int, rgb_color_type a COLORREF.
  tdata_type type;
  unsigned int width;
};

#define KOR_ROW(name, field, type, width) {name, offsetof(graph_setup_rec, field), type, width}
// Row order fixes the ids, from 1 for "X Min" to 29 for "Back Color"; a row inserted in between
// shifts the ids after it.
constexpr tsetup_row setup_rows[] = {
    KOR_ROW("X Min", x_min, float_type, 8),
    KOR_ROW("X Max", x_max, float_type, 8),
    KOR_ROW("Y Min", y_min, float_type, 8),
    KOR_ROW("Y Max", y_max, float_type, 8),
    KOR_ROW("Scale Window from Data?", scale_window_from_data, bool_type, 4),
    KOR_ROW("Use Nice Numbers?", use_nice_numbers, bool_type, 4),
    KOR_ROW("Label X Axis?", label_x_axis, bool_type, 4),
    KOR_ROW("Label Y Axis?", label_y_axis, bool_type, 4),
    KOR_ROW("Show Title?", show_title, bool_type, 4),
    KOR_ROW("X Axis Label", x_axis_label, string_type, 20),
    KOR_ROW("Y Axis Label", y_axis_label, string_type, 20),
    KOR_ROW("Graph Title", graph_title, string_type, 40),
    KOR_ROW("Show X Tic Marks?", show_x_tic_marks, bool_type, 4),
    KOR_ROW("Show Y Tic Marks?", show_y_tic_marks, bool_type, 4),
    KOR_ROW("Label X Tic Marks?", label_x_tic_marks, bool_type, 4),
    KOR_ROW("Label Y Tic Marks?", label_y_tic_marks, bool_type, 4),
    KOR_ROW("X Tic Size", x_tic_size, float_type, 8),
    KOR_ROW("Y Tic Size", y_tic_size, float_type, 8),
    KOR_ROW("Show X Grid Lines?", show_x_grid_lines, bool_type, 4),
    KOR_ROW("Show Y Grid Lines?", show_y_grid_lines, bool_type, 4),
    KOR_ROW("Show X Max-Min?", show_x_max_min, bool_type, 4),
    KOR_ROW("Show Y Max-Min?", show_y_max_min, bool_type, 4),
    KOR_ROW("X Display Len", x_display_len, int_type, 3),
    KOR_ROW("Y Display Len", y_display_len, int_type, 3),
    KOR_ROW("X Display Dec Places", x_display_dec_places, int_type, 3),
    KOR_ROW("Y Display Dec Places", y_display_dec_places, int_type, 3),
    KOR_ROW("Line Color", line_color, rgb_color_type, 17),
    KOR_ROW("Text Color", text_color, rgb_color_type, 17),
    KOR_ROW("Back Color", back_color, rgb_color_type, 17),
};
#undef KOR_ROW

}  // namespace

// The rows point into `setup`, which must therefore stay at its address for as long as they are
// used.
void graph_setup_to_collection(graph_setup_rec* setup, object_list* list) {
  char* base = reinterpret_cast<char*>(setup);
  int id = 0;
  // The unique_ptr owns a row until add_item returns non-zero; release() then leaves it to the
  // list, while a refused row is deleted at the end of the pass.
  for (const tsetup_row& row : setup_rows) {
    // Counted before the allocation, so a row left out does not renumber the next: without row 3,
    // the following one is still 4.
    ++id;
    // Without memory for a row, that row is left out; the others still work.
    std::unique_ptr<ttyped_data_obj> item(new (std::nothrow) ttyped_data_obj(
        base + row.offset, row.name, id, row.type, row.width, 0, 4, 0.0f, 0.0f, "", 1));
    // Lists hold setup values as editable lines (what the data list dialog reads).
    if (item && list->add_item(static_cast<teditable_line*>(item.get())) != 0) item.release();
  }
}
