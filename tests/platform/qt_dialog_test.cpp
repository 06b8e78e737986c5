// Modal dialogs from templates: controls and their messages, the modal loop,
// nested dialogs, keys and close box, and the scripted user failing loudly.

#include "qt_test_windows.h"

namespace {

constexpr int text_id = 201;
constexpr int edit_id = 200;
// Yes and No have neighbouring ids because CheckRadioButton takes a group as a range from first to
// last id.
constexpr int yes_id = 302;
constexpr int no_id = 303;
constexpr int left_id = 310;
constexpr int right_id = 311;
constexpr int list_id = 451;
constexpr int nested_id = 500;
constexpr int picture_id = 23;

void register_test_dialogs() {
  // WS_GROUP on Left starts a second radio group, so a click on Yes clears No but not Left.
  // LBS_NOTIFY makes the list box report double clicks to the dialog procedure.
  register_dialog("TEST_DLG",
                  {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 220, 160, "Test Dialog", "", 0,
                   {dialog_static("Prompt:", text_id, 5, 5, 100, 10),
                    dialog_edit(edit_id, 5, 18, 70, 12, ES_AUTOHSCROLL),
                    dialog_group_box("Choice", 301, 110, 2, 100, 40),
                    dialog_auto_radio("&Yes", yes_id, 120, 12, 40, 12),
                    dialog_auto_radio("&No", no_id, 120, 26, 40, 12),
                    dialog_auto_radio("&Left", left_id, 165, 12, 40, 12, WS_GROUP),
                    dialog_auto_radio("&Right", right_id, 165, 26, 40, 12),
                    dialog_list_box(list_id, 5, 45, 150, 60, LBS_NOTIFY | WS_VSCROLL),
                    dialog_static("", picture_id, 160, 45, 50, 50, SS_WHITERECT),
                    dialog_push_button("&Nested", nested_id, 160, 110, 50, 14),
                    dialog_default_button("&OK", IDOK, 40, 135, 40, 14),
                    dialog_push_button("&Cancel", IDCANCEL, 100, 135, 40, 14)}});
  register_dialog("INNER_DLG", {WS_POPUP | WS_CAPTION, 10, 10, 100, 50, "Inner", "", 0,
                                {dialog_push_button("&OK", IDOK, 10, 30, 40, 14)}});
}

// What the dialog procedure saw and how it answers.
struct tdialog_story {
  // Events are added in the order they happen, and most tests compare the whole list, so an extra
  // or missing message shows up too.
  std::vector<std::string> events;
  std::string text_on_ok;
  LPARAM init_param = 0;
  // Both hooks are optional; the procedure skips an empty one.
  std::function<void(HWND)> on_init;
  std::function<void(HWND)> on_nested;
};
// Dialog procedures are plain functions and cannot capture a test's state, so they reach it
// through this pointer. The fixture sets it in SetUp and clears it in TearDown; the procedures
// below may run just in between.
tdialog_story* story = nullptr;

BOOL test_dialog_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      story->events.push_back("init");
      story->init_param = lparam;
      // Runs inside WM_INITDIALOG, so a test can fill the controls before the scripted user looks
      // at them.
      if (story->on_init) story->on_init(dialog);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wparam);
      int code = HIWORD(wparam);
      if (id == list_id && code == LBN_DBLCLK) {
        // The selection is asked for while the notification is being handled, so the double click
        // must have selected the line already. The index counts from 0.
        story->events.push_back("dblclk " + std::to_string(SendDlgItemMessage(dialog, list_id, LB_GETCURSEL, 0, 0)));
        return TRUE;
      }
      if (id == nested_id && code == BN_CLICKED) {
        story->events.push_back("nested");
        // A nested dialog runs its whole modal loop inside this call. The event added afterwards
        // records whether the outer window survived it.
        if (story->on_nested) story->on_nested(dialog);
        story->events.push_back(std::string("outer alive ") + (IsWindow(dialog) ? "yes" : "no"));
        return TRUE;
      }
      if (id == IDOK) {
        char text[80];
        // The text is fetched before EndDialog, while the edit field is sure to exist.
        GetDlgItemText(dialog, edit_id, text, sizeof text);
        story->text_on_ok = text;
        story->events.push_back("ok");
        // OK ends with 1 and Cancel with 0, which is how the tests tell from the result of run
        // which way the dialog went.
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        story->events.push_back("cancel");
        EndDialog(dialog, 0);
        return FALSE;
      }
      // Just Yes and Left leave an event; clicks on No and Right pass unrecorded.
      if ((id == yes_id || id == left_id) && code == BN_CLICKED) story->events.push_back("clicked " + std::to_string(id));
      return FALSE;
    }
    default:
      return FALSE;
  }
}

BOOL inner_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(wparam) == IDOK) {
    story->events.push_back("inner ok");
    // The result 5 differs from the 0 and 1 of test_dialog_proc, so the two dialogs' results
    // cannot be confused.
    EndDialog(dialog, 5);
    return TRUE;
  }
  return FALSE;
}

class dialogs : public tlayer_test {
 protected:
  // The base class is set up first and torn down last. The templates must be registered before a
  // test opens a dialog.
  void SetUp() override {
    tlayer_test::SetUp();
    register_test_dialogs();
    story = &current;
  }
  void TearDown() override {
    story = nullptr;
    tlayer_test::TearDown();
  }
  // Blocks until the dialog ends, so the script has to be given beforehand. The parameter arrives
  // as the lparam of WM_INITDIALOG.
  INT_PTR run(LPARAM param = 0) {
    return DialogBoxParam(GetModuleHandle(nullptr), "TEST_DLG", nullptr, test_dialog_proc, param);
  }
  // Static, so that lambdas without captures can call it.
  static std::string text_of(HWND dialog, int id) {
    char buffer[128];
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
  }
  tdialog_story current;
};

}  // namespace

TEST_F(dialogs, a_missing_template_fails_at_once_and_shows_nothing) {
  // The result -1 stands apart from the 0 of a cancelled dialog, and the empty event list shows
  // that the procedure was not called.
  EXPECT_EQ(DialogBoxParam(GetModuleHandle(nullptr), "NO_SUCH_DLG", nullptr, test_dialog_proc, 0), -1);
  EXPECT_TRUE(current.events.empty());
  EXPECT_TRUE(user.log().empty());
}

TEST_F(dialogs, scripted_text_reaches_the_procedure_and_ok_ends_with_its_result) {
  current.on_init = [](HWND dialog) { SetDlgItemText(dialog, edit_id, "initial"); };
  user.expect_dialog("TEST_DLG")
      .inspect([](HWND dialog) {
        EXPECT_EQ(text_of(dialog, edit_id), "initial");
        EXPECT_TRUE(IsWindowVisible(dialog));
        char caption[32];
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Test Dialog");
      })
      .set_text(edit_id, "typed text")
      .press(IDOK);
  EXPECT_EQ(run(1234), 1);
  EXPECT_EQ(current.init_param, 1234);
  EXPECT_EQ(current.text_on_ok, "typed text");
  EXPECT_EQ(current.events, (std::vector<std::string>{"init", "ok"}));
  EXPECT_EQ(user.log(), (std::vector<std::string>{"dialog TEST_DLG"}));
}

TEST_F(dialogs, escape_close_box_and_enter_end_the_dialog_as_their_buttons) {
  struct tcase {
    const char* what;
    std::function<void(tdialog_script&)> act;
    INT_PTR result;
    const char* last_event;
  };
  // Escape and the close box reach the procedure as IDCANCEL and Enter as the default button's
  // IDOK, so the procedure needs no code of its own for them.
  std::vector<tcase> cases = {
      {"escape", [](tdialog_script& s) { s.press_escape(); }, 0, "cancel"},
      {"close box", [](tdialog_script& s) { s.close_box(); }, 0, "cancel"},
      {"cancel button", [](tdialog_script& s) { s.press(IDCANCEL); }, 0, "cancel"},
      {"enter: the default button", [](tdialog_script& s) { s.press_enter(); }, 1, "ok"},
  };
  // The fixture is shared by all four cases, so the events are cleared before each run.
  for (const tcase& c : cases) {
    current.events.clear();
    c.act(user.expect_dialog("TEST_DLG"));
    EXPECT_EQ(run(), c.result) << c.what;
    ASSERT_FALSE(current.events.empty()) << c.what;
    EXPECT_EQ(current.events.back(), c.last_event) << c.what;
  }
}

// Keys typed right behind the command that opens a dialog are queued for the
// window that had the keyboard; once the dialog runs they are its own: Return
// and Escape end it as its buttons, other keys reach neither. With no dialog
// running, the window gets its keys.
TEST_F(dialogs, keys_queued_before_the_dialog_ran_are_the_dialogs) {
  HWND window = CreateWindow(recording_class(0), "Typed into", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             GetModuleHandle(nullptr), nullptr);
  made.push_back(window);
  // Counts the key presses the window itself received; each comparison adds 0 or 1.
  auto keys_seen = [&] {
    int n = 0;
    for (const auto& m : tmessage_log::get().seen) n += m.window == window && m.msg == WM_KEYDOWN;
    return n;
  };
  struct tcase {
    WPARAM key;
    INT_PTR result;
    const char* last_event;
  } const cases[] = {{VK_RETURN, 1, "ok"}, {VK_ESCAPE, 0, "cancel"}};
  for (const tcase& c : cases) {
    current.events.clear();
    // The letter goes ahead of the key that ends the dialog. It must neither end the dialog nor be
    // handed back to the window.
    PostMessage(window, WM_KEYDOWN, 'A', 1);
    PostMessage(window, WM_KEYDOWN, c.key, 1);
    user.expect_dialog("TEST_DLG");  // nothing scripted: the queued key ends it
    EXPECT_EQ(run(), c.result) << c.key;
    EXPECT_EQ(current.events, (std::vector<std::string>{"init", c.last_event})) << c.key;
    EXPECT_EQ(keys_seen(), 0) << c.key;
  }
  PostMessage(window, WM_KEYDOWN, VK_RETURN, 1);
  pump_messages();
  // The count was 0 after both dialogs, so the one key seen here is the Return posted without a
  // dialog.
  EXPECT_EQ(keys_seen(), 1);
}

TEST_F(dialogs, radio_groups_follow_ws_group_and_check_messages) {
  current.on_init = [](HWND dialog) {
    // Checks No and clears the rest of the range from Yes to No.
    CheckRadioButton(dialog, yes_id, no_id, no_id);
    SendDlgItemMessage(dialog, left_id, BM_SETCHECK, BST_CHECKED, 0);
  };
  user.expect_dialog("TEST_DLG")
      .inspect([](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, no_id), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, yes_id), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, left_id), BST_CHECKED);
      })
      .check(yes_id)  // a click: the other of its group goes out, the other group stays
      .inspect([](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, yes_id), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, no_id), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, left_id), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessage(dialog, yes_id, BM_GETCHECK, 0, 0), BST_CHECKED);
      })
      .press(IDOK);
  EXPECT_EQ(run(), 1);
  // Checking Left by message during init leaves no "clicked 310"; the scripted click on Yes is
  // what gives "clicked 302".
  EXPECT_EQ(current.events, (std::vector<std::string>{"init", "clicked 302", "ok"}));
}

TEST_F(dialogs, list_box_lines_selection_top_line_and_double_click) {
  current.on_init = [](HWND dialog) {
    HWND list = GetDlgItem(dialog, list_id);
    // The temporary string lives until the end of the whole statement, so the pointer is valid
    // while SendMessage runs. Line i gets the index i - 1.
    for (int i = 1; i <= 40; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("line " + std::to_string(i)).c_str()));
    SendMessage(list, LB_SETCURSEL, 9, 0);
    SendMessage(list, LB_SETTOPINDEX, 5, 0);
  };
  user.expect_dialog("TEST_DLG")
      .inspect([](HWND dialog) {
        HWND list = GetDlgItem(dialog, list_id);
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 40);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 9);
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 5);
        char text[32];
        EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 6);
        EXPECT_STREQ(text, "line 3");
        // The last valid index is 39. Asking for 40 fails and also clears the selection, as the
        // next check shows.
        EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 40, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(-4), 0), LB_ERR);
      })
      .double_click(list_id, 2)
      .inspect([](HWND dialog) {
        HWND list = GetDlgItem(dialog, list_id);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
        // Emptying the list removes the selection made by the double click as well.
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
      })
      .press(IDCANCEL);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(current.events, (std::vector<std::string>{"init", "dblclk 2", "cancel"}));
}

TEST_F(dialogs, a_dialog_opened_from_a_dialog_handler_runs_and_the_outer_goes_on) {
  // Filled from within the outer dialog's handler and checked after both dialogs have ended.
  INT_PTR inner_result = 0;
  current.on_nested = [&](HWND outer) {
    inner_result = DialogBoxParam(GetModuleHandle(nullptr), "INNER_DLG", outer, inner_proc, 0);
  };
  // The scripts are given in the order the dialogs open. The press on Nested does not return to
  // the outer script until the inner dialog is over; then the text is typed and OK pressed.
  user.expect_dialog("TEST_DLG").press(nested_id).set_text(edit_id, "after").press(IDOK);
  user.expect_dialog("INNER_DLG").inspect([](HWND inner) {
    HWND owner = GetWindow(inner, GW_OWNER);
    EXPECT_NE(owner, nullptr);
    // The owner must stay visible while the inner dialog runs.
    EXPECT_TRUE(IsWindowVisible(owner));
  }).press(IDOK);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(inner_result, 5);
  EXPECT_EQ(current.events, (std::vector<std::string>{"init", "nested", "inner ok", "outer alive yes", "ok"}));
  EXPECT_EQ(current.text_on_ok, "after");
  EXPECT_EQ(user.log(), (std::vector<std::string>{"dialog TEST_DLG", "dialog INNER_DLG"}));
}

TEST_F(dialogs, unscripted_dialogs_and_unfinished_scripts_fail_loudly_and_cancel) {
  std::vector<std::string> reported;
  user.on_unexpected = [&](const std::string& what) { reported.push_back(what); };
  // The report replaces a wait for an answer that would not come, and the dialog is ended through
  // its Cancel button, hence the 0.
  EXPECT_EQ(run(), 0);  // nobody scripted it
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("unscripted dialog TEST_DLG [Test Dialog]"), std::string::npos);
  EXPECT_EQ(current.events.back(), "cancel");

  // The mismatch is reported and cancelled, but the expectation is not used up. The INNER_DLG
  // opened next meets it, and its empty script leads to the third report.
  user.expect_dialog("INNER_DLG");  // a different dialog is expected
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NE(reported[1].find("expected dialog INNER_DLG"), std::string::npos);
  EXPECT_EQ(DialogBoxParam(GetModuleHandle(nullptr), "INNER_DLG", nullptr, inner_proc, 0), 0);
  ASSERT_EQ(reported.size(), 3u);  // its script ran out with the dialog still open
  EXPECT_NE(reported[2].find("still open after its script"), std::string::npos);

  user.expect_dialog("TEST_DLG").press(999);  // no such control
  EXPECT_EQ(run(), 0);
  // A lower bound, since one dialog with a failing step may lead to more than one report.
  EXPECT_GE(reported.size(), 4u);
}

TEST_F(dialogs, sizes_follow_dialog_units_and_static_rectangles_take_drawing) {
  user.expect_dialog("TEST_DLG")
      .inspect([](HWND dialog) {
        RECT client, edit, list;
        GetClientRect(dialog, &client);
        GetWindowRect(GetDlgItem(dialog, edit_id), &edit);
        GetWindowRect(GetDlgItem(dialog, list_id), &list);
        // 220 x 160 units; the edit field is 70 x 12 of them, the list 150 x 60.
        EXPECT_NEAR(static_cast<double>(edit.right - edit.left) / client.right, 70.0 / 220, 0.02);
        // Comparing proportions keeps the font out of the check, as the size of a dialog unit
        // cancels out. 60 / 160 is 0.375, and the tolerance takes up rounding and borders.
        EXPECT_NEAR(static_cast<double>(list.bottom - list.top) / client.bottom, 60.0 / 160, 0.02);
        EXPECT_GT(client.right, 220);  // a unit is more than a pixel with any usual font

        // What a device context draws into the white rectangle shows there,
        // and an erasing update paints it white again.
        HWND picture = GetDlgItem(dialog, picture_id);
        InvalidateRect(picture, nullptr, TRUE);
        // Erases at once, so the white read next does not depend on a paint still pending.
        UpdateWindow(picture);
        HDC dc = GetDC(picture);
        EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
        // A colour found nowhere else in the dialog, so reading it back can mean nothing but this
        // pixel.
        SetPixel(dc, 3, 3, RGB(10, 20, 30));
        ReleaseDC(picture, dc);
        EXPECT_EQ(screen_pixel(picture, 3, 3), RGB(10, 20, 30));
        InvalidateRect(picture, nullptr, TRUE);
        UpdateWindow(picture);
        EXPECT_EQ(screen_pixel(picture, 3, 3), RGB(255, 255, 255));
      })
      .press(IDCANCEL);
  // The result is not needed; the checks are made inside the script.
  run();
}

// A dialog centres itself in WM_INITDIALOG from its window rectangle and the
// screen size; the rectangle it reads there is the one it is shown with.
TEST_F(dialogs, the_window_rectangle_read_in_init_dialog_is_the_shown_one) {
  RECT at_init{}, shown{};
  current.on_init = [&](HWND dialog) {
    GetWindowRect(dialog, &at_init);
    // Half of what the dialog leaves free: a width of 200 on a screen of 1280 gives (1280 - 200) /
    // 2 = 540.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - (at_init.right - at_init.left)) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - (at_init.bottom - at_init.top)) / 2;
    // SWP_NOSIZE makes the zero width and height count for nothing, so the dialog moves and keeps
    // its size.
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  };
  user.expect_dialog("INNER_DLG")
      .inspect([&](HWND dialog) {
        // Lets pending messages be handled before the final rectangle is read.
        pump_messages();
        GetWindowRect(dialog, &shown);
      })
      .press(IDOK);
  // The inner template runs with test_dialog_proc because that procedure calls on_init. OK
  // therefore ends it with 1, not with the 5 of inner_proc.
  EXPECT_EQ(DialogBoxParam(GetModuleHandle(nullptr), "INNER_DLG", nullptr, test_dialog_proc, 0), 1);
  EXPECT_EQ(shown.right - shown.left, at_init.right - at_init.left);
  EXPECT_EQ(shown.bottom - shown.top, at_init.bottom - at_init.top);
  // The expected position uses fixed numbers, so the test relies on a screen of 1280 x 1024.
  EXPECT_EQ(shown.left, (1280 - (shown.right - shown.left)) / 2);
  EXPECT_EQ(shown.top, (1024 - (shown.bottom - shown.top)) / 2);
}
