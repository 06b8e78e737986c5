// The seven menus of the program, item by item, as the resource script holds
// them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/commands.h"
#include "app/window_kinds.h"
#include "gui/gui_fixture.h"

namespace {

using menus = tgui_test;

// "&File: 1700 &Open Image BMP file... | - | ..." for each popup.
std::vector<std::string> describe(HMENU menu) {
  // Each popup becomes one string holding its title, command numbers, texts and separators in
  // order. Comparing the strings therefore catches a moved, missing, renumbered or renamed item,
  // and the vector's length catches a missing or extra popup.
  std::vector<std::string> popups;
  for (int p = 0; p < GetMenuItemCount(menu); ++p) {
    char text[128] = {};
    // MF_BYPOSITION makes the second argument a position from 0; without it the number would be
    // taken for a command id. A text over 127 characters would be cut to fit the buffer.
    GetMenuString(menu, static_cast<UINT>(p), text, sizeof text, MF_BYPOSITION);
    std::string line = std::string(text) + ":";
    HMENU popup = GetSubMenu(menu, p);
    // An entry of the bar that opens no popup has a null handle; it then yields just its title and
    // the colon.
    for (int i = 0; popup != nullptr && i < GetMenuItemCount(popup); ++i) {
      // Separators are handled first because they have neither a text nor a useful number. They
      // add " -" without the semicolon that ends a command, exactly as popup() writes them.
      if (GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
        line += " -";
        continue;
      }
      char item[128] = {};
      GetMenuString(popup, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
      line += " " + std::to_string(GetMenuItemID(popup, i)) + " " + item + ";";
    }
    popups.push_back(line);
  }
  return popups;
}

// Keyed by the CM_ constants, while the menus below are listed by plain numbers. If a constant's
// value changes, the lookup by the old number no longer finds its text, so constants, resource
// script and lists have to change together.
const std::map<unsigned, std::string> texts = {
    {CM_QUIT, "&Quit"},
    {CM_ABOUT, "&About KOR..."},
    {CM_TILE, "&Tile"},
    {CM_CASCADE, "&Cascade"},
    {CM_ARRANGE_ICONS, "Arrange &Icons"},
    {CM_CLOSE_ALL, "C&lose All"},
    {CM_GRAPH_SETUP, "Setup &Graph..."},
    {CM_COPY_TO_CLIPBOARD, "&Copy Image to Clipboard"},
    {CM_SAVE_IMAGE_AS, "&Save Image As..."},
    {CM_OPEN_IMAGE, "&Open Image BMP file..."},
    {CM_BITMAP_INFO, "&Bitmap Info..."},
    {CM_STRETCH, "St&retch Bitmap"},
    {CM_SHOW_GRAY_IMAGE, "Show &Gray Image"},
    {CM_OPEN_WAVELET, "Open &Wavelet Compression Window..."},
    {CM_COMPRESSION_PERCENT, "&Compression Percent..."},
    {CM_OPEN_SUBTRACTION, "Open Su&btraction Window"},
    {CM_SHOW_TRANSFORM, "Show Wavelet &Transform"},
    {CM_OPEN_PLOT, "Open Wavelet &Plotting Window"},
    {CM_PLOT_HAAR, "Plot &Haar Wavelet"},
    {CM_PLOT_DAUB4, "Plot &Daub4 Wavelet"},
    {CM_PLOT_DAUB6, "Plot Daub&6 Wavelet"},
    {CM_STARTING_COMPONENT, "&Set Starting Component..."},
    {CM_WAVELET_TYPE, "&Wavelet Type..."},
    {CM_THRESHOLD_PERCENT, "&Transform Threshold Percent..."},
    {CM_OPEN_ZEROTREE_ENCODER, "Open Wavelet &Zerotree Encoding Window..."},
    {CM_OPEN_ZEROTREE_DECODER, "Open Wavelet Zerotree &Decoding Window..."},
    {CM_PROGRESSIVE_DECODING, "&Show Progressive Decoding"},
    {CM_MAX_BIT_PLANE, "Set Max &Bit Plane..."},
    {CM_SHOW_BIT_PLANES, "Show &Bit Planes During Encoding"},
    {CM_PLOT_RATE_DISTORTION, "Plot &Rate-Distortion"},
};

// A popup from its item list: numbers, 0 for a separator; `own` overrides
// the common text of a command in this menu.
std::string popup(const std::string& title, const std::vector<unsigned>& ids,
                  const std::map<unsigned, std::string>& own = {}) {
  // Must build the same format as describe(), down to the spaces. For example, title "&Run" with
  // ids {1701} and the text "&Show Gray Image" for 1701 gives "&Run: 1701 &Show Gray Image;", and
  // a following 0 would append " -".
  std::string line = title + ":";
  for (unsigned id : ids) {
    if (id == 0) {
      line += " -";
      continue;
    }
    auto found = own.find(id);
    // The menu's own text wins over the common one. A number found in neither map makes at() throw
    // std::out_of_range, which fails the test, so a new command needs an entry in one of them.
    line += " " + std::to_string(id) + " " + (found != own.end() ? found->second : texts.at(id)) + ";";
  }
  return line;
}

const std::vector<unsigned> main_file = {1700, 0, 1709, 0, 1807, 1808, 0, 1800, 0, 22, 0, 13};
// The same as main_file but for 1718 and its separator, inserted before 22.
const std::vector<unsigned> kor_file = {1700, 0, 1709, 0, 1807, 1808, 0, 1800, 0, 1718, 0, 22, 0, 13};
// Shared by every menu tested here except "MainMenu", which has no &Window popup.
const std::vector<unsigned> window_items = {31, 30, 32, 33};

std::vector<std::string> loaded(const char* name) {
  // The menus come from the running executable itself, so the resource script must be linked into
  // the test program.
  HMENU menu = LoadMenu(GetModuleHandle(nullptr), name);
  EXPECT_NE(menu, nullptr) << name;
  // A function that returns a value cannot use ASSERT_NE, so the failure is recorded above and the
  // function leaves here. The empty vector then fails the caller's comparison too.
  if (menu == nullptr) return {};
  std::vector<std::string> out = describe(menu);
  // The menu is attached to no window, so nothing else would free it. The descriptions are copies
  // and stay valid.
  DestroyMenu(menu);
  return out;
}

}  // namespace

TEST_F(menus, main_menu) {
  EXPECT_EQ(loaded("MainMenu"), (std::vector<std::string>{popup("&File", main_file)}));
}

TEST_F(menus, image_menu) {
  EXPECT_EQ(loaded("IMGMenu"), (std::vector<std::string>{
                                   popup("&File", main_file),
                                   popup("&Run", {1701}, {{1701, "&Show Gray Image"}}),
                                   popup("&Image", {1705, 0, 914, 915}),
                                   popup("&Window", window_items),
                               }));
}

// Command 1750 has a different text in this menu and in the two zerotree menus, so each of them
// passes its own.
TEST_F(menus, wavelet_compression_menu) {
  EXPECT_EQ(loaded("KORMenu"), (std::vector<std::string>{
                                   popup("&File", kor_file),
                                   popup("&Run", {1706, 0, 1799, 0, 1750}, {{1750, "Show Wavelet &Compressed Image"}}),
                                   popup("&Setup", {1805, 1806, 1710}),
                                   popup("&Image", {1703, 1705, 0, 914, 915}),
                                   popup("&Window", window_items),
                               }));
}

TEST_F(menus, zerotree_encoder_menu) {
  EXPECT_EQ(loaded("KOREncZMenu"),
            (std::vector<std::string>{
                popup("&File", main_file),
                popup("&Run", {1706, 0, 1799, 0, 1812, 1750, 0, 1813}, {{1750, "Wavelet &Zerotree Encoding..."}}),
                popup("&Setup", {1805, 1806, 1710, 1811}),
                popup("&Image", {1703, 1705, 0, 914, 915}),
                popup("&Window", window_items),
            }));
}

// Uses kor_file like the compression menu, but has no &Setup popup, which puts &Window at position
// 3 here instead of 4.
TEST_F(menus, zerotree_decoder_menu) {
  EXPECT_EQ(loaded("KORDecZMenu"), (std::vector<std::string>{
                                       popup("&File", kor_file),
                                       popup("&Run", {1706, 0, 1809, 1750}, {{1750, "&Decode Wavelet Zerotree File"}}),
                                       popup("&Image", {1705, 0, 914, 915}),
                                       popup("&Window", window_items),
                                   }));
}

TEST_F(menus, wavelet_plot_menu) {
  EXPECT_EQ(loaded("KORPLOTMenu"), (std::vector<std::string>{
                                       popup("&File", main_file),
                                       popup("&Run", {1801, 1802, 1803}),
                                       popup("&Setup", {905, 0, 1804}),
                                       popup("&Image", {914, 915}),
                                       popup("&Window", window_items),
                                   }));
}

TEST_F(menus, subtraction_menu) {
  // Only the text of 22 is overridden, moving the underlined letter from A to K; the other &File
  // items still take their common texts.
  EXPECT_EQ(loaded("SUBMenu"), (std::vector<std::string>{
                                   popup("&File", main_file, {{22, "About &KOR..."}}),
                                   popup("&Run", {1701}, {{1701, "&Run Image Subtraction"}}),
                                   popup("&Image", {1705, 0, 914, 915}),
                                   popup("&Window", window_items),
                               }));
}

// window_position counts from 0 and must name the &Window popup of the kind's menu. In "IMGMenu"
// that is 3 and in "KORMenu" 4, so adding or removing a popup before &Window in a menu requires a
// new position in the table.
TEST_F(menus, the_window_list_popups_of_the_kinds_table) {
  for (const tmdi_kind& kind : mdi_kinds) {
    HMENU menu = LoadMenu(GetModuleHandle(nullptr), kind.menu_name);
    // Stops the whole test at the first menu that fails to load, since the calls below need a
    // valid handle.
    ASSERT_NE(menu, nullptr) << kind.menu_name;
    char text[32] = {};
    GetMenuString(menu, kind.window_position, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Window") << kind.menu_name;
    DestroyMenu(menu);
  }
}
