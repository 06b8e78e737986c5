#pragma once
// The set-up every headless window test shares: the program's resources in
// the registry, the dialog instance set, and a scripted user for whom any
// modal UI nobody scripted is a test failure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/resources.h"
#include "dialogs/dialog.h"
#include "platform/headless.h"
#include "platform/win_resources.h"

class tgui_test : public ::testing::Test {
 protected:
  void SetUp() override {
    register_kor_resources();
    gdlg_instance = GetModuleHandle(nullptr);
    user.on_unexpected = [](const std::string& what) { ADD_FAILURE() << "not scripted: " << what; };
    user.boxes().on_unexpected = user.on_unexpected;
  }
  void TearDown() override { EXPECT_EQ(user.pending(), 0u) << "scripted steps left unused"; }

  // The text of a dialog control, as the user sees it.
  static std::string item_text(HWND dialog, int id) {
    char buffer[256] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
  }

  // Where pictures of windows go for people to look at; KOR_PICTURE_DIR in
  // the environment overrides the build's folder (the Xvfb run keeps its own).
  static std::string picture_path(const std::string& name) {
    const char* folder = std::getenv("KOR_PICTURE_DIR");
    return std::string(folder != nullptr && folder[0] != '\0' ? folder : KOR_PICTURE_DIR) + "/" + name + ".png";
  }

  tscripted_user user;
};
