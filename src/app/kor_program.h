#pragma once
// Start-up, message loop and shutdown of the windowed program. WinMain runs
// all three; the tests drive them one by one.

#include <array>
#include <memory>

#include "app/window_kinds.h"
#include "framework/mdi_frame_window.h"
#include "framework/mdi_manager.h"

// The program's instance; the dialogs' gdlg_instance is set to the same.
extern HINSTANCE hInst;

class tkor_program {
 public:
  tkor_program() = default;
  // Shutdown: the managers, the frame object, the type list.
  ~tkor_program();
  tkor_program(const tkor_program&) = delete;
  tkor_program& operator=(const tkor_program&) = delete;

  // Builds the kinds, shows the About box and then the screen-sized frame.
  // The frame window, or null when it could not be created.
  HWND start(HINSTANCE instance, HINSTANCE previous, int show);
  // Runs the message loop until the frame is gone; the quit code.
  int run();

  HWND frame_hwnd() const { return frame_hwnd_; }
  HWND client_hwnd() const { return client_hwnd_; }
  tmdi_frame_window* frame() const { return frame_.get(); }
  tmdi_manager* manager(tkind_index kind) const { return managers_[kind].get(); }

 private:
  struct ttype_list_release {
    void operator()(tmdi_type_list_tag* head) const { free_mdi_type_list_struct(head); }
  };

  std::unique_ptr<tmdi_type_list_tag, ttype_list_release> type_list_;
  std::unique_ptr<tmdi_frame_window> frame_;
  std::array<std::unique_ptr<tmdi_manager>, kind_count> managers_;
  HACCEL accelerators_ = nullptr;
  HWND frame_hwnd_ = nullptr;
  HWND client_hwnd_ = nullptr;
};

// The entry point; the command line is not read.
int WinMain(HINSTANCE instance, HINSTANCE previous, char* command_line, int show);
