/*
 * Checks the graph settings record in two stages: init_graph_setup fills a graph_setup_rec with
 * defaults, then graph_setup_to_collection builds a list of editable rows over it. Each row
 * checked holds the address of a field, not a copy, so a later change to the record shows up when
 * the row rebuilds its text. The record must therefore be initialised before the list is built and
 * must outlive the rows. Rows are counted from 1, and their order is fixed by the expected texts.
 */
#include "plot/graph_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "messages/object_list.h"
#include "plot/typed_data.h"

namespace {

// Gives each test a default record and the rows built over it. Test bodies may change the record
// freely, since SetUp runs anew for each of them.
class setup_collection : public ::testing::Test {
 protected:
  void SetUp() override {
    init_graph_setup(&setup);
    graph_setup_to_collection(&setup, &list);
  }
  // Empties the list while setup still exists, because the rows point into it.
  void TearDown() override { list.delete_all(); }

  // The index starts at 1. Neither cast is checked at run time, so an entry of another kind would
  // be misread here.
  ttyped_data_obj* row(unsigned int i) { return static_cast<ttyped_data_obj*>(static_cast<teditable_line*>(list.at(i))); }

  graph_setup_rec setup;
  object_list list{graph_setup_collection_size};
};

}  // namespace

TEST(graph_setup, defaults) {
  graph_setup_rec s;
  // Fills the record with a non-zero pattern first, so a field that init_graph_setup forgets fails
  // its check instead of passing as a chance 0 or empty string.
  std::memset(&s, 0x5A, sizeof s);
  init_graph_setup(&s);
  EXPECT_EQ(s.x_min, 0.0f);
  EXPECT_EQ(s.x_max, 1.0f);
  EXPECT_EQ(s.y_min, 0.0f);
  EXPECT_EQ(s.y_max, 1.0f);
  EXPECT_EQ(s.scale_window_from_data, 1);
  EXPECT_EQ(s.use_nice_numbers, 1);
  EXPECT_EQ(s.label_x_axis, 1);
  EXPECT_EQ(s.label_y_axis, 1);
  EXPECT_EQ(s.show_title, 1);
  EXPECT_STREQ(s.x_axis_label, "X");
  EXPECT_STREQ(s.y_axis_label, "Y");
  EXPECT_STREQ(s.graph_title, "Graph Title");
  EXPECT_STREQ(s.print_header, "");
  EXPECT_STREQ(s.print_subheader, "");
  EXPECT_STREQ(s.print_footer, "");
  EXPECT_EQ(s.show_x_tic_marks, 1);
  EXPECT_EQ(s.show_y_tic_marks, 1);
  EXPECT_EQ(s.label_x_tic_marks, 1);
  EXPECT_EQ(s.label_y_tic_marks, 1);
  EXPECT_EQ(s.x_tic_size, 0.0f);
  EXPECT_EQ(s.y_tic_size, 0.0f);
  EXPECT_EQ(s.show_x_max_min, 0);
  EXPECT_EQ(s.show_y_max_min, 0);
  EXPECT_EQ(s.x_display_len, 6);
  EXPECT_EQ(s.y_display_len, 6);
  EXPECT_EQ(s.x_display_dec_places, 3);
  EXPECT_EQ(s.y_display_dec_places, 3);
  EXPECT_EQ(s.show_x_grid_lines, 0);
  EXPECT_EQ(s.show_y_grid_lines, 0);
  EXPECT_EQ(s.line_color, RGB(0, 0, 0));
  EXPECT_EQ(s.text_color, RGB(0, 0, 0));
  EXPECT_EQ(s.back_color, RGB(255, 255, 255));
}

TEST_F(setup_collection, the_29_display_lines_in_order) {
  // A line is the name, a colon, a space and the value in its field: 0 in 8 places with 4 decimals
  // is "  0.0000", hence the three spaces after "X Min:". The print header, subheader and footer
  // have no row.
  const std::vector<std::string> expected = {
      "X Min:   0.0000",
      "X Max:   1.0000",
      "Y Min:   0.0000",
      "Y Max:   1.0000",
      "Scale Window from Data?: Yes",
      "Use Nice Numbers?: Yes",
      "Label X Axis?: Yes",
      "Label Y Axis?: Yes",
      "Show Title?: Yes",
      "X Axis Label: X",
      "Y Axis Label: Y",
      "Graph Title: Graph Title",
      "Show X Tic Marks?: Yes",
      "Show Y Tic Marks?: Yes",
      "Label X Tic Marks?: Yes",
      "Label Y Tic Marks?: Yes",
      "X Tic Size:   0.0000",
      "Y Tic Size:   0.0000",
      "Show X Grid Lines?: No",
      "Show Y Grid Lines?: No",
      "Show X Max-Min?: No",
      "Show Y Max-Min?: No",
      "X Display Len:   6",
      "Y Display Len:   6",
      "X Display Dec Places:   3",
      "Y Display Dec Places:   3",
      "Line Color: RGB(0,0,0)",
      "Text Color: RGB(0,0,0)",
      "Back Color: RGB(255,255,255)",
  };
  // Must be an ASSERT: with fewer rows, the loop below would ask for entries that are not there.
  ASSERT_EQ(list.get_count(), 29u);
  for (unsigned int i = 1; i <= 29; ++i) {
    EXPECT_EQ(row(i)->get_display_str(), expected[i - 1]) << "row " << i;
    EXPECT_EQ(row(i)->id, static_cast<int>(i));
    EXPECT_EQ(row(i)->listed, 1);
    EXPECT_EQ(row(i)->check_range, 0);
    EXPECT_EQ(row(i)->decimals, 4);
    EXPECT_STREQ(row(i)->file_filter, "");
  }
}

TEST_F(setup_collection, rows_edit_the_fields_of_the_record) {
  struct tcase {
    unsigned int id;
    void* field;
    tdata_type type;
    unsigned int width;
  } cases[] = {
      {1, &setup.x_min, float_type, 8},          {5, &setup.scale_window_from_data, bool_type, 4},
      {10, setup.x_axis_label, string_type, 20}, {12, setup.graph_title, string_type, 40},
      {17, &setup.x_tic_size, float_type, 8},    {21, &setup.show_x_max_min, bool_type, 4},
      {23, &setup.x_display_len, int_type, 3},   {26, &setup.y_display_dec_places, int_type, 3},
      {29, &setup.back_color, rgb_color_type, 17},
  };
  for (const tcase& c : cases) {
    // Compares addresses: the row has to edit the record itself.
    EXPECT_EQ(row(c.id)->data, c.field) << "row " << c.id;
    EXPECT_EQ(row(c.id)->type, c.type) << "row " << c.id;
    EXPECT_EQ(row(c.id)->width, c.width) << "row " << c.id;
  }
  // The rows were built before these changes, so the new texts show that get_display_str reads the
  // fields again. -3 in 3 places is " -3", which gives two spaces after the colon.
  setup.back_color = RGB(0, 128, 255);
  setup.x_display_len = -3;
  EXPECT_STREQ(row(29)->get_display_str(), "Back Color: RGB(0,128,255)");
  EXPECT_STREQ(row(23)->get_display_str(), "X Display Len:  -3");
}

TEST(graph_setup, a_list_without_room_keeps_what_fits) {
  graph_setup_rec setup;
  init_graph_setup(&setup);
  // Room for 5 of the 29 rows; the first five must stay, in order, and the rest be dropped.
  object_list small(5);
  graph_setup_to_collection(&setup, &small);
  ASSERT_EQ(small.get_count(), 5u);
  EXPECT_STREQ(static_cast<ttyped_data_obj*>(static_cast<teditable_line*>(small.at(5)))->name, "Scale Window from Data?");
  // No fixture here, so the test frees its rows itself.
  small.delete_all();
}
