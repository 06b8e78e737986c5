// The whole program headless: start-up shows the About box before the frame,
// the frame carries "MainMenu", commands nobody answers do nothing, and Quit
// ends the loop with 0. One test only: window classes stay registered for the
// life of the process.

#include <gtest/gtest.h>

#include <string>

#include "framework/commands.h"
#include "app/kor_program.h"
#include "gui/gui_fixture.h"

namespace {

using program_start = tgui_test;

std::string popup_title(HMENU menu, int position) {
  char text[64] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

}  // namespace

TEST_F(program_start, about_box_then_frame_then_quit_with_zero) {
  set_headless_screen_size(1280, 1024);
  bool about_seen = false;
  user.expect_dialog("ABOUT_DIALOG")
      .inspect([&](HWND dialog) {
        about_seen = true;
        // the frame exists (the box comes from its creation) but is not shown yet
        ASSERT_NE(the_frame_window, nullptr);
        EXPECT_TRUE(IsWindow(the_frame_window->hwnd));
        EXPECT_FALSE(IsWindowVisible(the_frame_window->hwnd));
        EXPECT_TRUE(IsWindowVisible(dialog));
      })
      .press(IDOK);

  tkor_program program;
  HWND frame = program.start(GetModuleHandle(nullptr), nullptr, SW_SHOWNORMAL);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(about_seen);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_EQ(the_frame_window, program.frame());
  EXPECT_EQ(program.client_hwnd(), program.frame()->hwnd_client);

  char caption[64] = {};
  GetWindowText(frame, caption, sizeof caption);
  EXPECT_STREQ(caption, "KOR System");
  RECT r{};
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right - r.left, 1280);
  EXPECT_EQ(r.bottom - r.top, 1024);

  HMENU menu = GetMenu(frame);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu, program.frame()->hmenu);
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_EQ(popup_title(menu, 0), "&File");
  // the open windows are listed under "&File"
  EXPECT_EQ(program.frame()->client_create.hWindowMenu, GetSubMenu(menu, 0));
  EXPECT_EQ(program.frame()->client_create.idFirstChild, CM_FIRST_CHILD);
  pump_messages();
  save_window_png(frame, picture_path("frame"));

  // Nobody answers these yet: no child is open.
  for (UINT id : {CM_RUN, CM_COPY_TO_CLIPBOARD, CM_TILE, CM_CLOSE_ALL}) {
    SendMessage(frame, WM_COMMAND, id, 0);
    EXPECT_EQ(program.frame()->last_command, id);
  }
  EXPECT_EQ(GetWindow(program.client_hwnd(), GW_CHILD), nullptr);
  // A subtraction window needs two windows to compare: it is refused.
  user.boxes().expect("No Encode/Image Window",
                      "There must be an active encode or image window\r\nto do image subtraction");
  SendMessage(frame, WM_COMMAND, CM_OPEN_SUBTRACTION, 0);
  pump_messages();
  EXPECT_EQ(GetWindow(program.client_hwnd(), GW_CHILD), nullptr);
  ASSERT_EQ(user.boxes().shown().size(), 1u);
  // An image window asks for its file; Cancel takes the new window away again.
  user.expect_file_cancel();
  SendMessage(frame, WM_COMMAND, CM_OPEN_IMAGE, 0);
  pump_messages();
  EXPECT_EQ(GetWindow(program.client_hwnd(), GW_CHILD), nullptr);
  EXPECT_EQ(user.boxes().shown().size(), 1u);

  user.expect_dialog("ABOUT_DIALOG").press(IDOK);
  EXPECT_TRUE(choose_menu_item(frame, CM_ABOUT));
  pump_messages();

  EXPECT_TRUE(choose_menu_item(frame, CM_QUIT));
  EXPECT_EQ(program.run(), 0);
  EXPECT_FALSE(IsWindow(frame));
}
