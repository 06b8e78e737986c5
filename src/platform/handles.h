#pragma once
// Opaque handles of the windowing layer. Only the layer knows what they point
// at; everyone else stores, compares and passes them. Null means "none".

struct twindow_handle;
struct tdc_handle;
struct tgdi_handle;     // pens, brushes, fonts, bitmaps, palettes share one kind of handle
struct tmenu_handle;
struct tinstance_handle;
struct ticon_handle;
struct tcursor_handle;
struct taccel_handle;

using HWND = twindow_handle*;
using HDC = tdc_handle*;
using HGDIOBJ = tgdi_handle*;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HMENU = tmenu_handle*;
using HINSTANCE = tinstance_handle*;
using HICON = ticon_handle*;
using HCURSOR = tcursor_handle*;
using HACCEL = taccel_handle*;
