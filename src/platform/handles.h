#pragma once
// Opaque handles of the windowing layer. Only the layer knows what they point
// at; everyone else stores, compares and passes them.

struct twindow_handle;
using HWND = twindow_handle*;
