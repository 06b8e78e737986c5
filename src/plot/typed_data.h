#pragma once
// Typed parameter values: a pointer into someone else's record, a name and a
// value kind, with a one-line display text ("name: value") and the editor
// dialog that fits the kind.

#include "dialogs/editable_line.h"
#include "platform/handles.h"

// A fixed underlying type: a stored kind outside the table is a value the
// enum can hold (it shows only the name and opens nothing), not undefined.
enum tdata_type : int {
  float_type = 0,
  int_type = 1,
  bool_type = 2,
  string_type = 3,
  file_name_type = 4,
  rgb_color_type = 5,
};

// Room `value_str` may fill, terminator included.
constexpr int value_str_size = 80;

// Writes the text of the value at `data` into `out` (at least 80 bytes).
void value_str(tdata_type type, void* data, int width, int decimals, char* out);
// "name: value" in `out`, at most len - 2 characters and the terminator.
void build_display_str(tdata_type type, const char* name, void* data, int width, int decimals, int len,
                       char* out);

struct tdata_obj {
  void* data;        // not owned
  const char* name;  // not owned
  int id;            // 1-based position in the collection
};

// The editable line comes first, so a pointer to the object and to its line
// are the same address wherever the lists hold it.
class ttyped_data_obj : public teditable_line, public tdata_obj {
 public:
  ttyped_data_obj(void* data, const char* name, int id, tdata_type type, unsigned int width, int check_range,
                  unsigned int decimals, float max_value, float min_value, const char* file_filter, int listed);

  void get_value_str(char* out) override;
  const char* get_display_str() override;
  const char* update_display_str(int len) override;
  // Opens the editor of the value's kind over `owner`; the value changes only
  // when the editor ends with OK. The display text is rebuilt either way.
  const char* get_new_value(HWND owner, int len) override;
  ~ttyped_data_obj() override = default;
  bool is_listed() const override { return listed != 0; }

  char display_str[81];
  tdata_type type;
  unsigned short width;  // at most 80
  int check_range;
  unsigned short decimals;
  float max_value;
  float min_value;
  const char* file_filter;  // not owned
  int listed;
};
