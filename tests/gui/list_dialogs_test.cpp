// The list dialogs: choosing a line, and editing setup values in place.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/data_list_dialog.h"
#include "dialogs/list_dialog.h"
#include "dialogs/num_input_dialog.h"
#include "messages/object_list.h"
#include "gui/gui_fixture.h"
#include "plot/graph_setup.h"
#include "plot/typed_data.h"

namespace {

constexpr int list_id = tlist_dialog::list_id;

// Both message parameters are zero, so this serves only queries that need none, such as
// LB_GETCOUNT, LB_GETCURSEL and LB_GETTOPINDEX.
LRESULT list_message(HWND dialog, UINT msg) { return SendDlgItemMessage(dialog, list_id, msg, 0, 0); }

// The index counts from 0, one less than the line numbers the dialogs work with. LB_GETTEXT is
// told no buffer size, so a line must fit in 127 characters plus its terminator. The buffer starts
// zeroed, so an index without a line gives an empty string.
std::string list_line(HWND dialog, int index) {
  char buffer[128] = {};
  SendDlgItemMessage(dialog, list_id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

class list_dialogs : public tgui_test {
 protected:
  void SetUp() override {
    tgui_test::SetUp();
    for (int i = 1; i <= 40; ++i) lines.push_back("Line " + std::to_string(i));
    // The pointers are taken in a second loop, once the vector is full: a push_back after this
    // could move the strings and leave the pointers dangling.
    for (auto& line : lines) strings.add_item(line.data());
  }

  // Declared before strings, so it is destroyed after it and the texts outlive the list that was
  // given their addresses.
  std::vector<std::string> lines;
  object_list strings{40};
};

// Runs tdata_list_dialog over the items built from a graph setup record. An edit made through the
// dialog shows up in setup, which is what the tests compare afterwards.
class setup_list : public tgui_test {
 protected:
  void SetUp() override {
    tgui_test::SetUp();
    init_graph_setup(&setup);
    // The record must be filled first, since the items and their display lines are built from its
    // values.
    graph_setup_to_collection(&setup, &items);
  }
  void TearDown() override {
    // The items were created for this collection, so they are deleted here. The list_dialogs
    // fixture makes no such call, because its texts belong to a vector.
    items.delete_all();
    tgui_test::TearDown();
  }
  // Numbers run from 1, so item(1) is the line at list box index 0. The static casts check nothing
  // at run time: the id must name an existing ttyped_data_obj.
  ttyped_data_obj* item(unsigned int id) { return static_cast<ttyped_data_obj*>(static_cast<teditable_line*>(items.at(id))); }

  // The dialog is modal, so the answers for it and for the editors it opens must be scripted
  // before this call. Returns 1 after OK and 0 after Cancel. The dialog object ends with the
  // function, hence the copy of its selected line into last_selected.
  int run(int selected) {
    tlist_box_data data{&items, selected};
    tdata_list_dialog dialog(nullptr, "Graph Setup", "Select Graph Parameter:", &data, selected);
    const int answer = dialog.exec_dialog();
    last_selected = dialog.selected;
    return answer;
  }

  graph_setup_rec setup;
  object_list items{graph_setup_collection_size};
  // Starts at a value that no test expects, so a run that never stored its line cannot pass by
  // chance.
  int last_selected = -1;
};

}  // namespace

TEST_F(list_dialogs, the_chosen_line_shows_as_fifth_visible_line) {
  struct tcase {
    int selected;
    LRESULT cursel;
    LRESULT top;
  } cases[] = {{10, 9, 5}, {3, 2, 0}, {5, 4, 0}, {6, 5, 1}};
  for (const tcase& c : cases) {
    // The record starts at 0 while the constructor gets the line, so finding c.selected here
    // afterwards shows that the dialog wrote it.
    tlist_box_data data{&strings, 0};
    tlist_dialog dialog(nullptr, "Pick", "Pick a line:", &data, c.selected);
    user.expect_dialog("LIST_DIALOG")
        .inspect([&](HWND d) {
          EXPECT_EQ(list_message(d, LB_GETCOUNT), 40);
          EXPECT_EQ(list_message(d, LB_GETCURSEL), c.cursel) << c.selected;
          EXPECT_EQ(list_message(d, LB_GETTOPINDEX), c.top) << c.selected;
          EXPECT_EQ(list_line(d, 0), "Line 1");
          EXPECT_EQ(item_text(d, tlist_dialog::prompt_id), "Pick a line:");
          if (c.selected == 10) save_client_png(d, picture_path("list_dialog"));
        })
        .press(IDOK);
    EXPECT_EQ(dialog.exec_dialog(), 1);
    EXPECT_EQ(dialog.selected, c.selected);
    EXPECT_EQ(data.selected, c.selected);  // set_data handed the line to the caller's record
  }
}

TEST_F(list_dialogs, double_click_ends_with_that_line) {
  tlist_box_data data{&strings, 0};
  tlist_dialog dialog(nullptr, "Pick", "Pick a line:", &data, 10);
  user.expect_dialog("LIST_DIALOG").double_click(list_id, 2);
  EXPECT_EQ(dialog.exec_dialog(), 1);
  EXPECT_EQ(dialog.selected, 3);
}

TEST_F(list_dialogs, cancel_and_ok_without_a_line) {
  tlist_box_data data{&strings, 0};
  tlist_dialog cancelled(nullptr, "Pick", "Pick:", &data, 10);
  // The selection is moved before Cancel, so the 10 expected below shows that the move was
  // dropped.
  user.expect_dialog("LIST_DIALOG").select(list_id, 20).press(IDCANCEL);
  EXPECT_EQ(cancelled.exec_dialog(), 0);
  EXPECT_EQ(cancelled.selected, 10);

  tlist_dialog none(nullptr, "Pick", "Pick:", &data, 0);
  user.expect_dialog("LIST_DIALOG")
      .inspect([&](HWND d) { EXPECT_EQ(list_message(d, LB_GETCURSEL), LB_ERR); })
      .press(IDOK);
  EXPECT_EQ(none.exec_dialog(), 1);
  EXPECT_EQ(none.selected, 0);
}

TEST_F(setup_list, shows_the_29_display_lines) {
  user.expect_dialog("LIST_DIALOG")
      .inspect([&](HWND d) {
        char caption[64] = {};
        GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Graph Setup");
        EXPECT_EQ(item_text(d, tlist_dialog::prompt_id), "Select Graph Parameter:");
        // ASSERT_EQ returns from this lambda only, which spares the loop below from reading lines
        // that are not there.
        ASSERT_EQ(list_message(d, LB_GETCOUNT), 29);
        for (unsigned int i = 1; i <= 29; ++i) EXPECT_EQ(list_line(d, static_cast<int>(i) - 1), item(i)->display_str);
        EXPECT_EQ(list_line(d, 0), "X Min:   0.0000");
        EXPECT_EQ(list_line(d, 28), "Back Color: RGB(255,255,255)");
        EXPECT_EQ(list_message(d, LB_GETCURSEL), 0);
        save_client_png(d, picture_path("setup_list_dialog"));
      })
      .press(IDOK);
  EXPECT_EQ(run(1), 1);
  EXPECT_EQ(last_selected, 1);
}

TEST_F(setup_list, double_click_edits_in_place_and_cancel_keeps_the_edit) {
  // Scripts are queued in the order the dialogs open: the double click in the list opens the input
  // dialog scripted second. The steps after the double click run once that editor has closed, so
  // they see the new text. Selecting index 3 first proves that the double click moves the
  // selection back to 0.
  user.expect_dialog("LIST_DIALOG")
      .select(list_id, 3)
      .double_click(list_id, 0)
      .inspect([&](HWND d) {
        EXPECT_EQ(list_line(d, 0), "X Min:   2.5000");
        EXPECT_EQ(list_message(d, LB_GETCURSEL), 0);
        EXPECT_EQ(list_message(d, LB_GETCOUNT), 29);
      })
      .press(IDCANCEL);
  user.expect_dialog("INPUT_DIALOG")
      .inspect([&](HWND d) {
        char caption[64] = {};
        GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "X Min");
        EXPECT_EQ(item_text(d, 201), "X Min");
        // The value is padded to eight characters, which also accounts for the three spaces in the
        // list line "X Min:   0.0000".
        EXPECT_EQ(item_text(d, 200), "  0.0000");
        // the input dialog is owned by the list dialog, and each names itself
        // in its own class's global while both are open
        EXPECT_NE(GetWindow(d, GW_OWNER), nullptr);
        EXPECT_NE(this_data_list_dialog, nullptr);
        EXPECT_NE(this_num_input_dialog, nullptr);
        // A tdata_list_dialog is announced only in its own global, not in the one of tlist_dialog.
        EXPECT_EQ(this_list_dialog, nullptr);
      })
      .set_text(200, "2.5")
      .press(IDOK);
  // Cancel gives 0, yet x_min holds 2.5: the editor's OK writes straight to the record, and
  // cancelling the list does not undo it. The value has an exact float form, so plain equality
  // works.
  EXPECT_EQ(run(1), 0);
  EXPECT_EQ(setup.x_min, 2.5f);
  EXPECT_EQ(this_data_list_dialog, nullptr);
  EXPECT_EQ(this_num_input_dialog, nullptr);
}

TEST_F(setup_list, cancelled_editor_leaves_value_and_line) {
  user.expect_dialog("LIST_DIALOG")
      .double_click(list_id, 0)
      .inspect([&](HWND d) { EXPECT_EQ(list_line(d, 0), "X Min:   0.0000"); })
      .press(IDOK);
  // The typed 9 is dropped by the editor's Cancel. The list's own answer is separate, so run still
  // returns 1.
  user.expect_dialog("INPUT_DIALOG").set_text(200, "9").press(IDCANCEL);
  EXPECT_EQ(run(1), 1);
  EXPECT_EQ(setup.x_min, 0.0f);
}

TEST_F(setup_list, each_type_opens_its_own_editor) {
  user.expect_dialog("LIST_DIALOG")
      .double_click(list_id, 4)    // Scale Window from Data?
      .double_click(list_id, 11)   // Graph Title
      .double_click(list_id, 9)    // X Axis Label
      .double_click(list_id, 22)   // X Display Len
      .double_click(list_id, 28)   // Back Color
      .inspect([&](HWND d) {
        EXPECT_EQ(list_line(d, 4), "Scale Window from Data?: No");
        EXPECT_EQ(list_line(d, 11), "Graph Title: " + std::string(39, 't'));
        EXPECT_EQ(list_line(d, 9), "X Axis Label: " + std::string(19, 'x'));
        EXPECT_EQ(list_line(d, 22), "X Display Len:  -2");
        EXPECT_EQ(list_line(d, 28), "Back Color: RGB(0,128,255)");
        EXPECT_EQ(list_message(d, LB_GETCURSEL), 28);
      })
      .press(IDOK);
  user.expect_dialog("BOOLEAN_DLG").check(303).press(IDOK);
  // Of the 45 characters typed 39 are kept, and of the 30 below 19, in the record as well as in
  // the list line.
  user.expect_dialog("INPUT_DIALOG").set_text(200, std::string(45, 't')).press(IDOK);
  user.expect_dialog("INPUT_DIALOG").set_text(200, std::string(30, 'x')).press(IDOK);
  user.expect_dialog("INPUT_DIALOG").set_text(200, "-2").press(IDOK);
  user.expect_color(RGB(0, 128, 255));
  EXPECT_EQ(run(1), 1);
  EXPECT_EQ(last_selected, 29);
  EXPECT_EQ(setup.scale_window_from_data, 0);
  EXPECT_EQ(std::string(setup.graph_title), std::string(39, 't'));
  EXPECT_EQ(std::string(setup.x_axis_label), std::string(19, 'x'));
  EXPECT_EQ(setup.x_display_len, -2);
  EXPECT_EQ(setup.back_color, RGB(0, 128, 255));
}

TEST_F(setup_list, ok_without_a_line_selects_the_first) {
  user.expect_dialog("LIST_DIALOG")
      .inspect([&](HWND d) { EXPECT_EQ(list_message(d, LB_GETCURSEL), LB_ERR); })
      .press(IDOK);
  EXPECT_EQ(run(0), 1);
  EXPECT_EQ(last_selected, 1);
}

TEST_F(setup_list, unlisted_items_are_left_out_of_the_lines_and_their_numbers) {
  item(2)->listed = 0;
  item(3)->listed = 0;
  user.expect_dialog("LIST_DIALOG")
      .inspect([&](HWND d) {
        EXPECT_EQ(list_message(d, LB_GETCOUNT), 27);
        EXPECT_EQ(list_line(d, 1), "Y Max:   1.0000");
        EXPECT_EQ(list_message(d, LB_GETCURSEL), 1);  // shown line 2
      })
      .double_click(list_id, 1)
      .press(IDOK);
  user.expect_dialog("INPUT_DIALOG").set_text(200, "4").press(IDOK);
  EXPECT_EQ(run(2), 1);
  EXPECT_EQ(last_selected, 2);
  EXPECT_EQ(setup.y_max, 4.0f);
  EXPECT_EQ(setup.x_max, 1.0f);
}

TEST_F(setup_list, a_chosen_colour_fills_its_own_field_only) {
  user.expect_dialog("LIST_DIALOG").double_click(list_id, 26).press(IDOK);  // Line Color
  user.expect_color(RGB(1, 2, 3));
  EXPECT_EQ(run(27), 1);
  EXPECT_EQ(setup.line_color, RGB(1, 2, 3));
  EXPECT_EQ(setup.text_color, RGB(0, 0, 0));
  EXPECT_EQ(setup.back_color, RGB(255, 255, 255));
  // The colour dialog must open on the field's old value, so the initial colour is the black that
  // line_color held before the choice.
  EXPECT_EQ(user.color_dialogs().back().initial, RGB(0, 0, 0));
}

TEST_F(setup_list, with_no_listed_item_the_list_is_empty_and_ok_gives_line_1) {
  for (unsigned int i = 1; i <= 29; ++i) item(i)->listed = 0;
  user.expect_dialog("LIST_DIALOG")
      .inspect([&](HWND d) { EXPECT_EQ(list_message(d, LB_GETCOUNT), 0); })
      .double_click(list_id, 0)  // nothing there: opens nothing
      .press(IDOK);
  EXPECT_EQ(run(1), 1);
  EXPECT_EQ(last_selected, 1);
}
