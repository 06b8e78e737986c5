#pragma once
// The file dialog with which the image-processing kinds ask for their picture
// when a new window is made: whole paths, however long, in a std::string.

#include <string>
#include <vector>

#include "dialogs/input_functions.h"
#include "platform/win_types.h"

// What the dialog offers, in order: "*.bmp" first and selected (and its
// extension added to a name typed without one), then "*.png", then every
// picture file the windows read.
const std::vector<tfile_filter>& picture_file_filters();

// Runs the open dialog over `owner` with the picture filters and `title`;
// true and the chosen path in `name` when the user chose one.
bool choose_bmp_file(HWND owner, const char* title, std::string& name);
