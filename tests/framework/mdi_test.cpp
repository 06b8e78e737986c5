// The MDI frame and managers with two test kinds of child window: the limit
// of 20 windows per kind, refused and cancelled creation, Close All and Quit
// with a child that refuses, menu swapping between kinds, and command routing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/commands.h"
#include "framework/mdi_child_window.h"
#include "framework/mdi_frame_window.h"
#include "framework/mdi_manager.h"
#include "messages/object_list.h"
#include "gui/gui_fixture.h"

namespace {

// Both open commands reappear in the frame's type list in SetUp, which ties each id to a window
// class and a title. The ids have to match there and in the menus, or command() opens nothing.
constexpr unsigned int CM_OPEN_A = 9001;
constexpr unsigned int CM_OPEN_B = 9002;
constexpr unsigned int CM_CHILD_ONLY = 5000;  // answered by the test children

// Children write here from their destructors as well, so the log lives outside them and can be
// read after they have gone. It is shared by both kinds, which lets one test check the order of
// events between A and B. SetUp empties it.
std::vector<std::string> events;
std::vector<UINT> child_messages;  // what reached a child object's dispatcher

class ttest_child : public tmdi_child_window {
 public:
  ttest_child(HWND hwnd_, tmdi_manager* manager_, const char* title_, std::string tag_, int create_answer_)
      : tmdi_child_window(hwnd_, manager_, title_), tag(std::move(tag_)), create_answer(create_answer_) {}
  // Logged apart from "destroy", so a test can tell the end of the window from the end of the
  // object that served it.
  ~ttest_child() override { events.push_back(tag + " deleted"); }

  // The answer decides whether the window stays: with 0 the window is destroyed again and its
  // record removed, with 1 it is kept.
  int respond_wm_create(HWND hwnd_) override {
    hwnd = hwnd_;
    events.push_back(tag + " create");
    return create_answer;
  }
  // The hook runs while the manager is still in the middle of destroying this child, which lets a
  // test change the registry at that very moment.
  int respond_wm_destroy(HWND) override {
    events.push_back(tag + " destroy");
    if (on_destroy) on_destroy();
    return 0;
  }
  // Noted before the base class acts, so the entry is there whatever the handling then does to the
  // window.
  LRESULT handle_message(HWND hwnd_, UINT msg, WPARAM wparam, LPARAM lparam) override {
    child_messages.push_back(msg);
    return tmdi_child_window::handle_message(hwnd_, msg, wparam, lparam);
  }
  // The id is logged even when the answer is 0. That answer leaves the command unhandled, so the
  // frame's own default can still act on it, as happens with window-list entries.
  int respond_wm_command(WPARAM id, LPARAM) override {
    events.push_back(tag + " command " + std::to_string(id));
    return id == CM_CHILD_ONLY ? 1 : 0;
  }
  // In WM_MDIACTIVATE as a child receives it, lparam is the window gaining activation and wparam
  // the one losing it. Comparing lparam with the child's own handle therefore tells "on" from
  // "off". The base call has to stay, since the menu swapping depends on it.
  int respond_wm_mdiactivate(HWND hwnd_, WPARAM wparam, LPARAM lparam) override {
    events.push_back(tag + (reinterpret_cast<HWND>(lparam) == hwnd_ ? " on" : " off"));
    return tmdi_child_window::respond_wm_mdiactivate(hwnd_, wparam, lparam);
  }

  std::string tag;
  int create_answer;
  std::function<void()> on_destroy;
};

class ttest_manager : public tmdi_manager {
 public:
  ttest_manager(tmdi_frame_window* frame, WNDPROC proc, const char* class_name, ttest_manager** global_,
                std::string tag_)
      : tmdi_manager(GetModuleHandle(nullptr), frame, proc, 0, nullptr, "Test Window", class_name, "KOR_ICON"),
        global(global_),
        tag(std::move(tag_)) {}

  // The window procedure finds its manager through this pointer. Each test builds new managers
  // while the window class keeps its old procedure, so the pointer has to be moved to the new
  // object before a window is created.
  void set_global_ptr() override { *global = this; }
  // Runs for a new child window before any child object exists for it. The parent handles are set
  // first; after that the window is either cancelled or handed to a new ttest_child.
  int respond_wm_create(HWND hwnd_) override {
    set_parent_windows(hwnd_);
    // The parent of a child window is the MDI client, which is what WM_MDIDESTROY must be sent to.
    // Returning here leaves made unchanged and registers nothing, so there is no object to delete
    // and no event to log.
    if (cancel_next) {  // as a kind does when the user cancels its file choice
      SendMessage(GetParent(hwnd_), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
      return 1;
    }
    // Counts attempts, not open windows: after 20 children a refused one is still tagged "A21",
    // and a child opened after a refused "A1" is "A2".
    ++made;
    // Ownership passes to register_child. If it turns the child down because the kind is full, the
    // object is deleted without its respond_wm_create having run.
    return register_child(hwnd_, std::make_unique<ttest_child>(hwnd_, this, title, tag + std::to_string(made),
                                                              next_create_answer));
  }

  unsigned int count() { return child_list->get_count(); }
  // Positions count from 1, in order of opening, and move down when an earlier record goes. The
  // pointer stays owned by the record, so don't keep it past the child's destruction.
  ttest_child* child(unsigned int position) {
    return static_cast<ttest_child*>(static_cast<child_window_struct*>(child_list->at(position))->window.get());
  }
  HWND window(unsigned int position) {
    return static_cast<child_window_struct*>(child_list->at(position))->hwnd;
  }

  ttest_manager** global;
  std::string tag;
  int made = 0;
  // This setting and cancel_next stay in force until a test changes them; creating a window does
  // not reset them.
  int next_create_answer = 1;
  bool cancel_next = false;
};

ttest_manager* the_a_manager = nullptr;
ttest_manager* the_b_manager = nullptr;
// A window procedure is a plain function without an object, so each kind has its own procedure and
// its own pointer to reach the right manager.
LRESULT AWndProc(HWND h, UINT m, WPARAM w, LPARAM l) { return the_a_manager->handle_message(h, m, w, l); }
LRESULT BWndProc(HWND h, UINT m, WPARAM w, LPARAM l) { return the_b_manager->handle_message(h, m, w, l); }

class mdi_framework : public tgui_test {
 protected:
  void SetUp() override {
    tgui_test::SetUp();
    events.clear();
    register_menu("TestFrameMenu", {menu_popup("&File", {menu_item(CM_OPEN_A, "Open &A"),
                                                         menu_item(CM_OPEN_B, "Open &B"), menu_separator(),
                                                         menu_item(CM_QUIT, "&Quit")})});
    // Both kinds get the same layout. "&Window" is the third popup, which is the index 2 given to
    // init_menu below; adding a popup before it means changing that index too.
    for (const char* name : {"TestMenuA", "TestMenuB"}) {
      register_menu(name, {menu_popup("&File", {menu_item(CM_OPEN_A, "Open &A"), menu_item(CM_QUIT, "&Quit")}),
                           menu_popup("&Run", {menu_item(CM_CHILD_ONLY, "&Child Command")}),
                           menu_popup("&Window", {menu_item(CM_CASCADE, "&Cascade"), menu_item(CM_TILE, "&Tile"),
                                                  menu_item(CM_ARRANGE_ICONS, "Arrange &Icons"),
                                                  menu_item(CM_CLOSE_ALL, "C&lose All")})});
    }
    // The type list is linked by hand: A points to B, and B ends it with null. The frame gets the
    // address of this array, so the array must outlive the frame.
    kinds[0] = {static_cast<int>(CM_OPEN_A), "TestChildA", "A Window", &kinds[1]};
    kinds[1] = {static_cast<int>(CM_OPEN_B), "TestChildB", "B Window", nullptr};

    const HINSTANCE instance = GetModuleHandle(nullptr);
    frame = std::make_unique<tmdi_frame_window>(instance, FrameWndProc, 0, "", "Test Frame", "TestFrame", nullptr,
                                                kinds, 0);
    a = std::make_unique<ttest_manager>(frame.get(), AWndProc, "TestChildA", &the_a_manager, "A");
    b = std::make_unique<ttest_manager>(frame.get(), BWndProc, "TestChildB", &the_b_manager, "B");
    // Window classes last as long as the process, the fixture just for one test. The first test
    // registers the three classes; later ones merely point the globals at the new objects, since
    // registering a taken name would bring up a message box.
    static bool registered = false;
    for (twindow* w : std::initializer_list<twindow*>{frame.get(), a.get(), b.get()}) {
      if (registered) w->set_global_ptr();
      else w->register_window_class();
    }
    registered = true;

    // The frame's menu has to come first, because both managers are given its handles and the
    // frame window is created with it.
    frame->init_menu(instance, "TestFrameMenu", 0);
    a->init_menu(instance, "TestMenuA", 2);
    a->set_frame_menu(frame->hmenu, frame->hmenu_window);
    b->init_menu(instance, "TestMenuB", 2);
    b->set_frame_menu(frame->hmenu, frame->hmenu_window);

    frame_hwnd = CreateWindow("TestFrame", "Test Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1000, 800,
                              nullptr, frame->hmenu, instance, nullptr);
    ASSERT_NE(frame_hwnd, nullptr);
    // The client window is made while the frame is being created, so its handle can't be read any
    // earlier.
    client = frame->hwnd_client;
    ShowWindow(frame_hwnd, SW_SHOWNORMAL);
    pump_messages();
  }

  void TearDown() override {
    // A test that has already run the loop has used up the quit message; a second loop would wait
    // for one that never comes. Otherwise the open children are made to agree, the frame is
    // closed, and the loop takes the quit message off the queue so it can't end a loop in the next
    // test.
    if (!loop_ended) {
      user.boxes().answer_all(IDOK);
      if (IsWindow(frame_hwnd)) SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
      EXPECT_FALSE(IsWindow(frame_hwnd));
      run_loop();
    }
    // The managers were built with a pointer to the frame, so they go before it.
    b.reset();
    a.reset();
    frame.reset();
    tgui_test::TearDown();
  }

  // The program's message loop, until the frame has gone.
  int run_loop() {
    // GetMessage returns 0 for WM_QUIT, whose wParam carries the exit code.
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    loop_ended = true;
    return static_cast<int>(msg.wParam);
  }

  // Returns what the frame recorded as active, not what the client reports. After a refused
  // opening this is null even though other children are still open, so use active() to ask the
  // client itself.
  HWND command(UINT id) {
    SendMessage(frame_hwnd, WM_COMMAND, id, 0);
    pump_messages();
    return frame->hwnd_active;
  }

  // Counts real windows under the client, independently of the managers' records, so a window left
  // behind without a record would show up.
  int client_children() {
    int n = 0;
    for (HWND w = GetWindow(client, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) ++n;
    return n;
  }

  HWND active() { return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }

  bool happened(const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  tmdi_type_list_tag kinds[2];
  std::unique_ptr<tmdi_frame_window> frame;
  std::unique_ptr<ttest_manager> a, b;
  HWND frame_hwnd = nullptr;
  HWND client = nullptr;
  bool loop_ended = false;
};

}  // namespace

TEST_F(mdi_framework, twenty_windows_of_a_kind_and_no_more) {
  for (int i = 0; i < 20; ++i) ASSERT_NE(command(CM_OPEN_A), nullptr) << i;
  EXPECT_EQ(a->count(), 20u);
  // The box comes up inside the command itself, so its answer has to be lined up beforehand.
  user.boxes().expect("MDI Window Manager", "Too many active windows", IDOK);
  EXPECT_EQ(command(CM_OPEN_A), nullptr);
  EXPECT_EQ(user.boxes().shown().back().style, MB_OKCANCEL | MB_ICONHAND);
  EXPECT_EQ(a->count(), 20u);
  EXPECT_EQ(client_children(), 20);
  // The 21st object is made and then thrown away without seeing its create message, because the
  // limit is checked first.
  EXPECT_TRUE(happened("A21 deleted"));
  EXPECT_FALSE(happened("A21 create"));
  // another kind still opens
  EXPECT_NE(command(CM_OPEN_B), nullptr);
  // The limit is kept per kind: B has one window beside A's twenty, which gives 21 under the
  // client.
  EXPECT_EQ(b->count(), 1u);
  EXPECT_EQ(client_children(), 21);
}

TEST_F(mdi_framework, a_child_that_refuses_creation_disappears_with_its_record) {
  a->next_create_answer = 0;
  EXPECT_EQ(command(CM_OPEN_A), nullptr);
  EXPECT_EQ(a->count(), 0u);
  EXPECT_EQ(client_children(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"A1 create", "A1 destroy", "A1 deleted"}));
  // the kind works on afterwards
  a->next_create_answer = 1;
  HWND next = command(CM_OPEN_A);
  ASSERT_NE(next, nullptr);
  // The refused child left no gap, so the next one takes position 1.
  EXPECT_EQ(a->window(1), next);
}

TEST_F(mdi_framework, a_cancelled_choice_leaves_no_window_and_no_message) {
  a->cancel_next = true;
  EXPECT_EQ(command(CM_OPEN_A), nullptr);
  EXPECT_EQ(a->count(), 0u);
  EXPECT_EQ(client_children(), 0);
  EXPECT_TRUE(user.boxes().shown().empty());
}

TEST_F(mdi_framework, close_all_goes_on_past_a_refusing_child) {
  HWND first = command(CM_OPEN_A);
  HWND second = command(CM_OPEN_B);
  HWND third = command(CM_OPEN_A);
  // Minimized on purpose, to show that Close All restores a window before asking about it.
  ShowWindow(second, SW_MINIMIZE);
  pump_messages();
  ASSERT_TRUE(IsIconic(second));
  // The three boxes look alike, so the answers are told apart by order alone. The refusal falls to
  // the B window, and the third question still being asked shows that one refusal doesn't stop the
  // round.
  user.boxes().expect("Test Window", "OK to close window?", IDOK);
  user.boxes().expect("Test Window", "OK to close window?", IDCANCEL);
  user.boxes().expect("Test Window", "OK to close window?", IDOK);
  command(CM_CLOSE_ALL);
  EXPECT_EQ(user.boxes().shown().back().style, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(third));
  ASSERT_TRUE(IsWindow(second));
  EXPECT_FALSE(IsIconic(second));  // restored to be asked
  EXPECT_EQ(a->count(), 0u);
  ASSERT_EQ(b->count(), 1u);
  EXPECT_EQ(b->window(1), second);
  EXPECT_TRUE(happened("A1 destroy"));
  EXPECT_TRUE(happened("A2 destroy"));
}

TEST_F(mdi_framework, quit_waits_for_every_child_to_agree) {
  HWND child = command(CM_OPEN_A);
  user.boxes().expect("Test Window", "OK to close window?", IDCANCEL);
  EXPECT_TRUE(choose_menu_item(frame_hwnd, CM_QUIT));
  pump_messages();
  EXPECT_TRUE(IsWindow(frame_hwnd));
  EXPECT_TRUE(IsWindow(child));

  // logoff asks the same way
  user.boxes().expect("Test Window", "OK to close window?", IDCANCEL);
  // Zero is the answer that holds up the end of the session.
  EXPECT_EQ(SendMessage(frame_hwnd, WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_TRUE(IsWindow(child));

  user.boxes().expect("Test Window", "OK to close window?", IDOK);
  EXPECT_TRUE(choose_menu_item(frame_hwnd, CM_QUIT));
  EXPECT_EQ(run_loop(), 0);
  EXPECT_FALSE(IsWindow(frame_hwnd));
  EXPECT_TRUE(happened("A1 destroy"));
}

TEST_F(mdi_framework, closing_the_frame_without_children_needs_no_question) {
  EXPECT_NE(SendMessage(frame_hwnd, WM_QUERYENDSESSION, 0, 0), 0);
  SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(frame_hwnd));
  EXPECT_EQ(run_loop(), 0);
  EXPECT_TRUE(user.boxes().shown().empty());
}

TEST_F(mdi_framework, the_active_kind_menu_is_in_the_frame) {
  EXPECT_EQ(GetMenu(frame_hwnd), frame->hmenu);
  HWND first = command(CM_OPEN_A);
  EXPECT_EQ(GetMenu(frame_hwnd), a->hmenu);
  // Drops the events of the first window, so the list below holds just what opening B causes.
  events.clear();
  HWND second = command(CM_OPEN_B);
  EXPECT_EQ(GetMenu(frame_hwnd), b->hmenu);
  // the one losing activation restores the frame menu before the other installs its own
  EXPECT_EQ(events, (std::vector<std::string>{"B1 create", "A1 off", "B1 on"}));

  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
  pump_messages();
  EXPECT_EQ(active(), first);
  EXPECT_EQ(GetMenu(frame_hwnd), a->hmenu);

  user.boxes().answer_all(IDOK);
  // Closes the window that is not active, so A's menu must stay where it is.
  SendMessage(second, WM_CLOSE, 0, 0);
  pump_messages();
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(GetMenu(frame_hwnd), a->hmenu);
  SendMessage(first, WM_CLOSE, 0, 0);
  pump_messages();
  EXPECT_FALSE(IsWindow(first));
  // the last child gone, the frame menu is back
  EXPECT_EQ(GetMenu(frame_hwnd), frame->hmenu);
}

TEST_F(mdi_framework, commands_go_to_the_active_child_and_do_nothing_without_one) {
  command(CM_CHILD_ONLY);
  command(CM_COPY_TO_CLIPBOARD);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(user.boxes().shown().empty());
  // The frame records a command even when there is no child to take it.
  EXPECT_EQ(frame->last_command, CM_COPY_TO_CLIPBOARD);

  HWND first = command(CM_OPEN_A);
  HWND second = command(CM_OPEN_A);
  events.clear();
  command(CM_CHILD_ONLY);
  EXPECT_EQ(events, (std::vector<std::string>{"A2 command 5000"}));
  EXPECT_EQ(frame->hwnd_active, second);

  // window-list entries: also offered to the active child, then the frame's
  // default activates the chosen window
  events.clear();
  command(CM_FIRST_CHILD);
  EXPECT_EQ(active(), first);
  EXPECT_TRUE(happened("A2 command 2000"));

  // arrangement commands are the frame's
  events.clear();
  command(CM_TILE);
  command(CM_CASCADE);
  command(CM_ARRANGE_ICONS);
  // Activation events may occur while windows are rearranged, so the test looks for logged
  // commands instead of expecting an empty list.
  for (const std::string& e : events) EXPECT_EQ(e.find("command"), std::string::npos) << e;
}

TEST_F(mdi_framework, a_routed_message_for_an_unknown_window_is_reported_and_dropped) {
  user.boxes().expect("MDI Manager Handle Message", "No window match for hwnd.", IDOK);
  // The frame's handle is a valid window that is not among A's children, so the lookup fails
  // without needing a made-up handle.
  EXPECT_EQ(a->handle_message(frame_hwnd, WM_PAINT, 0, 0), 0);
  EXPECT_EQ(user.boxes().shown().back().style, MB_OKCANCEL | MB_ICONHAND);
}

TEST_F(mdi_framework, managers_know_their_client_frame_and_active_window) {
  HWND child = command(CM_OPEN_A);
  EXPECT_EQ(a->hwnd_client, client);
  EXPECT_EQ(a->hwnd_frame, frame_hwnd);
  EXPECT_EQ(a->get_active_hwnd(), child);
  // Starts at a value neither lookup gives, so both results are seen to be written: 1 for the
  // first record, 0 for no match.
  unsigned int position = 99;
  EXPECT_EQ(a->get_child_window(child, &position)->hwnd, child);
  EXPECT_EQ(position, 1u);
  EXPECT_EQ(a->get_child_window(frame_hwnd, &position), nullptr);
  EXPECT_EQ(position, 0u);
}

TEST_F(mdi_framework, the_window_list_of_the_active_kind_names_the_open_windows) {
  command(CM_OPEN_A);
  command(CM_OPEN_A);
  // Cascade, Tile, Arrange Icons and Close All from SetUp. Two open windows add at least two
  // entries, so the popup must hold 6 or more.
  const int own_items = 4;
  EXPECT_GE(GetMenuItemCount(a->hmenu_window), own_items + 2);
  char text[64] = {};
  GetMenuString(a->hmenu, CM_FIRST_CHILD, text, sizeof text, MF_BYCOMMAND);
  EXPECT_NE(std::string(text).find("A Window"), std::string::npos) << text;
  save_window_png(frame_hwnd, picture_path("frame_with_children"));
}

TEST_F(mdi_framework, the_manager_routes_the_listed_messages_to_the_child_object) {
  HWND child = command(CM_OPEN_A);
  ASSERT_NE(child, nullptr);
  struct tcase {
    UINT msg;
    bool routed;
  };
  const tcase cases[] = {
      {WM_SIZE, true},         {WM_PAINT, true},          {WM_CLOSE, true},         {WM_QUERYENDSESSION, true},
      {WM_COMMAND, true},      {WM_HSCROLL, true},        {WM_VSCROLL, true},       {WM_MOUSEMOVE, true},
      {WM_LBUTTONDOWN, true},  {WM_LBUTTONUP, true},      {WM_LBUTTONDBLCLK, true}, {WM_RBUTTONDOWN, true},
      {WM_MDIACTIVATE, true},  {WM_RBUTTONUP, false},     {WM_RBUTTONDBLCLK, false},  {WM_KEYDOWN, false},
      {WM_CHAR, false},        {WM_SETFOCUS, false},
  };
  for (const tcase& c : cases) {
    // These two messages ask the user. Cancelling keeps the child alive for the cases that follow.
    if (c.msg == WM_CLOSE || c.msg == WM_QUERYENDSESSION) {
      user.boxes().expect("Test Window", "OK to close window?", IDCANCEL);
    }
    // Cleared for each case, so the comparison also catches a message delivered twice or another
    // one sent along the way.
    child_messages.clear();
    SendMessage(child, c.msg, 0, 0);
    EXPECT_EQ(child_messages, c.routed ? std::vector<UINT>{c.msg} : std::vector<UINT>{}) << std::hex << c.msg;
    EXPECT_EQ(a->hwnd, child) << std::hex << c.msg;  // the manager holds the window of the message
  }
  EXPECT_TRUE(IsWindow(child));
  EXPECT_EQ(a->count(), 1u);
}

TEST_F(mdi_framework, a_child_whose_clean_up_destroys_a_sibling_leaves_the_right_records) {
  HWND first = command(CM_OPEN_A);
  HWND second = command(CM_OPEN_A);
  HWND third = command(CM_OPEN_A);
  ASSERT_EQ(a->count(), 3u);
  // The second's clean-up closes the first (before it in the registry) and
  // sends the third a routed message: both move what the manager found.
  a->child(2)->on_destroy = [&] {
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(first), 0);
    SendMessage(third, WM_PAINT, 0, 0);
  };
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(second), 0);
  pump_messages();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
  ASSERT_EQ(a->count(), 1u);
  EXPECT_EQ(a->window(1), third);
  EXPECT_EQ(a->child(1)->tag, "A3");
  EXPECT_TRUE(happened("A1 deleted"));
  EXPECT_TRUE(happened("A2 deleted"));
  EXPECT_FALSE(happened("A3 deleted"));
  // the survivor still gets its messages
  events.clear();
  command(CM_CHILD_ONLY);
  EXPECT_EQ(events, (std::vector<std::string>{"A3 command 5000"}));
}
