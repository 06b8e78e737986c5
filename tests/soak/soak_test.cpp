// The whole program soaked, as a user would wear it out in a long session:
// 20 windows of every kind that has windows, each running every command of
// its menus on real pictures with the answers its dialogs and boxes need;
// a 21st window of each kind refused; the frame's own commands with all of
// them open; the windows closed in a random order (fixed seed, printed), one
// of them — a graph window that asks before closing — refusing; Close All
// with that window refusing again; Quit. The layer's live objects (GDI
// objects, device contexts, windows) come back to their figures from before
// the first window once all are closed, and to those from before start-up
// once the program is released. Under the sanitizer job LeakSanitizer checks
// the same run for leaked memory.
//
// Every kind of the kinds table that builds windows needs a row in
// soak_kinds (the test fails on one without); the row's commands must cover
// every command of the kind's menus that the frame does not answer.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/kor_program.h"
#include "app/window_kinds.h"
#include "framework/commands.h"
#include "framework/mdi_manager.h"
#include "gui/gui_fixture.h"
#include "messages/object_list.h"
#include "platform/headless.h"
#include "platform/win_resources.h"
#include "support/test_support.h"
#include "windows/tmdi_graph_window.h"

namespace {

constexpr int windows_per_kind = static_cast<int>(tmdi_manager::max_children);
constexpr unsigned default_seed = 20261221;

// --- the rows ---------------------------------------------------------------------

// Scripts what the user answers to whatever one step shows: its file dialog,
// dialogs and boxes. `index` numbers the window within its kind (from 0), so
// that windows differ in pictures and settings.
using tanswers = std::function<void(tscripted_user& user, int index)>;

struct tsoak_command {
  UINT id;
  tanswers answers;  // null: the command shows nothing modal
  bool opens_window = false;  // the command opens a window of another kind, which is then closed again
};

struct tsoak_kind {
  const char* class_name;
  tanswers open;  // what opening a window shows (null: nothing)
  std::vector<tsoak_command> commands;  // in the order they run in each window
};

// The soak's own folder for the files it makes (temp_dir() makes a new one
// at every call), removed when the test ends.
const std::string& soak_dir() {
  static const std::string dir = temp_dir();
  return dir;
}

// Real pictures of every depth, size and shape in the repository, and two of
// them as ImageMagick's `convert` writes them in true colour (24-bit BMP, PNG).
std::string converted(const char* source, const std::string& arguments, const std::string& output) {
  const std::size_t colon = output.find(':');
  const std::string name = soak_dir() + "/" + output.substr(colon + 1);
  const std::string command = "convert '" + testdata_path(source) + "' " + arguments + " '" +
                              output.substr(0, colon + 1) + name + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return name;
}
const std::vector<std::string>& pictures() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> all;
    for (const char* name : {"chelsea_256_gray8.bmp", "coffee_320x240_color8.bmp", "odd_13x7_color4.bmp",
                             "horse_512_bw1.bmp", "logo_256_color4.bmp", "spot_16x16_gray8.bmp", "odd_13x7_bw1.bmp",
                             "flat_64x64_gray8.bmp", "gradient_8x8_gray8.bmp", "odd_13x7_gray8.bmp",
                             "camera_512_gray8.bmp", "astronaut_512_color8.bmp"}) {
      all.push_back(testdata_path(name));
    }
    all.push_back(converted("coffee_320x240_color8.bmp", "-type truecolor", "BMP3:soak_coffee_24.bmp"));
    all.push_back(converted("astronaut_512_color8.bmp", "", "png24:soak_astronaut.png"));
    return all;
  }();
  return paths;
}
std::string picture(int index) { return pictures()[static_cast<std::size_t>(index) % pictures().size()]; }

void open_picture(tscripted_user& user, int index) { user.expect_open_file(picture(index)); }

// "&Save Image As...": a BMP from even-numbered windows, a PNG from odd ones.
tanswers save_as(const char* kind) {
  return [kind](tscripted_user& u, int i) {
    u.expect_save_file(soak_dir() + "/" + kind + "_" + std::to_string(i) + (i % 2 == 0 ? ".bmp" : ".png"));
  };
}

// Where the encoder window `index` writes its .koz file.
std::string koz_path(int index) { return soak_dir() + "/soak_" + std::to_string(index) + ".koz"; }

void number_dialog(tscripted_user& user, const std::string& value) {
  user.expect_dialog("INPUT_DIALOG").set_text(200, value).press(IDOK);
}

const std::vector<tsoak_kind>& soak_kinds() {
  static const std::vector<tsoak_kind> rows = {
      {"IMGChild",
       open_picture,
       {{CM_RUN, nullptr}, {CM_SAVE_IMAGE_AS, save_as("image")}, {CM_STRETCH, nullptr}, {CM_COPY_TO_CLIPBOARD, nullptr}}},
      {"KORChild",
       open_picture,
       {
           {CM_WAVELET_TYPE,
            [](tscripted_user& u, int i) { u.expect_dialog("WAVELET_DLG").check(1852 + i % 3).press(IDOK); }},
           {CM_THRESHOLD_PERCENT, [](tscripted_user& u, int i) { number_dialog(u, std::to_string(20 + i)); }},
           {CM_COMPRESSION_PERCENT, [](tscripted_user& u, int i) { number_dialog(u, std::to_string(2 + i % 7)); }},
           {CM_SHOW_GRAY_IMAGE, nullptr},
           {CM_SHOW_TRANSFORM, nullptr},
           {CM_WAVELET_COMPRESS,
            [](tscripted_user& u, int) {
              u.boxes().expect("Compress");
              u.boxes().expect("Elapsed Time");
              u.boxes().expect("Compress");
            }},
           {CM_BITMAP_INFO, [](tscripted_user& u, int) { u.boxes().expect("Bitmap Info"); }},
           {CM_SAVE_IMAGE_AS, save_as("compressed")},
           {CM_STRETCH, nullptr},
           {CM_COPY_TO_CLIPBOARD, nullptr},
       }},
      {"ZENCChild",
       open_picture,
       {
           {CM_WAVELET_TYPE,
            [](tscripted_user& u, int i) { u.expect_dialog("WAVELET_DLG").check(1852 + i % 3).press(IDOK); }},
           {CM_THRESHOLD_PERCENT, [](tscripted_user& u, int i) { number_dialog(u, std::to_string(30 + i)); }},
           {CM_COMPRESSION_PERCENT, [](tscripted_user& u, int i) { number_dialog(u, std::to_string(5 + i % 11)); }},
           {CM_MAX_BIT_PLANE, [](tscripted_user& u, int i) { number_dialog(u, std::to_string(3 + i % 6)); }},
           {CM_SHOW_BIT_PLANES, nullptr},
           {CM_SHOW_GRAY_IMAGE, nullptr},
           {CM_SHOW_TRANSFORM, nullptr},
           {CM_WAVELET_COMPRESS,
            [](tscripted_user& u, int i) {
              u.expect_save_file(koz_path(i));
              u.boxes().expect("Zerotree Encoding", "Transform complete.");
              u.boxes().expect("Zerotree Encoding", "Decimation complete.");
              u.boxes().expect("Zerotree Encoding");
              u.boxes().expect("Zerotree Encoding Time");
            }},
           // Opens a plot window of the encoding's rate and distortion.
           {CM_PLOT_RATE_DISTORTION, nullptr, true},
           {CM_BITMAP_INFO, [](tscripted_user& u, int) { u.boxes().expect("Bitmap Info"); }},
           {CM_SAVE_IMAGE_AS, save_as("encoded")},
           {CM_STRETCH, nullptr},
           {CM_COPY_TO_CLIPBOARD, nullptr},
       }},
      {"ZDECChild",
       // The .koz file the encoder window of the same number wrote.
       [](tscripted_user& u, int i) { u.expect_open_file(koz_path(i)); },
       {
           {CM_PROGRESSIVE_DECODING, nullptr},
           {CM_WAVELET_COMPRESS, [](tscripted_user& u, int) { u.boxes().expect("Zerotree Decoding"); }},
           {CM_SHOW_GRAY_IMAGE, nullptr},
           {CM_SAVE_IMAGE_AS, save_as("decoded")},
           {CM_STRETCH, nullptr},
           {CM_COPY_TO_CLIPBOARD, nullptr},
       }},
      {"WPLOTChild",
       nullptr,
       {
           {CM_GRAPH_SETUP,
            [](tscripted_user& u, int i) {
              // Graph Setup: the second parameter edited, then OK.
              u.expect_dialog("LIST_DIALOG").double_click(451, 1).press(IDOK);
              number_dialog(u, std::to_string(512 + 16 * i));
            }},
           {CM_STARTING_COMPONENT, [](tscripted_user& u, int i) { number_dialog(u, std::to_string(1 + 37 * i)); }},
           {CM_PLOT_HAAR, nullptr},
           {CM_PLOT_DAUB4, nullptr},
           {CM_PLOT_DAUB6, nullptr},
           {CM_SAVE_IMAGE_AS, save_as("plot")},
           {CM_COPY_TO_CLIPBOARD, nullptr},
       }},
      // Of the newest image window and the newest compression window: the
      // same picture (window 19 of each kind).
      {"SUBChild",
       nullptr,
       {
           {CM_RUN, [](tscripted_user& u, int) { u.boxes().expect("Image Subtraction"); }},
           {CM_SAVE_IMAGE_AS, save_as("difference")},
           {CM_STRETCH, nullptr},
           {CM_COPY_TO_CLIPBOARD, nullptr},
       }},
  };
  return rows;
}

// The frame's commands, on every kind's menus: run with all windows open.
const std::vector<tsoak_command>& frame_commands() {
  static const std::vector<tsoak_command> rows = {
      {CM_CASCADE, nullptr},
      {CM_TILE, nullptr},
      {CM_ARRANGE_ICONS, nullptr},
      {CM_ABOUT, [](tscripted_user& u, int) { u.expect_dialog("ABOUT_DIALOG").press(IDOK); }},
  };
  return rows;
}

// --- a window that refuses to close -------------------------------------------------

// A graph window keeps the child window's question "OK to close window?"; no
// kind of the program asks it, so the soak brings its own.
constexpr const char* refusing_class = "SoakGraphChild";
constexpr const char* refusing_title = "Soak Graph";

class trefusing_manager;
trefusing_manager* the_refusing_manager = nullptr;
LRESULT RefusingWndProc(HWND h, UINT m, WPARAM w, LPARAM l);

class trefusing_manager : public tmdi_manager {
 public:
  explicit trefusing_manager(tmdi_frame_window* frame)
      : tmdi_manager(GetModuleHandle(nullptr), frame, RefusingWndProc, 0, nullptr, refusing_title, refusing_class,
                     "KOR_ICON") {}
  void set_global_ptr() override { the_refusing_manager = this; }
  int respond_wm_create(HWND hwnd_) override {
    set_parent_windows(hwnd_);
    return register_child(hwnd_, std::make_unique<tmdi_graph_window>(hwnd_, this, title));
  }
};

LRESULT RefusingWndProc(HWND h, UINT m, WPARAM w, LPARAM l) { return the_refusing_manager->handle_message(h, m, w, l); }

// --- driving ------------------------------------------------------------------------

std::string figures(const tlive_objects& o) {
  return std::to_string(o.gdi_objects) + " GDI objects, " + std::to_string(o.device_contexts) +
         " device contexts, " + std::to_string(o.windows) + " windows";
}

::testing::AssertionResult same_figures(const tlive_objects& now, const tlive_objects& then) {
  if (now.gdi_objects == then.gdi_objects && now.device_contexts == then.device_contexts &&
      now.windows == then.windows) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "live now: " << figures(now) << "; expected: " << figures(then);
}

// The commands of a menu and its popups, in menu order.
void menu_commands(HMENU menu, std::vector<UINT>& out) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU popup = GetSubMenu(menu, i)) {
      menu_commands(popup, out);
    } else if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1)) {
      out.push_back(id);
    }
  }
}

unsigned soak_seed() {
  const char* text = std::getenv("KOR_SOAK_SEED");
  return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : default_seed;
}

// A Fisher-Yates shuffle on the generator's raw output, the same order with
// every standard library.
template <class tvalue>
void shuffle(std::vector<tvalue>& values, std::mt19937& random) {
  for (std::size_t i = values.size(); i > 1; --i) std::swap(values[i - 1], values[random() % i]);
}

class soak : public tgui_test {
 protected:
  // Chooses a command as the user would and lets everything it caused
  // happen; every answer scripted for it must have been used.
  void choose(UINT id) {
    SendMessage(program->frame_hwnd(), WM_COMMAND, id, 0);
    pump_messages();
    EXPECT_EQ(user.pending(), 0u) << "command " << id << " left scripted answers unused";
  }
  int client_children() {
    int n = 0;
    for (HWND w = GetWindow(program->client_hwnd(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) ++n;
    return n;
  }
  HWND active() { return reinterpret_cast<HWND>(SendMessage(program->client_hwnd(), WM_MDIGETACTIVE, 0, 0)); }
  // The clipboard gives back the bitmaps it holds, so that counts see only the windows' objects.
  static void empty_clipboard() {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
  static void elapsed(const char* stage, std::chrono::steady_clock::time_point since) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    std::printf("soak: %-34s %6.2f s\n", stage, s);
  }

  std::unique_ptr<tkor_program> program = std::make_unique<tkor_program>();
};

}  // namespace

TEST_F(soak, every_kind_every_command_twenty_windows_closed_in_random_order_then_quit) {
  const auto started = std::chrono::steady_clock::now();
  set_headless_screen_size(1280, 1024);
  pump_messages();
  const tlive_objects before_start = live_objects();
  ASSERT_FALSE(pictures().empty());

  user.expect_dialog("ABOUT_DIALOG").press(IDOK);
  HWND frame = program->start(GetModuleHandle(nullptr), nullptr, SW_SHOWNORMAL);
  ASSERT_NE(frame, nullptr);
  pump_messages();

  // Every kind with windows has its row; the row covers the kind's menus.
  std::set<UINT> answered_elsewhere = {CM_QUIT, CM_CLOSE_ALL};
  for (const tsoak_command& c : frame_commands()) answered_elsewhere.insert(c.id);
  for (const tmdi_kind& kind : mdi_kinds) answered_elsewhere.insert(static_cast<UINT>(kind.command_id));
  struct tkind_run {
    tkind_index kind;
    const tsoak_kind* row;
  };
  std::vector<tkind_run> runs;
  for (int k = 0; k < kind_count; ++k) {
    const tmdi_kind& kind = mdi_kinds[k];
    if (kind.make_manager == nullptr) continue;
    const tsoak_kind* row = nullptr;
    for (const tsoak_kind& r : soak_kinds()) {
      if (std::string(r.class_name) == kind.class_name) row = &r;
    }
    ASSERT_NE(row, nullptr) << kind.class_name << " has windows but no row in soak_kinds";
    std::vector<UINT> menu;
    menu_commands(program->manager(static_cast<tkind_index>(k))->hmenu, menu);
    for (UINT id : menu) {
      bool covered = answered_elsewhere.count(id) != 0;
      for (const tsoak_command& c : row->commands) covered = covered || c.id == id;
      EXPECT_TRUE(covered) << kind.class_name << ": menu command " << id << " is not run by its row";
    }
    runs.push_back({static_cast<tkind_index>(k), row});
  }

  // The window that refuses to close.
  auto refusing_manager = std::make_unique<trefusing_manager>(program->frame());
  refusing_manager->register_window_class();
  register_menu("SoakGraphMenu", {menu_popup("&File", {menu_item(CM_QUIT, "&Quit")}),
                                  menu_popup("&Window", {menu_item(CM_CLOSE_ALL, "C&lose All")})});
  refusing_manager->init_menu(GetModuleHandle(nullptr), "SoakGraphMenu", 1);
  refusing_manager->set_frame_menu(program->frame()->hmenu, program->frame()->hmenu_window);
  pump_messages();
  const tlive_objects frame_only = live_objects();
  HWND refusing = program->frame()->set_mdicreate(refusing_class, refusing_title);
  ASSERT_NE(refusing, nullptr);
  pump_messages();
  const tlive_objects with_refusing = live_objects();
  elapsed("start-up", started);

  // 20 windows of each kind, every command in each, then a 21st refused.
  std::vector<HWND> opened;
  for (const tkind_run& run : runs) {
    const auto kind_started = std::chrono::steady_clock::now();
    const tmdi_kind& kind = mdi_kinds[run.kind];
    SCOPED_TRACE(kind.class_name);
    for (int i = 0; i < windows_per_kind; ++i) {
      SCOPED_TRACE(testing::Message() << "window " << i);
      const int children = client_children();
      if (run.row->open) run.row->open(user, i);
      choose(static_cast<UINT>(kind.command_id));
      ASSERT_EQ(client_children(), children + 1) << "no window opened";
      HWND hwnd = active();
      opened.push_back(hwnd);
      for (const tsoak_command& c : run.row->commands) {
        SCOPED_TRACE(testing::Message() << "command " << c.id);
        if (c.answers) c.answers(user, i);
        const int before = client_children();
        choose(c.id);
        ASSERT_TRUE(IsWindow(hwnd));
        if (c.opens_window) {
          ASSERT_EQ(client_children(), before + 1) << "no window opened";
          HWND other = active();
          ASSERT_NE(other, hwnd);
          click_close_box(other);
          pump_messages();
          ASSERT_FALSE(IsWindow(other));
          SendMessage(program->client_hwnd(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
          pump_messages();
        }
        ASSERT_EQ(client_children(), before);
        ASSERT_EQ(active(), hwnd);
      }
    }
    EXPECT_EQ(program->manager(run.kind)->child_list->get_count(), static_cast<unsigned>(windows_per_kind));
    const int children = client_children();
    if (run.row->open) run.row->open(user, windows_per_kind);
    user.boxes().expect("MDI Window Manager", "Too many active windows");
    choose(static_cast<UINT>(kind.command_id));
    EXPECT_EQ(client_children(), children);
    elapsed((std::string(kind.class_name) + ": 20 windows, every command").c_str(), kind_started);
  }

  // The frame's commands over all of them, from the last window's menu.
  for (const tsoak_command& c : frame_commands()) {
    if (c.answers) c.answers(user, 0);
    choose(c.id);
  }
  EXPECT_EQ(client_children(), static_cast<int>(opened.size()) + 1);
  const tlive_objects all_open = live_objects();
  save_window_png(frame, picture_path("soak_all_open"));

  // Closed in random order, two in three by their close boxes; the refusing
  // window among them says no.
  const auto closing_started = std::chrono::steady_clock::now();
  const unsigned seed = soak_seed();
  std::printf("soak: close order seed %u (KOR_SOAK_SEED=%u repeats it)\n", seed, seed);
  std::mt19937 random(seed);
  std::vector<HWND> order = opened;
  order.push_back(refusing);
  shuffle(order, random);
  const std::size_t by_close_box = order.size() * 2 / 3;
  for (std::size_t i = 0; i < by_close_box; ++i) {
    if (order[i] == refusing) user.boxes().expect(refusing_title, "OK to close window?", IDCANCEL);
    click_close_box(order[i]);
    pump_messages();
    EXPECT_EQ(IsWindow(order[i]) != FALSE, order[i] == refusing) << "window " << i << " of the close order";
    EXPECT_EQ(user.pending(), 0u);
  }

  // Close All: the refusing window says no again and stays, alone.
  user.boxes().expect(refusing_title, "OK to close window?", IDCANCEL);
  choose(CM_CLOSE_ALL);
  EXPECT_EQ(client_children(), 1);
  EXPECT_TRUE(IsWindow(refusing));
  for (const tkind_run& run : runs) EXPECT_EQ(program->manager(run.kind)->child_list->get_count(), 0u);
  elapsed("closing", closing_started);
  empty_clipboard();
  pump_messages();
  EXPECT_TRUE(same_figures(live_objects(), with_refusing)) << "after every soaked window was closed";

  // Quit: Close All once more, agreed to this time, and the frame goes.
  user.boxes().expect(refusing_title, "OK to close window?", IDOK);
  EXPECT_TRUE(choose_menu_item(frame, CM_QUIT));
  EXPECT_EQ(program->run(), 0);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(refusing_manager->child_list->get_count(), 0u);
  refusing_manager.reset();
  program.reset();
  pump_messages();
  EXPECT_TRUE(same_figures(live_objects(), before_start)) << "after the program was released";
  std::printf("soak: live objects before start-up: %s\n", figures(before_start).c_str());
  std::printf("soak: with the frame:               %s\n", figures(frame_only).c_str());
  std::printf("soak: with %3zu windows open:        %s\n", opened.size() + 1, figures(all_open).c_str());
  std::printf("soak: after closing them:           %s\n", figures(with_refusing).c_str());
  elapsed("whole soak", started);
  std::filesystem::remove_all(soak_dir());
}
