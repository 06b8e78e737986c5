#pragma once
// Between the window side and the drawing side of the layer. Every window —
// frame, MDI client, child, dialog, dialog control — keeps its client area as
// a retained picture (the "screen") that device contexts draw into and the
// widget shows. (Buttons, edit fields, list boxes and the MDI client are drawn
// by Qt itself: their pictures exist and keep what is drawn, but are not shown.)

#include <QColor>
#include <QImage>
#include <QWidget>

#include "platform/handles.h"

// --- implemented by the window side ---

// Creates the one QApplication of the process if there is none yet (offscreen
// when QT_QPA_PLATFORM says so). Safe to call any number of times.
void platform_ensure_application();

// The client-area picture of `window`, or null for a dead handle. It is as big
// as the client area; a resize keeps the old content and fills new parts white.
QImage* window_surface(HWND window);
// Asks the widget to show its surface again (after drawing into it).
void window_surface_changed(HWND window);
// The widget of `window`, or null.
QWidget* window_widget(HWND window);

// --- implemented by the drawing side ---

// The picture held by a bitmap object (null image for a dead handle).
QImage bitmap_image(HBITMAP bitmap);
// A new bitmap object holding `image` (for pictures the layer itself makes).
HBITMAP bitmap_from_image(const QImage& image);
// The colour of a brush object (white for a dead handle).
QColor brush_color(HBRUSH brush);
