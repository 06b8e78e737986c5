/*
 * Asks for a target name and writes the picture there in the format its name selects. The picture
 * is encoded completely in memory before the target is touched, so an encoding failure leaves an
 * existing file alone. Each failure in encoding or replacing is reported once, where it is found,
 * and comes back as 0.
 */
#include "windows/save_image_as.h"

#include <cstring>
#include <vector>

#include "image/picture_writer.h"
#include "messages/file_replacement.h"
#include "messages/message_box.h"
#include "platform/win_common_dialogs.h"

namespace {

constexpr DWORD file_name_room = 4096;
// Pairs of description and pattern; the BMP first, and its extension is
// added to a name typed without one.
constexpr char save_filter[] = "Bitmap Files (*.bmp)\0*.bmp\0PNG Files (*.png)\0*.png\0";

}  // namespace

int save_picture_file(const char* path, const trgb_picture& picture) {
  const tpicture_format format = picture_format_of_name(path);
  const std::vector<std::uint8_t> bytes = encode_picture_file(picture, format);
  // No bytes means the encoder could not produce this picture in the chosen format.
  if (bytes.empty()) {
    message_printf(4, save_image_caption, "The image (%d x %d) cannot be written as a %s file.", picture.width,
                   picture.height, format == tpicture_format::png ? "PNG" : "BMP");
    return 0;
  }
  const int error_number = replace_file(path, bytes);
  if (error_number != 0) {
    message_printf(4, save_image_caption, "Problem writing file %s: %s.", path, std::strerror(error_number));
    return 0;
  }
  return 1;
}

int save_picture_as(HWND owner, const trgb_picture& picture) {
  if (picture.empty()) {
    message_puts(4, save_image_caption, "There is no image to save yet.");
    return 0;
  }
  std::vector<char> name(file_name_room, '\0');
  // The buffer is both input and output: the dialog opens with this pattern and overwrites it with
  // the chosen path.
  std::strcpy(name.data(), "*.bmp");
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = save_filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = file_name_room;
  ofn.lpstrTitle = "Save Image As";
  ofn.lpstrDefExt = "bmp";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // Zero covers Cancel as well as a dialog error, and both return without a message.
  if (!GetSaveFileName(&ofn)) return 0;
  return save_picture_file(name.data(), picture);
}
