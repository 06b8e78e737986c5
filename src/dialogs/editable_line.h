#pragma once
// One line of a setup list: a value shown as one line of text, with the
// editor that changes it. The data list dialog knows its lines only through
// this interface; the typed setup values implement it.
//
// The operations are declared in the order the typed values list theirs.

#include "platform/handles.h"

class teditable_line {
 public:
  // The value alone as text, into `out` (at least 80 bytes).
  virtual void get_value_str(char* out) = 0;
  // The line as the list shows it.
  virtual const char* get_display_str() = 0;
  // Rebuilds the line's text, at most len - 2 characters.
  virtual const char* update_display_str(int len) = 0;
  // Opens the editor that fits the value over `owner`; the value changes only
  // when the editor ends with OK. Returns the rebuilt line.
  virtual const char* get_new_value(HWND owner, int len) = 0;
  virtual ~teditable_line() = default;
  // Whether the list shows the line at all.
  virtual bool is_listed() const = 0;
};
