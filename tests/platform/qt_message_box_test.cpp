// Message boxes on Qt: buttons and icons of each style, the answers, the
// owner, the focus given back, and a box nobody answers in a headless run.

#include "messages/message_box.h"
#include "qt_test_windows.h"

namespace {

// The fixture keeps the replaced answerer in `previous`, where null means there is nothing to put
// back. TearDown removes the probe first because the probe captures `this`, then restores the
// answerer, then lets the base class destroy the windows.
class message_boxes : public tlayer_test {
 protected:
  // Sends boxes to the Qt answerer, which shows real QMessageBoxes; the probe
  // looks at each and presses `press`.
  void use_qt_boxes(int press) {
    // The call hands back the answerer it replaces. A second call without restoring in between
    // would save the Qt answerer as `previous`, and the original would be lost.
    previous = set_message_answerer(qt_message_answerer());
    set_qt_message_box_probe([this, press](const tmessage_box_look& look) {
      looks.push_back(look);
      return press;
    });
  }
  void TearDown() override {
    set_qt_message_box_probe(nullptr);
    if (previous != nullptr) set_message_answerer(previous);
    tlayer_test::TearDown();
  }
  tmessage_answerer* previous = nullptr;
  std::vector<tmessage_box_look> looks;
};

}  // namespace

TEST_F(message_boxes, each_style_shows_its_buttons_and_icon) {
  struct tcase {
    int style;
    std::vector<int> buttons;
    const char* icon;
  };
  const std::vector<tcase> cases = {
      {1, {IDOK, IDCANCEL}, "stop"},
      {2, {IDOK, IDCANCEL}, "information"},
      {3, {IDYES, IDNO, IDCANCEL}, "question"},
      {4, {IDOK, IDCANCEL}, "exclamation"},
  };
  use_qt_boxes(IDOK);
  for (const tcase& c : cases) {
    // The probe appends to `looks`, so without this the second style would find two entries and
    // fail the size check.
    looks.clear();
    message_puts(c.style, "Caption", "Text");
    ASSERT_EQ(looks.size(), 1u) << c.style;
    EXPECT_EQ(looks[0].buttons, c.buttons) << c.style;
    EXPECT_EQ(looks[0].icon, c.icon) << c.style;
    EXPECT_EQ(looks[0].caption, "Caption");
    EXPECT_EQ(looks[0].text, "Text");
  }
}

TEST_F(message_boxes, the_pressed_button_is_the_answer) {
  struct tcase {
    unsigned style;
    int press;
    int answer;
  };
  const std::vector<tcase> cases = {
      {MB_OKCANCEL, IDOK, IDOK},     {MB_OKCANCEL, IDCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDYES, IDYES},
      {MB_YESNOCANCEL, IDNO, IDNO},  {MB_YESNO, IDNO, IDNO},            {MB_OK, IDOK, IDOK},
  };
  for (const tcase& c : cases) {
    use_qt_boxes(c.press);
    EXPECT_EQ(MessageBox(nullptr, "t", "c", c.style), c.answer) << c.style << " " << c.press;
    // Each round switches back before the next use_qt_boxes, which would otherwise save the Qt
    // answerer as the one to restore. Clearing `previous` also keeps TearDown from restoring
    // twice.
    set_message_answerer(previous);
    previous = nullptr;
  }
  use_qt_boxes(IDCANCEL);
  // message_puts turns the button into a flag: IDCANCEL gives 0 and IDOK gives 1. Only the probe
  // is swapped for the second call, since the Qt answerer is still in place.
  EXPECT_EQ(message_puts(2, "A", "B"), 0);
  set_qt_message_box_probe([](const tmessage_box_look&) { return IDOK; });
  EXPECT_EQ(message_puts(2, "A", "B"), 1);
}

TEST_F(message_boxes, the_box_is_owned_by_the_focus_window_which_gets_the_focus_back) {
  HWND frame = make_frame();
  HWND a = make_child("a");
  HWND b = make_child("b");
  SetFocus(a);
  use_qt_boxes(IDOK);
  // This probe replaces the one use_qt_boxes has just set, so it has to record the look itself.
  // The earlier call is still needed to route boxes to Qt.
  set_qt_message_box_probe([&](const tmessage_box_look& look) {
    looks.push_back(look);
    SetFocus(b);  // something else took the focus while the box was up
    return IDOK;
  });
  message_printf(4, "imgwin", "value %d", 5);
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].owner, frame);  // modal over the window holding the owner
  EXPECT_EQ(looks[0].text, "value 5");
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(message_boxes, scripted_boxes_are_logged_in_order_with_their_style) {
  // No Qt answerer is installed here, so the box goes to the scripted user, which matches it by
  // caption and text.
  user.boxes().expect("MDI Window Manager", "Too many active windows", IDOK);
  EXPECT_EQ(message_puts(1, "MDI Window Manager", "Too many active windows"), 1);
  ASSERT_EQ(user.boxes().shown().size(), 1u);
  EXPECT_EQ(user.boxes().shown()[0].style, MB_OKCANCEL | MB_ICONHAND);
  EXPECT_EQ(user.log(), (std::vector<std::string>{"message box [MDI Window Manager] Too many active windows"}));
}

TEST_F(message_boxes, an_unanswered_qt_box_in_a_headless_run_fails_at_once) {
  std::vector<std::string> reported;
  // Replaces the handler from SetUp, which would turn the expected report into a test failure.
  user.on_unexpected = [&](const std::string& what) { reported.push_back(what); };
  tmessage_answerer* before = set_message_answerer(qt_message_answerer());
  // With no probe set nobody can press a button. The answer is IDCANCEL even though an MB_YESNO
  // box has no Cancel button, so callers can get a value outside the buttons they asked for.
  EXPECT_EQ(MessageBox(nullptr, "Is anyone there?", "Lonely", MB_YESNO), IDCANCEL);
  set_message_answerer(before);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("[Lonely] Is anyone there?"), std::string::npos);
}

TEST_F(message_boxes, non_ascii_texts_show_as_written) {
  use_qt_boxes(IDOK);
  message_puts(4, "Bild \xc3\xa4", "Datei \xe2\x80\x9eM\xc3\xbcller.bmp\xe2\x80\x9c nicht gefunden");
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].caption, "Bild \xc3\xa4");
  EXPECT_EQ(looks[0].text, "Datei \xe2\x80\x9eM\xc3\xbcller.bmp\xe2\x80\x9c nicht gefunden");
}
