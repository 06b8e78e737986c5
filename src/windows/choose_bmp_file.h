#pragma once
// The file dialog with which the image-processing kinds ask for their BMP
// when a new window is made: whole paths, however long, in a std::string.

#include <string>

#include "platform/win_types.h"

// Runs the open dialog over `owner` with filter "*.bmp" and `title`; true
// and the chosen path in `name` when the user chose one.
bool choose_bmp_file(HWND owner, const char* title, std::string& name);
