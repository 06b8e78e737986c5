// Every dialog template of the resource script opens with all its controls,
// each inside the dialog; pictures of them are saved for people to look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog.h"
#include "gui/gui_fixture.h"

namespace {

using dialog_templates = tgui_test;

}  // namespace

TEST_F(dialog_templates, open_with_every_control_inside_the_dialog) {
  const std::pair<const char*, std::vector<int>> templates[] = {
      {"INPUT_DIALOG", {200, 201, 202, 203, IDOK, IDCANCEL}},
      {"BOOLEAN_DLG", {301, 302, 303, 304, IDOK, IDCANCEL}},
      {"LIST_DIALOG", {451, 452, IDOK, IDCANCEL}},
      {"ABOUT_DIALOG", {23, IDOK}},
      {"WAVELET_DLG", {1852, 1853, 1854, 1855, IDOK, IDCANCEL}},
  };
  for (const auto& [name, ids] : templates) {
    user.expect_dialog(name)
        .inspect([&, name = name, ids = ids](HWND dialog) {
          RECT client{};
          GetClientRect(dialog, &client);
          for (int id : ids) {
            HWND control = GetDlgItem(dialog, id);
            ASSERT_NE(control, nullptr) << name << " control " << id;
            RECT r{};
            GetWindowRect(control, &r);
            POINT top_left{r.left, r.top}, bottom_right{r.right, r.bottom};
            ScreenToClient(dialog, &top_left);
            ScreenToClient(dialog, &bottom_right);
            EXPECT_GE(top_left.x, 0) << name << " control " << id;
            EXPECT_GE(top_left.y, 0) << name << " control " << id;
            EXPECT_LE(bottom_right.x, client.right) << name << " control " << id;
            EXPECT_LE(bottom_right.y, client.bottom) << name << " control " << id;
          }
          save_window_png(dialog, picture_path(std::string("template_") + name));
        })
        .press(IDCANCEL);
    tdialog dialog(nullptr, name, "");
    EXPECT_EQ(dialog.exec_dialog(), 0) << name;
  }
}
