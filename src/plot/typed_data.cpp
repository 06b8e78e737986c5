/*
 * Shows and edits a value known only by an untyped pointer and a kind. The kind selects both the
 * cast that formats the value and the dialog that edits it, so a wrong kind misreads the memory.
 * The display text is a cache inside the object: it is built on construction and rebuilt from the
 * live value on each request and after each edit.
 */
#include "plot/typed_data.h"

#include <cstdio>
#include <cstring>

#include "dialogs/input_functions.h"
#include "platform/win_types.h"

namespace {

// Keeps a stored width within value_str_size.
constexpr unsigned int max_width = 80;

}  // namespace

void value_str(tdata_type type, void* data, int width, int decimals, char* out) {
  // Leaves an empty text for a kind that no case handles.
  out[0] = '\0';
  switch (type) {
    case float_type:
      std::snprintf(out, value_str_size, "%*.*f", width, decimals, static_cast<double>(*static_cast<float*>(data)));
      break;
    case int_type:
      std::snprintf(out, value_str_size, "%*d", width, *static_cast<int*>(data));
      break;
    case bool_type:
      std::snprintf(out, value_str_size, "%s", *static_cast<int*>(data) != 0 ? "Yes" : "No");
      break;
    case string_type:
    case file_name_type: {
      // A text shows at most width - 1 characters; `out` holds no more than 80 bytes.
      const int n = width > value_str_size ? value_str_size : width;
      // A width of zero or less would put the terminator before the buffer; `out` is already empty
      // here.
      if (n <= 0) break;
      std::strncpy(out, static_cast<const char*>(data), static_cast<std::size_t>(n));
      // strncpy adds no terminator when the source fills all n bytes.
      out[n - 1] = '\0';
      break;
    }
    case rgb_color_type: {
      const COLORREF c = *static_cast<COLORREF*>(data);
      std::snprintf(out, value_str_size, "RGB(%hu,%hu,%hu)", static_cast<unsigned short>(GetRValue(c)),
                    static_cast<unsigned short>(GetGValue(c)), static_cast<unsigned short>(GetBValue(c)));
      break;
    }
  }
}

// `out` must have room for len - 1 bytes. A len of 1 yields an empty text, and zero or less leaves
// `out` untouched.
void build_display_str(tdata_type type, const char* name, void* data, int width, int decimals, int len,
                       char* out) {
  char work[256];
  char value[value_str_size];
  std::snprintf(work, sizeof work, "%s: ", name);
  value_str(type, data, width, decimals, value);
  // strncat's limit does not count the terminator it appends, hence the extra one subtracted.
  std::strncat(work, value, sizeof work - std::strlen(work) - 1);
  // Tested before the subtraction below, since a negative result would turn into a huge size_t.
  if (len < 2) {
    if (len == 1) out[0] = '\0';
    return;
  }
  const std::size_t keep = static_cast<std::size_t>(len - 2);
  std::strncpy(out, work, keep);
  // Ends at the cut or at the text's own end, whichever comes first: "Show Title?: Yes" has 16
  // characters, so with len 80 the zero goes to index 16, not 78.
  out[keep < std::strlen(work) ? keep : std::strlen(work)] = '\0';
}

// Only the pointers are stored, so the value, name and filter must outlive the object. The value
// must already be readable, because the body formats it at once.
ttyped_data_obj::ttyped_data_obj(void* data_, const char* name_, int id_, tdata_type type_, unsigned int width_,
                                 int check_range_, unsigned int decimals_, float max_value_, float min_value_,
                                 const char* file_filter_, int listed_)
    : tdata_obj{data_, name_, id_},
      display_str{},
      type(type_),
      width(static_cast<unsigned short>(width_ > max_width ? max_width : width_)),
      check_range(check_range_),
      decimals(static_cast<unsigned short>(decimals_)),
      max_value(max_value_),
      min_value(min_value_),
      file_filter(file_filter_),
      listed(listed_) {
  build_display_str(type, name, data, width, decimals, 80, display_str);
}

void ttyped_data_obj::get_value_str(char* out) { value_str(type, data, width, decimals, out); }

// Rebuilds rather than returning the cache, so a change made directly in the record shows up.
const char* ttyped_data_obj::get_display_str() { return update_display_str(80); }

const char* ttyped_data_obj::update_display_str(int len) {
  // display_str holds 81 bytes, len - 2 characters and the zero: len 82 at most.
  if (len > static_cast<int>(sizeof display_str) + 1) len = static_cast<int>(sizeof display_str) + 1;
  build_display_str(type, name, data, width, decimals, len, display_str);
  return display_str;
}

// The numeric kinds share one dialog, which is told the type to tell them apart. The returned
// pointer is display_str itself, and the next rebuild overwrites its text.
const char* ttyped_data_obj::get_new_value(HWND owner, int len) {
  switch (type) {
    case float_type:
    case int_type:
      numeric_dialog(owner, name, name, width, decimals, type, check_range, max_value, min_value, data);
      break;
    case bool_type:
      boolean_dialog(owner, name, name, *static_cast<int*>(data));
      break;
    case string_type:
      string_dialog(owner, name, name, width, static_cast<char*>(data));
      break;
    case file_name_type:
      get_file_name_dlg(owner, file_filter, name, static_cast<char*>(data), 255, file_dlg_open);
      break;
    case rgb_color_type:
      get_rgb_color(owner, static_cast<COLORREF*>(data));
      break;
  }
  return update_display_str(len);
}
