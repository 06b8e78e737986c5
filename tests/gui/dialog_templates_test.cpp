// Every dialog template of the resource script opens with all its controls,
// each inside the dialog; pictures of them are saved for people to look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog.h"
#include "gui/gui_fixture.h"
#include "app/resources.h"
#include "platform/win_resources.h"

namespace {

using dialog_templates = tgui_test;

}  // namespace

// The templates are opened through the plain tdialog, without the classes that fill in prompts and
// values, so the pictures show the bare resource texts.
TEST_F(dialog_templates, open_with_every_control_inside_the_dialog) {
  // ABOUT_DIALOG lists just the picture frame and OK. Its text lines share the id -1, so
  // GetDlgItem could not tell them apart.
  const std::pair<const char*, std::vector<int>> templates[] = {
      {"INPUT_DIALOG", {200, 201, 202, 203, IDOK, IDCANCEL}},
      {"BOOLEAN_DLG", {301, 302, 303, 304, IDOK, IDCANCEL}},
      {"LIST_DIALOG", {451, 452, IDOK, IDCANCEL}},
      {"ABOUT_DIALOG", {23, IDOK}},
      {"WAVELET_DLG", {1852, 1853, 1854, 1855, IDOK, IDCANCEL}},
  };
  for (const auto& [name, ids] : templates) {
    // C++17 does not let a lambda capture structured bindings directly, so name and ids are copied
    // into captures of their own.
    user.expect_dialog(name)
        .inspect([&, name = name, ids = ids](HWND dialog) {
          RECT client{};
          GetClientRect(dialog, &client);
          for (int id : ids) {
            HWND control = GetDlgItem(dialog, id);
            // A failed ASSERT returns from this lambda alone: the remaining controls and the
            // picture of this template are skipped, but the loop over the templates goes on.
            ASSERT_NE(control, nullptr) << name << " control " << id;
            RECT r{};
            GetWindowRect(control, &r);
            POINT top_left{r.left, r.top}, bottom_right{r.right, r.bottom};
            // The corners come in screen coordinates and are converted so that they can be
            // compared with the client rectangle, whose own top left is 0,0.
            ScreenToClient(dialog, &top_left);
            ScreenToClient(dialog, &bottom_right);
            EXPECT_GE(top_left.x, 0) << name << " control " << id;
            EXPECT_GE(top_left.y, 0) << name << " control " << id;
            // The right and bottom edges of a RECT lie one past the last pixel, so a control that
            // ends exactly at client.right is still inside.
            EXPECT_LE(bottom_right.x, client.right) << name << " control " << id;
            EXPECT_LE(bottom_right.y, client.bottom) << name << " control " << id;
          }
          save_window_png(dialog, picture_path(std::string("template_") + name));
        })
        .press(IDCANCEL);
    tdialog dialog(nullptr, name, "");
    // The scripted IDCANCEL ends the dialog with 0, also for ABOUT_DIALOG, which has no Cancel
    // button.
    EXPECT_EQ(dialog.exec_dialog(), 0) << name;
  }
}

namespace {

// What a control must be: class, kind (the button type, the static type, or
// the extra bits an edit field or list box needs), id, text and rectangle.
struct tcontrol_row {
  const char* class_name;
  DWORD kind;
  // It may be -1 for static texts, and then several rows of one dialog share it.
  int id;
  // Null means that the text is not compared.
  const char* text;
  // Dialog units, as in the template, not pixels.
  int x, y, cx, cy;
};

struct ttemplate_row {
  const char* name;
  // Compared as a whole, so an extra style bit in the template fails the test as well.
  DWORD style;
  int x, y, cx, cy;
  const char* caption;
  std::vector<tcontrol_row> controls;  // in any order
};

// The style that four of the five templates build on. WAVELET_DLG adds WS_VISIBLE, and
// INPUT_DIALOG spells out its own style because it lacks WS_POPUP.
constexpr DWORD popup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

const ttemplate_row resource_templates[] = {
    {"INPUT_DIALOG", WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 40, 60, 180, 90, "Input Dialog",
     {{STATIC_CLASS, SS_LEFT, 201, "Enter Text:", 5, 8, 150, 10},
      {STATIC_CLASS, SS_LEFT, 202, "", 5, 35, 50, 25},
      {STATIC_CLASS, SS_LEFT, 203, "", 100, 35, 50, 25},
      {EDIT_CLASS, ES_AUTOHSCROLL, 200, "", 5, 20, 70, 12},
      {BUTTON_CLASS, BS_PUSHBUTTON, IDOK, "&OK", 40, 60, 40, 14},
      {BUTTON_CLASS, BS_PUSHBUTTON, IDCANCEL, "&Cancel", 100, 60, 40, 14}}},
    {"BOOLEAN_DLG", popup, 18, 18, 113, 89, "Select Choice",
     {{BUTTON_CLASS, BS_GROUPBOX, 301, "", 26, 17, 65, 42},
      {BUTTON_CLASS, BS_AUTORADIOBUTTON, 302, "&Yes", 36, 26, 40, 13},
      {BUTTON_CLASS, BS_AUTORADIOBUTTON, 303, "&No", 36, 42, 29, 12},
      {BUTTON_CLASS, BS_DEFPUSHBUTTON, IDOK, "&OK", 19, 66, 30, 14},
      {BUTTON_CLASS, BS_PUSHBUTTON, IDCANCEL, "&Cancel", 66, 66, 33, 14},
      {STATIC_CLASS, SS_LEFT, 304, "", 5, 6, 104, 11}}},
    {"LIST_DIALOG", popup, 20, 19, 220, 136, "SETUP PARAMETERS",
     {{LISTBOX_CLASS, LBS_NOTIFY | WS_VSCROLL | LBS_DISABLENOSCROLL, 451, "", 20, 24, 182, 75},
      {BUTTON_CLASS, BS_PUSHBUTTON, IDOK, "&OK", 50, 112, 42, 13},
      {BUTTON_CLASS, BS_PUSHBUTTON, IDCANCEL, "&Cancel", 130, 111, 49, 13},
      {STATIC_CLASS, SS_LEFT, 452, "Select Parameters:", 21, 10, 182, 9}}},
    {"ABOUT_DIALOG", popup, 18, 23, 200, 139, "About KOR",
     {{STATIC_CLASS, SS_LEFT, -1, "About KOR:", 13, 18, 41, 13},
      {STATIC_CLASS, SS_LEFT, -1, nullptr, 13, 70, 73, 20},  // our own second line
      {STATIC_CLASS, SS_LEFT, -1, "Wavelet Image Compression and Plotting Progam.", 13, 37, 84, 33},
      {STATIC_CLASS, SS_WHITERECT, 23, "", 105, 16, 80, 101},
      {BUTTON_CLASS, BS_PUSHBUTTON, IDOK, "&OK", 19, 100, 47, 15}}},
    {"WAVELET_DLG", popup | WS_VISIBLE, 10, 41, 194, 119, "Select Wavelet Type",
     {{BUTTON_CLASS, BS_DEFPUSHBUTTON, IDOK, "O&K", 12, 96, 50, 14},
      {BUTTON_CLASS, BS_PUSHBUTTON, IDCANCEL, "&Cancel", 118, 96, 50, 14},
      {BUTTON_CLASS, BS_GROUPBOX, 1855, "Wavelets", 19, 17, 145, 67},
      {BUTTON_CLASS, BS_AUTORADIOBUTTON, 1852, "&Haar Wavelet", 32, 34, 61, 12},
      {BUTTON_CLASS, BS_AUTORADIOBUTTON, 1853, "Daub &4 Wavelet", 32, 48, 77, 12},
      {BUTTON_CLASS, BS_AUTORADIOBUTTON, 1854, "Daub &6 Wavelet", 32, 63, 73, 12}}},
};

// The template's control at that place, or null.
const tdialog_control* control_at(const tdialog_template& dialog, const tcontrol_row& row) {
  // Id and class alone do not single out a control: ABOUT_DIALOG has three static texts with id
  // -1, at 13,18, at 13,70 and at 13,37. The position tells them apart. A moved control is
  // therefore reported as missing, while a wrong size or text fails its own check later. The
  // pointer returned refers into the template's own list.
  for (const tdialog_control& c : dialog.controls) {
    if (c.class_name == row.class_name && c.id == row.id && c.x == row.x && c.y == row.y) return &c;
  }
  return nullptr;
}

}  // namespace

TEST(resource_dialogs, every_template_as_the_resource_script_gives_it) {
  // This is a plain TEST without the fixture, so no SetUp has registered the resources. The test
  // compares the registered data and opens no window.
  register_kor_resources();
  for (const ttemplate_row& row : resource_templates) {
    const tdialog_template* dialog = find_dialog_template(row.name);
    ASSERT_NE(dialog, nullptr) << row.name;
    EXPECT_EQ(dialog->style, row.style) << row.name;
    EXPECT_EQ(dialog->x, row.x) << row.name;
    EXPECT_EQ(dialog->y, row.y) << row.name;
    EXPECT_EQ(dialog->cx, row.cx) << row.name;
    EXPECT_EQ(dialog->cy, row.cy) << row.name;
    EXPECT_EQ(dialog->caption, row.caption) << row.name;
    EXPECT_EQ(dialog->font_name, "") << row.name << ": the system font";
    // Every row must be found below and no two rows of a dialog share a place, so equal counts
    // also rule out controls that the table does not know.
    EXPECT_EQ(dialog->controls.size(), row.controls.size()) << row.name;
    for (const tcontrol_row& want : row.controls) {
      const tdialog_control* c = control_at(*dialog, want);
      ASSERT_NE(c, nullptr) << row.name << " control " << want.id << " at " << want.x << "," << want.y;
      const std::string where = std::string(row.name) + " control " + std::to_string(want.id);
      if (want.text != nullptr) {
        EXPECT_EQ(c->text, want.text) << where;
      }
      EXPECT_EQ(c->cx, want.cx) << where;
      EXPECT_EQ(c->cy, want.cy) << where;
      // Wrapping one side in a std::string compares the characters; two const char pointers would
      // be compared by address.
      if (want.class_name == std::string(BUTTON_CLASS)) {
        // Button types are numbers in the low bits, not separate flags. BS_PUSHBUTTON is 0, so
        // testing for set bits would accept every type; the masked value has to match exactly. The
        // same holds for SS_LEFT among the statics.
        EXPECT_EQ(c->style & BS_TYPEMASK, want.kind) << where;
      } else if (want.class_name == std::string(STATIC_CLASS)) {
        EXPECT_EQ(c->style & SS_TYPEMASK, want.kind) << where;
      } else {
        // For edit fields and list boxes the kind is a set of independent flags. Those named must
        // be present, and others are allowed.
        EXPECT_EQ(c->style & want.kind, want.kind) << where;
      }
      if (want.class_name == std::string(LISTBOX_CLASS)) {
        // The check above tolerates extra bits, so sorting has to be ruled out separately.
        EXPECT_EQ(c->style & LBS_SORT, 0u) << where << ": lines stay in their order";
      }
    }
  }
}
