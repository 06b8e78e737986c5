// Menus from resources: structure, mnemonics, check marks that follow
// CheckMenuItem, and menu choices arriving as WM_COMMAND at the frame.

#include "qt_test_windows.h"

namespace {

// The resource has a popup inside a popup, so that lookups by command id have to descend two
// levels.
class menus : public tlayer_test {
 protected:
  void SetUp() override {
    tlayer_test::SetUp();
    register_menu("TestMenu", {menu_popup("&File", {menu_item(1700, "&Open Image BMP file..."), menu_separator(),
                                                    menu_item(13, "&Quit")}),
                               menu_popup("&Run", {menu_item(1809, "&Show Progressive Decoding"),
                                                   menu_item(1812, "Show &Bit Planes", MF_CHECKED),
                                                   menu_popup("&More", {menu_item(77, "&Deep")})})});
  }
};

// `flags` decides whether `item` is a position counted from 0 or a command id. Texts longer than
// 63 characters are cut.
std::string text_of(HMENU menu, UINT item, UINT flags) {
  char buffer[64];
  GetMenuString(menu, item, buffer, sizeof buffer, flags);
  return buffer;
}

}  // namespace

TEST_F(menus, a_loaded_menu_has_the_popups_items_and_separators_of_its_resource) {
  EXPECT_EQ(LoadMenu(GetModuleHandle(nullptr), "NoSuchMenu"), nullptr);
  HMENU menu = LoadMenu(GetModuleHandle(nullptr), "TestMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(text_of(menu, 0, MF_BYPOSITION), "&File");
  // Masked, because for a popup the state also carries its item count in the high byte.
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_POPUP, MF_POPUP);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 1700u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(text_of(file, 13, MF_BYCOMMAND), "&Quit");
  EXPECT_EQ(GetSubMenu(menu, 2), nullptr);
  // Item 0 is a plain command, so it has no popup to return.
  EXPECT_EQ(GetSubMenu(file, 0), nullptr);
  // Two loads are two menus.
  HMENU again = LoadMenu(GetModuleHandle(nullptr), "TestMenu");
  EXPECT_NE(again, menu);
  DestroyMenu(again);
  DestroyMenu(menu);
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  // The popups die with the menu that holds them, so `file` is a dead handle as well.
  EXPECT_EQ(GetSubMenu(file, 0), nullptr);
}

TEST_F(menus, check_marks_follow_check_menu_item_through_the_popups) {
  HMENU menu = LoadMenu(nullptr, "TestMenu");
  // The return value is the state before the call: 1812 is registered as checked.
  EXPECT_EQ(CheckMenuItem(menu, 1812, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu, 1812, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(CheckMenuItem(menu, 1809, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(menu, 1809, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menu, 77, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);  // two levels down
  // An unknown id gives -1, seen here as an unsigned value.
  EXPECT_EQ(CheckMenuItem(menu, 4242, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
  // Position 0 of the second popup is item 1809, checked above by id, so both ways of addressing
  // reach the same item.
  EXPECT_EQ(CheckMenuItem(GetSubMenu(menu, 1), 0, MF_BYPOSITION | MF_CHECKED), MF_CHECKED);
  DestroyMenu(menu);
}

TEST_F(menus, choosing_an_item_posts_its_command_to_the_frame) {
  HMENU menu = LoadMenu(nullptr, "TestMenu");
  HWND frame = make_frame(menu, GetSubMenu(menu, 0));
  EXPECT_EQ(GetMenu(frame), menu);
  EXPECT_TRUE(choose_menu_item(frame, 1809));
  EXPECT_TRUE(choose_menu_item(frame, 77));
  EXPECT_FALSE(choose_menu_item(frame, 4242));
  // The commands were posted, so the frame has logged none of them before this pump.
  pump_messages();
  std::vector<WPARAM> commands;
  for (const tseen& s : tmessage_log::get().seen)
    if (s.window == frame && s.msg == WM_COMMAND) commands.push_back(s.wparam);
  // In the order chosen; the refused 4242 posted nothing.
  EXPECT_EQ(commands, (std::vector<WPARAM>{1809, 77}));

  // A grayed item cannot be chosen.
  EnableMenuItem(menu, 1809, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_FALSE(choose_menu_item(frame, 1809));
  EXPECT_TRUE(DrawMenuBar(frame));
}

TEST_F(menus, the_frame_destroys_its_menu_with_it) {
  HMENU menu = LoadMenu(nullptr, "TestMenu");
  HWND frame = make_frame(menu, GetSubMenu(menu, 0));
  DestroyWindow(frame);
  // A menu attached to a window belongs to it, so the test does not call DestroyMenu; -1 marks the
  // dead handle.
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_FALSE(DrawMenuBar(frame));
}
