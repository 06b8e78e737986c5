// The MDI client: the order of creation, activation and destruction messages
// and the guarantees the window framework builds on.

#include <algorithm>

#include "qt_test_windows.h"

namespace {

using strings = std::vector<std::string>;
// Filter for story(): the log also records painting and other traffic, so naming the messages of
// interest keeps an expected list exact. The order here does not matter, because story() gives its
// lines in the order the messages arrived.
const std::vector<UINT> lifecycle = {WM_CREATE, WM_SIZE, WM_MDIACTIVATE, WM_DESTROY};

class mdi : public tlayer_test {};

// The handle comes back packed in the LRESULT; it is null when no child is active.
HWND active_child() {
  return reinterpret_cast<HWND>(SendMessage(test_mdi_client(), WM_MDIGETACTIVE, 0, 0));
}

// The WM_MDIACTIVATE messages as "receiver: losing -> gaining".
strings activations(const std::map<HWND, std::string>& names) {
  strings out;
  // The end() test must come before found->second is read. A null handle prints as "null", which
  // marks the side with no window in a first or last activation; a handle the test never named
  // prints as "?".
  auto name = [&](HWND w) {
    auto found = names.find(w);
    return w == nullptr ? std::string("null") : found == names.end() ? std::string("?") : found->second;
  };
  // Walks the whole log, so a test that does not clear `seen` first also gets the activations
  // caused by creating its children.
  for (const tseen& s : tmessage_log::get().seen)
    if (s.msg == WM_MDIACTIVATE)
      out.push_back(name(s.window) + ": " + name(reinterpret_cast<HWND>(s.wparam)) + " -> " +
                    name(reinterpret_cast<HWND>(s.lparam)));
  return out;
}

}  // namespace

TEST_F(mdi, a_child_hears_nothing_routed_before_its_create_returns) {
  make_frame();
  // Drops what creating the frame logged, so that story[0] is the child's own first message.
  tmessage_log::get().seen.clear();
  HWND a = make_child("a");
  ASSERT_NE(a, nullptr);
  // WM_PAINT is produced when the queue has nothing else to give, so the paint appears after this
  // pump and ends the story.
  pump_messages();
  strings story = tmessage_log::get().story({WM_CREATE, WM_SIZE, WM_MDIACTIVATE, WM_PAINT});
  // An ASSERT, because the lines below index the vector and a shorter story would be read out of
  // bounds.
  ASSERT_GE(story.size(), 4u);
  EXPECT_EQ(story[0], "a:CREATE");
  EXPECT_EQ(story[1], "a:SIZE");
  EXPECT_EQ(story[2], "a:MDIACTIVATE");
  EXPECT_EQ(story.back(), "a:PAINT");
  EXPECT_EQ(active_child(), a);
  EXPECT_TRUE(IsWindowVisible(a));
}

TEST_F(mdi, a_child_destroyed_in_its_own_create_is_never_shown_nor_activated) {
  make_frame();
  HWND a = make_child("a");
  tmessage_log::get().seen.clear();
  HWND doomed = nullptr;
  // Runs inside the WM_MDICREATE call, before the test has any return value. The handle has to be
  // captured here, since the send will answer 0.
  tmessage_log::get().on_create = [&](HWND w, UINT, WPARAM, LPARAM) -> LRESULT {
    // Named before it is destroyed, so that the log can label its messages "doomed".
    tmessage_log::get().names[w] = "doomed";
    doomed = w;
    // What a manager does when the user cancels its file dialog.
    SendMessage(GetParent(w), WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
    return 0;
  };
  MDICREATESTRUCT mcs{recording_class(1), "Doomed", nullptr, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  LRESULT answer = SendMessage(test_mdi_client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs));
  // The lambda holds references to locals of this test, so it must be gone before they are, and
  // before another window is created.
  tmessage_log::get().on_create = nullptr;
  pump_messages();
  EXPECT_EQ(answer, 0);
  ASSERT_NE(doomed, nullptr);
  EXPECT_FALSE(IsWindow(doomed));
  // The exact list proves the absence: a SIZE or MDIACTIVATE for the doomed window, or an
  // activation of a, would add a line.
  EXPECT_EQ(tmessage_log::get().story(lifecycle), (strings{"doomed:CREATE", "doomed:DESTROY"}));
  EXPECT_EQ(active_child(), a);  // the window active before keeps activation
  // GW_CHILD gives the top child in the z-order, so a is still in front as well as active.
  EXPECT_EQ(GetWindow(test_mdi_client(), GW_CHILD), a);
}

TEST_F(mdi, a_create_answering_minus_one_fails_the_creation) {
  make_frame();
  // -1 is the answer to WM_CREATE that makes the system destroy the window and hand the creator a
  // null handle, checked below as 0.
  tmessage_log::get().on_create = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return -1; };
  MDICREATESTRUCT mcs{recording_class(1), "No", nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, 0, 0};
  EXPECT_EQ(SendMessage(test_mdi_client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)), 0);
  tmessage_log::get().on_create = nullptr;
  EXPECT_EQ(GetWindow(test_mdi_client(), GW_CHILD), nullptr);
}

TEST_F(mdi, activation_goes_to_the_loser_then_the_winner_with_both_handles) {
  make_frame();
  HWND a = make_child("a");
  HWND b = make_child("b");
  // Creating b made it the active child, so this is a real switch from b back to a.
  SendMessage(test_mdi_client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(active_child(), a);
  // Activating the active child again sends nothing.
  SendMessage(test_mdi_client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  auto& names = tmessage_log::get().names;
  // Creating a has no loser and gives one line; creating b and going back to a give two each, the
  // loser's first. That makes five, so the repeated activation added none.
  EXPECT_EQ(activations(names), (strings{"a: null -> a", "a: a -> b", "b: a -> b", "b: b -> a", "a: b -> a"}));
  (void)b;
}

TEST_F(mdi, destroying_the_active_child_activates_the_previous_one_and_the_last_hears_null) {
  make_frame();
  HWND a = make_child("a");
  HWND b = make_child("b");
  HWND c = make_child("c");
  // These two sends make the order of recent use c, a, b, while the order of creation is a, b, c.
  // Closing c must therefore lead to a; a client that went by creation order would pick b.
  SendMessage(test_mdi_client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  SendMessage(test_mdi_client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c), 0);
  tmessage_log::get().seen.clear();
  SendMessage(test_mdi_client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_EQ(active_child(), a);  // the most recently active of those left
  SendMessage(test_mdi_client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);  // inactive: no switch
  SendMessage(test_mdi_client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(active_child(), nullptr);
  auto& names = tmessage_log::get().names;
  // a appears twice: as the winner when c goes, then alone as the loser, because no child is left
  // to gain activation.
  EXPECT_EQ(activations(names), (strings{"c: c -> a", "a: c -> a", "a: a -> null"}));
  // Activation moves while the dying window still exists: c hears that it loses, a that it gains,
  // and then c gets its DESTROY. Handlers for WM_MDIACTIVATE can still use both handles.
  EXPECT_EQ(tmessage_log::get().story({WM_MDIACTIVATE, WM_DESTROY}),
            (strings{"c:MDIACTIVATE", "a:MDIACTIVATE", "c:DESTROY", "b:DESTROY", "a:MDIACTIVATE",
                     "a:DESTROY"}));
}

TEST_F(mdi, no_message_reaches_a_window_after_its_destroy) {
  make_frame();
  HWND a = make_child("a");
  // A posted command and a pending paint are both waiting when a is destroyed; the pump below must
  // drop them rather than deliver them to a dead handle.
  PostMessage(a, WM_COMMAND, 77, 0);
  InvalidateRect(a, nullptr, TRUE);
  SendMessage(test_mdi_client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  // Cleared after the destruction, so the DESTROY itself does not count as a late message.
  tmessage_log::get().seen.clear();
  pump_messages();
  EXPECT_EQ(SendMessage(a, WM_COMMAND, 78, 0), 0);
  EXPECT_EQ(PostMessage(a, WM_COMMAND, 79, 0), FALSE);
  SetWindowText(a, "gone");
  pump_messages();
  for (const tseen& s : tmessage_log::get().seen) EXPECT_NE(s.window, a) << s.msg;
}

TEST_F(mdi, close_all_by_enumeration_destroys_while_it_walks) {
  make_frame();
  HWND a = make_child("a");
  HWND b = make_child("b");
  HWND c = make_child("c");
  // b refuses to close, as a child whose user pressed Cancel.
  tmessage_log::get().handlers[b] = [](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    // Zero means "do not close". Everything else goes on to DefMDIChildProc, so b still behaves as
    // a normal MDI child.
    if (msg == WM_QUERYENDSESSION) return 0;
    return DefMDIChildProc(w, msg, wp, lp);
  };
  // EnumChildWindows takes a plain function pointer, so the lambda cannot capture and reaches the
  // list through a static. It outlives the test body, hence the clear.
  static std::vector<HWND> asked;
  asked.clear();
  auto close_proc = [](HWND w, LPARAM) -> BOOL {
    // An MDI client may also hold the title windows of minimised children; these have an owner,
    // while the children themselves have none.
    if (GetWindow(w, GW_OWNER) != nullptr) return TRUE;
    asked.push_back(w);
    SendMessage(GetParent(w), WM_MDIRESTORE, reinterpret_cast<WPARAM>(w), 0);
    if (SendMessage(w, WM_QUERYENDSESSION, 0, 0) != 0)
      SendMessage(GetParent(w), WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
    // Goes on after a refusal too; returning FALSE for b would leave c unasked.
    return TRUE;
  };
  EnumChildWindows(test_mdi_client(), close_proc, 0);
  // Each child is asked once: the destruction of a does not make the walk skip b, and the refusal
  // of b does not end it before c.
  EXPECT_EQ(asked, (std::vector<HWND>{a, b, c}));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_TRUE(IsWindow(b));
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(GetWindow(test_mdi_client(), GW_CHILD), b);
  EXPECT_EQ(active_child(), b);
}

TEST_F(mdi, enumeration_skips_windows_destroyed_by_an_earlier_call) {
  make_frame();
  HWND a = make_child("a");
  HWND b = make_child("b");
  static HWND victim = nullptr;
  static std::vector<HWND> visited;
  victim = b;
  visited.clear();
  EnumChildWindows(test_mdi_client(), [](HWND w, LPARAM) -> BOOL {
    visited.push_back(w);
    // The first call destroys b; the IsWindow test keeps a later call from destroying it again.
    if (IsWindow(victim)) DestroyWindow(victim);
    return TRUE;
  }, 0);
  // a is visited first and b dies during that call. A walk over a fixed list of handles would
  // still pass the dead b to the callback and give two entries.
  EXPECT_EQ(visited, (std::vector<HWND>{a}));
}

TEST_F(mdi, close_box_destroys_the_child_through_the_client) {
  make_frame();
  HWND a = make_child("a");
  click_close_box(a);
  pump_messages();
  EXPECT_FALSE(IsWindow(a));
  // The click reaches the child as WM_CLOSE before anything is destroyed, so a window procedure
  // has a chance to ask or refuse.
  EXPECT_EQ(tmessage_log::get().story({WM_CLOSE, WM_DESTROY}), (strings{"a:CLOSE", "a:DESTROY"}));
}

TEST_F(mdi, window_list_names_the_children_and_activates_the_chosen_one) {
  register_menu("TestFrameMenu", {menu_popup("&File", {menu_item(13, "&Quit")})});
  HMENU menu = LoadMenu(GetModuleHandle(nullptr), "TestFrameMenu");
  HMENU file = GetSubMenu(menu, 0);
  // The second argument is the popup that receives the window list.
  HWND frame = make_frame(menu, file);
  HWND a = make_child("a", "First");
  HWND b = make_child("b", "Second");
  ASSERT_EQ(GetMenuItemCount(file), 4);  // Quit, separator, two windows
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  char text[64];
  GetMenuString(file, 2, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&1 First");
  GetMenuString(file, 3, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&2 Second");
  // Numbering starts at 2000 for the first window, so position 2 has id 2000 and position 3 has
  // 2001.
  EXPECT_EQ(GetMenuItemID(file, 2), 2000u);
  EXPECT_EQ(GetMenuState(file, 2001, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);  // the active one

  // Choosing "&1 First" posts WM_COMMAND 2000 to the frame; DefFrameProc activates it.
  EXPECT_TRUE(choose_menu_item(frame, 2000));
  // The choice is posted, not sent, so the active child changes during this pump.
  pump_messages();
  EXPECT_EQ(active_child(), a);
  EXPECT_EQ(GetMenuState(file, 2000, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

  // A renamed child is renamed in the list; a closed one leaves it.
  SetWindowText(a, "Renamed");
  GetMenuString(file, 2000, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&1 Renamed");
  SendMessage(test_mdi_client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  // Quit, separator and one window remain. The ids belong to places in the list, not to windows:
  // "Second" moves from 2001 to 2000, so an id must not be kept across a close.
  ASSERT_EQ(GetMenuItemCount(file), 3);
  GetMenuString(file, 2000, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&1 Second");
  (void)b;
}

TEST_F(mdi, set_menu_swaps_the_frame_menu_and_moves_the_window_list) {
  register_menu("TestFrameMenu", {menu_popup("&File", {menu_item(13, "&Quit")})});
  register_menu("TestKindMenu", {menu_popup("&File", {menu_item(13, "&Quit")}),
                                 menu_popup("&Window", {menu_item(31, "&Cascade")})});
  HMENU frame_menu = LoadMenu(nullptr, "TestFrameMenu");
  HMENU kind_menu = LoadMenu(nullptr, "TestKindMenu");
  HWND frame = make_frame(frame_menu, GetSubMenu(frame_menu, 0));
  make_child("a");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(frame_menu, 0)), 3);
  // wParam is the new frame menu and lParam the popup in it that takes over the window list. The
  // old menu is returned so that the caller can put it back or destroy it.
  LRESULT previous = SendMessage(test_mdi_client(), WM_MDISETMENU, reinterpret_cast<WPARAM>(kind_menu),
                                 reinterpret_cast<LPARAM>(GetSubMenu(kind_menu, 1)));
  DrawMenuBar(frame);
  EXPECT_EQ(reinterpret_cast<HMENU>(previous), frame_menu);
  EXPECT_EQ(GetMenu(frame), kind_menu);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(frame_menu, 0)), 1);  // the list left the old popup
  // Cascade, separator and the one child.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(kind_menu, 1)), 3);
  // Destroyed while still attached: the frame must then report no menu rather than a dead handle.
  DestroyMenu(kind_menu);
  EXPECT_EQ(GetMenu(frame), nullptr);
}

TEST_F(mdi, standard_keys_close_and_switch_children) {
  make_frame();
  HWND a = make_child("a");
  HWND b = make_child("b");
  auto translate = [](HWND w, WPARAM key) {
    MSG msg;
    press_key(w, key, true);
    // The filter takes key presses alone and leaves other messages queued for pump_messages. As in
    // an application's loop, a key the MDI client consumed is not dispatched as well.
    while (PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
      if (!TranslateMDISysAccel(test_mdi_client(), &msg)) DispatchMessage(&msg);
  };
  // Control+F6 moves to the next child, which with two children is the other one; Control+F4
  // closes the active one.
  translate(b, VK_F6);
  EXPECT_EQ(active_child(), a);
  translate(a, VK_F4);
  pump_messages();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(active_child(), b);
  // Without Control the keys are the child's own.
  MSG plain{b, WM_KEYDOWN, VK_F4, 1, 0, {0, 0}};
  EXPECT_FALSE(TranslateMDISysAccel(test_mdi_client(), &plain));
}

TEST_F(mdi, arrangements_resize_children_and_report_it) {
  make_frame();
  HWND a = make_child("a");
  HWND b = make_child("b");
  tmessage_log::get().seen.clear();
  SendMessage(test_mdi_client(), WM_MDITILE, 0, 0);
  RECT ra, rb, client;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  GetClientRect(test_mdi_client(), &client);
  // Two rectangles are apart if one ends where or before the other begins, across or down. Equal
  // edges count as apart because right and bottom are exclusive: 0..640 and 640..1280 share no
  // pixel.
  EXPECT_TRUE(ra.right <= rb.left || rb.right <= ra.left || ra.bottom <= rb.top || rb.bottom <= ra.top)
      << "tiled windows overlap";
  EXPECT_FALSE(tmessage_log::get().story({WM_SIZE}).empty());

  // Minimised children line up along the bottom of the client.
  ShowWindow(a, SW_MINIMIZE);
  ShowWindow(b, SW_MINIMIZE);
  SendMessage(test_mdi_client(), WM_MDIICONARRANGE, 0, 0);
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  POINT bottom{0, client.bottom};
  // The client rectangle is in client coordinates and the window rectangles are in screen
  // coordinates, so the bottom edge is converted before they are compared.
  ClientToScreen(test_mdi_client(), &bottom);
  EXPECT_EQ(ra.bottom, bottom.y);
  EXPECT_EQ(rb.bottom, bottom.y);
  EXPECT_EQ(ra.top, rb.top);
  // The same top with a different left means a row, not two icons on one spot.
  EXPECT_NE(ra.left, rb.left);
  SendMessage(test_mdi_client(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsIconic(a));
  SendMessage(test_mdi_client(), WM_MDICASCADE, 0, 0);
}

TEST_F(mdi, the_frame_sizes_its_client_and_closes_by_default) {
  HWND frame = make_frame();
  RECT frame_client, client;
  GetClientRect(frame, &frame_client);
  GetClientRect(test_mdi_client(), &client);
  // A client rectangle starts at 0,0, so comparing right and bottom compares the full width and
  // height.
  EXPECT_EQ(client.right, frame_client.right);
  EXPECT_EQ(client.bottom, frame_client.bottom);
  RECT outer;
  GetWindowRect(frame, &outer);
  EXPECT_EQ(outer.right - outer.left, 1280);
  EXPECT_EQ(outer.bottom - outer.top, 1024);
  HWND a = make_child("a");
  SendMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsWindow(test_mdi_client()));
  EXPECT_FALSE(IsWindow(a));
  // The parent hears DESTROY before its descendants, so the frame can still reach its children in
  // its own handler.
  EXPECT_EQ(tmessage_log::get().story({WM_DESTROY}), (strings{"frame:DESTROY", "a:DESTROY"}));
}

namespace {

// The id is in the low word of wparam, as the high word can carry a notification code. The value
// given to EndDialog becomes the result of DialogBoxParam.
BOOL ending_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

TEST_F(mdi, a_modal_dialog_inside_a_childs_create_lets_others_paint_but_not_the_child) {
  register_dialog("ASK_DLG", {WS_POPUP | WS_CAPTION, 10, 10, 100, 40, "Ask", "", 0,
                              {dialog_push_button("&OK", IDOK, 10, 20, 40, 14)}});
  make_frame();
  HWND a = make_child("a");
  pump_messages();
  InvalidateRect(a, nullptr, TRUE);  // waits for a paint while the dialog runs
  tmessage_log::get().seen.clear();
  bool painted_meanwhile = false;
  tmessage_log::get().on_create = [&](HWND w, UINT, WPARAM, LPARAM) -> LRESULT {
    tmessage_log::get().names[w] = "asking";
    // Has to be set up before DialogBoxParam, which does not return until the dialog has ended.
    user.expect_dialog("ASK_DLG").inspect([&](HWND) {
      // Pumps inside the dialog, while the WM_CREATE of the new child is still on the stack.
      pump_messages();
      for (const tseen& s : tmessage_log::get().seen) painted_meanwhile = painted_meanwhile || (s.window == a && s.msg == WM_PAINT);
    }).press(IDOK);
    DialogBoxParam(nullptr, "ASK_DLG", test_mdi_client(), ending_proc, 0);
    return 0;
  };
  MDICREATESTRUCT mcs{recording_class(1), "Asking", nullptr, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  HWND asking = reinterpret_cast<HWND>(SendMessage(test_mdi_client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  tmessage_log::get().on_create = nullptr;
  ASSERT_NE(asking, nullptr);
  EXPECT_TRUE(painted_meanwhile);
  strings story = tmessage_log::get().story({WM_CREATE, WM_SIZE, WM_PAINT, WM_MDIACTIVATE});
  // Between its CREATE and its first SIZE the new child hears nothing.
  strings own;
  for (const std::string& line : story)
    if (line.rfind("asking:", 0) == 0) own.push_back(line);
  ASSERT_GE(own.size(), 3u);
  EXPECT_EQ(own[0], "asking:CREATE");
  EXPECT_EQ(own[1], "asking:SIZE");
  EXPECT_EQ(own[2], "asking:MDIACTIVATE");
  // A missing "a:PAINT" makes the first find return end(), which is not less than anything here,
  // so the check fails then too.
  EXPECT_LT(std::find(story.begin(), story.end(), "a:PAINT"), std::find(story.begin(), story.end(), "asking:SIZE"));
}

TEST_F(mdi, destroying_the_owner_of_an_open_dialog_ends_the_dialog) {
  register_dialog("ASK_DLG", {WS_POPUP | WS_CAPTION, 10, 10, 100, 40, "Ask", "", 0,
                              {dialog_push_button("&OK", IDOK, 10, 20, 40, 14)}});
  HWND frame = make_frame();
  HWND dialog_seen = nullptr;
  user.expect_dialog("ASK_DLG").inspect([&](HWND dialog) {
    dialog_seen = dialog;
    // The dialog was opened with the MDI client, which lives inside the frame, so its owner
    // disappears in the middle of the modal loop. No button is pressed in this test.
    DestroyWindow(frame);
  });
  // IDOK is 1 and IDCANCEL is 2, so 0 shows that the call returned without ending_proc having
  // ended the dialog.
  EXPECT_EQ(DialogBoxParam(nullptr, "ASK_DLG", test_mdi_client(), ending_proc, 0), 0);
  EXPECT_FALSE(IsWindow(dialog_seen));
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(mdi, the_client_rectangle_is_final_already_during_create) {
  make_frame();
  RECT during{};
  tmessage_log::get().on_create = [&](HWND w, UINT, WPARAM, LPARAM) -> LRESULT {
    // A child may lay out its contents in WM_CREATE, which works if this size no longer changes
    // afterwards.
    GetClientRect(w, &during);
    return 0;
  };
  MDICREATESTRUCT mcs{recording_class(1), "Sized", nullptr, 30, 40, 400, 300, 0, 0};
  HWND child = reinterpret_cast<HWND>(SendMessage(test_mdi_client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  tmessage_log::get().on_create = nullptr;
  pump_messages();
  RECT after{}, outer{};
  GetClientRect(child, &after);
  GetWindowRect(child, &outer);
  EXPECT_EQ(during.right, after.right);
  EXPECT_EQ(during.bottom, after.bottom);
  EXPECT_EQ(outer.right - outer.left, 400);  // the size asked for counts the frame
  EXPECT_EQ(outer.bottom - outer.top, 300);
  // Borders may take less than 50 of the 400 pixels of width.
  EXPECT_GT(after.right, 350);
  // The position asked for is relative to the MDI client. With that client's origin at screen
  // 10,50, for instance, the child's outer corner would be at 40,90.
  POINT origin{0, 0};
  ClientToScreen(test_mdi_client(), &origin);
  EXPECT_EQ(outer.left - origin.x, 30);
  EXPECT_EQ(outer.top - origin.y, 40);
}

TEST_F(mdi, a_click_into_an_inactive_child_activates_it_as_the_client_would) {
  make_frame();
  HWND a = make_child("a");
  HWND b = make_child("b");
  pump_messages();
  ASSERT_EQ(active_child(), b);
  tmessage_log::get().seen.clear();
  mouse_click(a, 5, 5);
  pump_messages();
  EXPECT_EQ(active_child(), a);
  auto& names = tmessage_log::get().names;
  // The same pair, loser first, as for an activation sent by WM_MDIACTIVATE.
  EXPECT_EQ(activations(names), (strings{"b: b -> a", "a: b -> a"}));
  // The click that activates is not swallowed: a still gets its button press.
  EXPECT_EQ(tmessage_log::get().story({WM_LBUTTONDOWN}), (strings{"a:LBUTTONDOWN"}));
}
