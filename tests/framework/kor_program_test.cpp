// Start-up's tables and globals as the program builds them: the frame's type
// list in table order, the class names, the instance globals, the frame
// object's set-up, and the globals cleared at shutdown. One start only: the
// frame class stays registered for the life of the process.

#include "app/kor_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/commands.h"
#include "dialogs/dialog.h"
#include "gui/gui_fixture.h"

namespace {

using kor_program = tgui_test;

bool frame_class_registered = false;

struct tnode {
  int command_id;
  std::string class_name;
  std::string title;
  bool operator==(const tnode& o) const {
    return command_id == o.command_id && class_name == o.class_name && title == o.title;
  }
};

std::ostream& operator<<(std::ostream& out, const tnode& n) {
  return out << n.command_id << " " << n.class_name << " \"" << n.title << "\"";
}

}  // namespace

TEST_F(kor_program, without_a_frame_window_the_program_ends_at_once) {
  if (frame_class_registered) GTEST_SKIP() << "the frame class is registered in this process already";
  // After a previous instance no class is registered again here, so no frame
  // window can be made: no loop waits for a window that never comes.
  const HINSTANCE previous = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1));
  EXPECT_EQ(WinMain(GetModuleHandle(nullptr), previous, nullptr, SW_SHOWNORMAL), 1);
  EXPECT_EQ(the_frame_window, nullptr);
}

TEST_F(kor_program, start_up_builds_its_tables_and_shutdown_clears_the_frame_global) {
  frame_class_registered = true;
  EXPECT_STREQ(szFrameClass, "IMGFrame");
  EXPECT_STREQ(szIMGSClass, "IMGChild");
  EXPECT_STREQ(szKORSClass, "KORChild");
  EXPECT_STREQ(szZENCClass, "ZENCChild");
  EXPECT_STREQ(szZDECClass, "ZDECChild");
  EXPECT_STREQ(szWPLOTClass, "WPLOTChild");
  EXPECT_STREQ(szSUBSClass, "SUBChild");

  user.expect_dialog("ABOUT_DIALOG").press(IDOK);
  const HINSTANCE instance = GetModuleHandle(nullptr);
  gdlg_instance = nullptr;
  {
    tkor_program program;
    HWND frame = program.start(instance, nullptr, SW_SHOWNORMAL);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(hInst, instance);
    EXPECT_EQ(gdlg_instance, instance);

    std::vector<tnode> nodes;
    for (tmdi_type_list_tag* n = program.frame()->type_list; n != nullptr; n = n->next) {
      nodes.push_back({n->command_id, n->class_name, n->title});
    }
    EXPECT_EQ(nodes, (std::vector<tnode>{{1700, "IMGChild", "IMG Window"},
                                         {1709, "KORChild", "KOR Window"},
                                         {1807, "ZENCChild", "KOR Window"},
                                         {1808, "ZDECChild", "DEC Window"},
                                         {1800, "WPLOTChild", "KOR Window"},
                                         {1718, "SUBChild", "SUB Window"}}));

    tmdi_frame_window* f = program.frame();
    EXPECT_EQ(the_frame_window, f);
    EXPECT_STREQ(f->title, "KOR System");
    EXPECT_STREQ(f->wndclass.lpszClassName, "IMGFrame");
    EXPECT_STREQ(f->wndclass.lpszMenuName, "");
    EXPECT_EQ(f->wndclass.lpfnWndProc, &FrameWndProc);
    EXPECT_EQ(f->wndclass.hInstance, instance);
    EXPECT_NE(f->wndclass.hIcon, LoadIcon(nullptr, IDI_APPLICATION));  // "KOR_ICON"
    EXPECT_EQ(f->show_about, 1);
    EXPECT_EQ(f->hwnd, frame);
    EXPECT_EQ(GetMenu(frame), f->hmenu);
    EXPECT_EQ(f->hmenu_window, GetSubMenu(f->hmenu, 0));
    EXPECT_EQ(GetParent(program.client_hwnd()), frame);
    EXPECT_EQ(GetDlgCtrlID(program.client_hwnd()), 1);

    // a kind without a window class (while there is one): its command counts
    // as handled and opens nothing
    for (const tmdi_kind& kind : mdi_kinds) {
      if (kind.make_manager != nullptr) continue;
      SendMessage(frame, WM_COMMAND, static_cast<WPARAM>(kind.command_id), 0);
      EXPECT_EQ(f->last_command, static_cast<unsigned int>(kind.command_id));
      EXPECT_EQ(f->hwnd_active, nullptr);
      EXPECT_EQ(GetWindow(program.client_hwnd(), GW_CHILD), nullptr);
      break;
    }

    EXPECT_TRUE(choose_menu_item(frame, CM_QUIT));
    EXPECT_EQ(program.run(), 0);
  }
  EXPECT_EQ(the_frame_window, nullptr);
}
