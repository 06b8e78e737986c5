/*
 * Brings the windowed program up, runs its message loop and takes it down in a fixed order. The
 * type list comes first because the frame is constructed with it, and the frame comes before the
 * managers because their context carries its pointer. Window classes and menus must be ready
 * before the frame window is created. WinMain holds the program object as a local, so the teardown
 * runs after the loop and also after a failed start.
 */
#include "app/kor_program.h"

#include <cstdlib>
#include <cstring>

#include "app/resources.h"
#include "dialogs/dialog.h"

HINSTANCE hInst = nullptr;

namespace {

// One node per kind, in table order. A node that gets no memory is left out:
// its kind's command then opens nothing.
tmdi_type_list_tag* build_type_list() {
  tmdi_type_list_tag* head = nullptr;
  // `tail` points at the link to fill next, first `head` and then the last node's `next`, so nodes
  // are appended in table order and a skipped kind leaves no gap.
  tmdi_type_list_tag** tail = &head;
  for (const tmdi_kind& kind : mdi_kinds) {
    auto* node = static_cast<tmdi_type_list_tag*>(std::malloc(sizeof(tmdi_type_list_tag)));
    if (node == nullptr) continue;
    *node = {kind.command_id, kind.class_name, kind.new_window_title, nullptr};
    *tail = node;
    tail = &node->next;
  }
  return head;
}

}  // namespace

HWND tkor_program::start(HINSTANCE instance, HINSTANCE previous, int show) {
  register_kor_resources();

  type_list_.reset(build_type_list());

  hInst = instance;
  gdlg_instance = instance;

  frame_ = std::make_unique<tmdi_frame_window>(instance, FrameWndProc, 0, "", "KOR System", szFrameClass,
                                               "KOR_ICON", type_list_.get(), 1);

  // The lookup searches managers_ at the moment it is called. A manager that asks while it is
  // being made finds only those made before it, and null for the rest.
  tmanager_context context{instance, frame_.get(), [this](const char* class_name) -> tmdi_manager* {
                             for (const auto& m : managers_) {
                               if (m && m->wndclass.lpszClassName != nullptr &&
                                   std::strcmp(m->wndclass.lpszClassName, class_name) == 0) {
                                 return m.get();
                               }
                             }
                             return nullptr;
                           }};
  for (int k = 0; k < kind_count; ++k) {
    if (mdi_kinds[k].make_manager != nullptr) managers_[k] = mdi_kinds[k].make_manager(context);
  }

  // Win32 passes null as the previous instance, so the classes are registered here. CreateWindow
  // below needs the frame's class.
  if (previous == nullptr) {
    frame_->register_window_class();
    for (tkind_index k : registration_order) {
      if (managers_[k]) managers_[k]->register_window_class();
    }
  }

  // The frame's menu is loaded first: the managers are handed its handles in the loop, and
  // CreateWindow takes hmenu.
  frame_->init_menu(hInst, "MainMenu", 0);
  for (int k = 0; k < kind_count; ++k) {
    if (!managers_[k]) continue;
    managers_[k]->init_menu(hInst, mdi_kinds[k].menu_name, mdi_kinds[k].window_position);
    managers_[k]->set_frame_menu(frame_->hmenu, frame_->hmenu_window);
  }

  accelerators_ = LoadAccelerators(hInst, "MdiAccel");

  frame_hwnd_ = CreateWindow(szFrameClass, "KOR System", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, frame_->hmenu,
                             hInst, nullptr);
  if (frame_hwnd_ == nullptr) return nullptr;
  // The frame's first child is taken as the MDI client, which run() needs for the MDI system keys.
  client_hwnd_ = GetWindow(frame_hwnd_, GW_CHILD);
  ShowWindow(frame_hwnd_, show);
  UpdateWindow(frame_hwnd_);
  return frame_hwnd_;
}

int tkor_program::run() {
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // A message taken as an MDI system key or an accelerator goes no further; dispatching it too
    // would handle the same key twice.
    if (TranslateMDISysAccel(client_hwnd_, &msg) == FALSE &&
        TranslateAccelerator(frame_hwnd_, accelerators_, &msg) == 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return static_cast<int>(msg.wParam);
}

tkor_program::~tkor_program() {
  // Normally the frame is gone already; if not, no message may reach the
  // objects released below.
  if (frame_hwnd_ != nullptr && IsWindow(frame_hwnd_)) DestroyWindow(frame_hwnd_);
  // These managers must go while the frame object still exists. The loop further down releases the
  // others after it, and resetting an already empty pointer does nothing.
  for (tkind_index k : released_before_frame) managers_[k].reset();
  // The global pointer is cleared only if it names this frame, so it cannot dangle and a different
  // frame's pointer stays untouched.
  if (the_frame_window == frame_.get()) the_frame_window = nullptr;
  frame_.reset();
  for (auto& m : managers_) m.reset();
  type_list_.reset();
}

int WinMain(HINSTANCE instance, HINSTANCE previous, char*, int show) {
  tkor_program program;
  // Without a frame there is nothing to wait for.
  if (program.start(instance, previous, show) == nullptr) return 1;
  return program.run();
}
