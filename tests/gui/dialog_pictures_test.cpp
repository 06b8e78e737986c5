// The dialogs as the windows use them, with their real captions, prompts and
// formats: what the user reads in each, and a picture of each for people to
// look at (widest numbers, longest prompts, the setup list scrolled down).

#include <gtest/gtest.h>

#include <string>

#include "dialogs/bool_dialog.h"
#include "dialogs/data_list_dialog.h"
#include "dialogs/input_functions.h"
#include "dialogs/num_input_dialog.h"
#include "messages/object_list.h"
#include "gui/gui_fixture.h"
#include "plot/graph_setup.h"

namespace {

using dialog_pictures = tgui_test;

// Captions longer than 127 characters would come back cut. The zeroed buffer gives an empty string
// if nothing is written.
std::string caption_of(HWND dialog) {
  char caption[128] = {};
  GetWindowText(dialog, caption, sizeof caption);
  return caption;
}

}  // namespace

TEST_F(dialog_pictures, compression_percent_with_its_widest_limits) {
  float percent = 10.0f;
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND d) {
        EXPECT_EQ(caption_of(d), "Compression Percent");
        EXPECT_EQ(item_text(d, 201), "Enter new compression percent");
        EXPECT_EQ(item_text(d, 200), " 10.0000");
        EXPECT_EQ(item_text(d, 202), "Max: 100.0000");
        EXPECT_EQ(item_text(d, 203), "Min:   0.0000");
        save_window_png(d, picture_path("use_compression_percent"));
      })
      .press(IDCANCEL);
  // The maximum comes before the minimum in the argument list. Cancel gives 0.
  EXPECT_EQ(numeric_dialog(nullptr, "Compression Percent", "Enter new compression percent", 8, 4, 0, 1, 100.0f,
                           0.0f, &percent),
            0);
}

TEST_F(dialog_pictures, string_and_boolean_editors_of_the_setup_values) {
  // 39 characters are the most that string_dialog stores for the length 40 passed below, since one
  // place goes to the terminator. This is therefore the longest title the field has to show.
  char title[41] = "A title of thirty-nine characters, long";
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND d) {
        EXPECT_EQ(caption_of(d), "Graph Title");
        // The caller passes the bare name "Graph Title"; string_dialog puts "Enter new " before it
        // and the colon after it.
        EXPECT_EQ(item_text(d, 201), "Enter new Graph Title:");
        EXPECT_EQ(item_text(d, 200), title);
        save_window_png(d, picture_path("use_graph_title"));
      })
      .press(IDCANCEL);
  EXPECT_EQ(string_dialog(nullptr, "Graph Title", "Graph Title", 40, title), 0);

  int flag = 1;
  user.expect_dialog("BOOLEAN_DLG")
      .inspect([&](HWND d) {
        EXPECT_EQ(caption_of(d), "Scale Window from Data?");
        EXPECT_EQ(item_text(d, 304), "Scale Window from Data?");
        save_window_png(d, picture_path("use_scale_window_from_data"));
      })
      .press(IDCANCEL);
  EXPECT_EQ(boolean_dialog(nullptr, "Scale Window from Data?", "Scale Window from Data?", flag), 0);
}

TEST_F(dialog_pictures, setup_list_scrolled_to_the_colours) {
  graph_setup_rec setup;
  init_graph_setup(&setup);
  object_list items(graph_setup_collection_size);
  graph_setup_to_collection(&setup, &items);
  // The list data points at items, so the collection has to outlive the dialog.
  tlist_box_data data{&items, 29};
  tdata_list_dialog dialog(nullptr, "Graph Setup", "Select Graph Parameter:", &data, 29);
  user.expect_dialog("LIST_DIALOG")
      .inspect([&](HWND d) {
        // LB_GETCURSEL counts from 0, so the 29 handed to the dialog comes back as 28.
        EXPECT_EQ(SendDlgItemMessage(d, tlist_dialog::list_id, LB_GETCURSEL, 0, 0), 28);
        save_window_png(d, picture_path("use_setup_list_end"));
      })
      .press(IDCANCEL);
  EXPECT_EQ(dialog.exec_dialog(), 0);
  // The items are released after exec_dialog has returned, when the list no longer needs their
  // texts.
  items.delete_all();
}
