/*
 * Opens files for the callers and shows a message box when that fails. The two stream openers
 * differ in mode and wording and share open_stream; the descriptor opener calls the system
 * directly.
 */
#include "messages/file_openers.h"

#include <fcntl.h>

#include "messages/message_box.h"

namespace {

// failure_text is a printf format that must take exactly one string, the name. A blank name
// returns before *stream is touched, whereas a failed fopen leaves it null.
std::int16_t open_stream(FILE** stream, const char* name, const char* mode, const char* caption,
                         const char* blank_text, const char* failure_text) {
  if (name == nullptr || *name == '\0') {
    message_puts(1, caption, blank_text);
    return 0;
  }
  *stream = std::fopen(name, mode);
  if (*stream == nullptr) {
    message_printf(1, caption, failure_text, name);
    return 0;
  }
  return 1;
}

}  // namespace

std::int16_t open_input_binary_stream(FILE** stream, const char* name) {
  return open_stream(stream, name, "rb", "UTOFILE: open input binary stream",
                     "Input file name is blank.", "Problem opening file %s.");
}

// Mode "wb" empties an existing file as soon as it is opened.
std::int16_t open_output_binary_stream(FILE** stream, const char* name) {
  return open_stream(stream, name, "wb", "UTOFILE: open output binary stream",
                     "Output binary file name is blank.", "Problem opening binary file %s.");
}

// A null name is opened as "", which fails and so reaches the same message as other failures.
int open_input_binary_file(const char* name, int* handle) {
  *handle = ::open(name ? name : "", O_RDONLY | O_CLOEXEC);
  if (*handle < 0) {
    *handle = -1;
    message_printf(4, "Open File", "Can't open file: \r\n%s", name ? name : "");
    return 0;
  }
  return 1;
}
