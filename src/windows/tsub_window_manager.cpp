/*
 * Creates a subtraction window once two source images have been found and accepted. Messages reach
 * the manager through a free window procedure and a global pointer. Creation settles the original
 * side, then the decoded side, takes the last window of each chosen manager, has the two images
 * checked and registers a child that borrows them. Each failed step goes through refuse, which has
 * the new window destroyed. The manager chosen for a side is a member, so it carries over to the
 * next creation.
 */
#include "windows/tsub_window_manager.h"

#include <string>

#include "compare/subtraction_check.h"
#include "messages/message_box.h"
#include "messages/object_list.h"
#include "platform/win_user.h"
#include "windows/timg_window.h"
#include "windows/tsub_window.h"

tsub_window_manager* the_sub_window_manager = nullptr;

// The pointer is used without a test, so set_global_ptr must have run before a window of this
// class gets its first message.
LRESULT SUBWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return the_sub_window_manager->handle_message(hwnd, msg, wparam, lparam);
}

namespace {

constexpr const char* sub_title = "Image Subtraction Window";

// A null manager or a missing list counts as no windows, which lets find_side treat an absent
// manager like an idle one.
unsigned int window_count(tmdi_manager* manager) {
  return manager != nullptr && manager->child_list ? manager->child_list->get_count() : 0;
}

// The side's manager with a window open, switching to the other manager of
// the side when the current one has none; its window count (0: none).
unsigned int find_side(tmdi_manager*& current, tmdi_manager* primary, tmdi_manager* alternate) {
  // `current` refers to the caller's member, so a switch outlasts the call. If the primary has no
  // window and the alternate has two, `current` becomes the alternate and 2 is returned. If
  // neither has one, `current` has still changed over and 0 is returned.
  unsigned int n = window_count(current);
  if (n == 0 && alternate != nullptr) {
    current = current == primary ? alternate : primary;
    n = window_count(current);
  }
  return n;
}

// The newest window of `manager` (at position n): its caption and its image.
void newest_window(tmdi_manager* manager, unsigned int n, std::string& caption, timage*& image) {
  // Positions count from 1, so the window count is also the position of the last entry. The caller
  // must have ruled out n = 0.
  auto* record = static_cast<child_window_struct*>(manager->child_list->at(n));
  // GetWindowText cuts a caption to 1023 characters plus the terminator; the zeroed buffer reads
  // as an empty caption if nothing is copied.
  char text[1024] = {};
  GetWindowText(record->hwnd, text, sizeof text);
  caption = text;
  // A child that is not an image window gives a null image, which is passed on to the validity
  // check.
  auto* window = dynamic_cast<timg_window*>(record->window.get());
  image = window != nullptr ? window->current_image : nullptr;
}

}  // namespace

tsub_window_manager::tsub_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* menu_name,
                                         const char* class_name, const char* icon_name, tmdi_manager* original,
                                         tmdi_manager* decoded)
    : tmdi_manager(instance, frame, SUBWndProc, 0, menu_name, sub_title, class_name, icon_name),
      original_image(nullptr),
      decoded_image(nullptr),
      original_manager(original),
      original_primary(original),
      original_alternate(nullptr),
      decoded_manager(decoded),
      decoded_primary(decoded),
      decoded_alternate(nullptr) {}

tsub_window_manager::tsub_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* menu_name,
                                         const char* class_name, const char* icon_name, tmdi_manager* original,
                                         tmdi_manager* original_2, tmdi_manager* decoded)
    : tsub_window_manager(instance, frame, menu_name, class_name, icon_name, original, decoded) {
  original_alternate = original_2;
}

tsub_window_manager::tsub_window_manager(HINSTANCE instance, tmdi_frame_window* frame, const char* menu_name,
                                         const char* class_name, const char* icon_name, tmdi_manager* original,
                                         tmdi_manager* decoded, tmdi_manager* decoded_2, int)
    : tsub_window_manager(instance, frame, menu_name, class_name, icon_name, original, decoded) {
  decoded_alternate = decoded_2;
}

void tsub_window_manager::set_global_ptr() { the_sub_window_manager = this; }

// A null caption skips the message, for a reason the user has already been told. The window is
// removed by a message to the MDI client, which must destroy its own children to keep its records
// right. The result is 1 even though the window was refused.
int tsub_window_manager::refuse(HWND hwnd_, const char* caption, const char* text) {
  if (caption != nullptr) message_puts(4, caption, text);
  SendMessage(hwnd_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
  return 1;
}

int tsub_window_manager::respond_wm_create(HWND hwnd_) {
  set_parent_windows(hwnd_);
  // The original side comes first, so with no window open on either side the user sees just the
  // message about the original.
  const unsigned int original_n = find_side(original_manager, original_primary, original_alternate);
  if (original_n == 0) {
    return refuse(hwnd_, "No Encode/Image Window",
                  "There must be an active encode or image window\r\nto do image subtraction");
  }
  const unsigned int decoded_n = find_side(decoded_manager, decoded_primary, decoded_alternate);
  if (decoded_n == 0) {
    return refuse(hwnd_, "No Decode Window", "There must be an active decode window\r\nto do image subtraction");
  }
  std::string original_caption;
  std::string decoded_caption;
  newest_window(original_manager, original_n, original_caption, original_image);
  newest_window(decoded_manager, decoded_n, decoded_caption, decoded_image);
  // The check tells what is wrong itself.
  if (!subtraction_images_valid(original_image, decoded_image)) return refuse(hwnd_, nullptr, nullptr);

  // The captions are copied by the new window, so the local strings may end here. The images are
  // borrowed from the source windows and not copied.
  auto window = std::make_unique<tsub_window>(hwnd_, this, title, original_caption.c_str(), decoded_caption.c_str(),
                                              original_image, decoded_image);
  return register_child(hwnd_, std::move(window));
}

// The trailing 1 selects the constructor with two decoded managers. Without it the call would
// match the form with two original managers, and "KORChild" would become a source of originals.
std::unique_ptr<tmdi_manager> make_sub_window_manager(const tmanager_context& context) {
  return std::make_unique<tsub_window_manager>(context.instance, context.frame, nullptr, "SUBChild", "KOR_ICON",
                                               context.built_manager("IMGChild"), context.built_manager("KORChild"),
                                               context.built_manager("ZDECChild"), 1);
}
