#pragma once
// The drawing side of the windowing layer: device contexts on window client
// areas and on memory bitmaps, pens, brushes, fonts, logical palettes, bitmaps,
// lines, fills, pixels, text and block copies, with the meaning the Win32
// names carry. Everything is true colour underneath: a PALETTEINDEX colour is
// looked up in the palette selected into the context at the moment it is used.
//
// Handles stay valid until DeleteObject / DeleteDC / ReleaseDC; any call with
// a dead or foreign handle fails quietly (0, null or CLR_INVALID).

#include "platform/win_types.h"

// --- Object kinds and stock objects ---

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// Stock objects live for the whole run; DeleteObject ignores them.
HGDIOBJ GetStockObject(int which);

// Selects a pen, brush, font or bitmap (bitmaps only into memory contexts, and
// into one context at a time) and returns the object it replaces, or null on
// failure. A palette is selected as SelectPalette(dc, palette, FALSE) would,
// so that a guard written for a pen works for a palette too.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deleting an object that is still selected somewhere is allowed: the handle
// dies at once, the context keeps drawing with it until it is replaced.
BOOL DeleteObject(HGDIOBJ object);
// Fills `out` with a BITMAP for a bitmap, a WORD entry count for a palette, a
// LOGPEN, LOGBRUSH or LOGFONT for the others; returns the bytes written, 0 on
// failure or when `size` is too small. With a null `out` it returns the size needed.
int GetObject(HGDIOBJ object, int size, void* out);

// --- Device contexts ---

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// A context on the client area of `window` (windows and dialog controls alike),
// with the default state. GetDC(nullptr) gives a context on the screen, which
// can serve as a model for compatible contexts and bitmaps but shows nothing.
HDC GetDC(HWND window);
// 1 when `dc` was a context of `window` obtained by GetDC and is now gone.
int ReleaseDC(HWND window, HDC dc);
// The paint context of `window`; the whole client area is the paint rectangle.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A memory context holding a 1 x 1 bitmap until a bitmap is selected into it.
HDC CreateCompatibleDC(HDC model);
// Deletes a memory context; objects selected into it stay alive.
BOOL DeleteDC(HDC dc);

// --- Mapping ---

constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
// The extents count only in MM_ISOTROPIC and MM_ANISOTROPIC. In MM_ISOTROPIC
// the viewport is narrowed so that both axes get the same scale.
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);

// --- Colours ---

// Looks `color` up the way drawing does: PALETTEINDEX through the palette
// selected into `dc`, everything else as RGB.
COLORREF GetNearestColor(HDC dc, COLORREF color);

// --- Pens and brushes ---

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // only x counts
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  std::uintptr_t lbHatch;
};

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// Width 0 or 1 is one pixel. `color` may be RGB or PALETTEINDEX.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

// --- Fonts ---

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
  LONG lfHeight;       // < 0: character height, > 0: cell height, 0: the default size
  LONG lfWidth;        // ignored
  LONG lfEscapement;   // tenths of a degree, counter-clockwise; 900 runs upward
  LONG lfOrientation;  // follows lfEscapement
  LONG lfWeight;       // 0 default, 400 normal, 700 bold
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];  // empty: the system face
};
using LOGFONTA = LOGFONT;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

HFONT CreateFontIndirect(const LOGFONT* font);

// --- Logical palettes ---

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// palNumEntries entries follow the header in memory; palPalEntry is the first.
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

// Copies the entries; the caller keeps its LOGPALETTE. 1 to 65535 entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Returns the palette it replaces (DEFAULT_PALETTE in a fresh context), null on failure.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
// Nothing to map on a true-colour surface; returns the entry count of the selected palette.
UINT RealizePalette(HDC dc);

// --- Bitmaps ---

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

struct BITMAPINFOHEADER {
  DWORD biSize;  // 40
  LONG biWidth;
  LONG biHeight;  // > 0: rows stored bottom-up; < 0: top-down
  WORD biPlanes;
  WORD biBitCount;  // 1, 4 or 8 (24 and 32 too for SetDIBitsToDevice and StretchDIBits)
  DWORD biCompression;  // BI_RGB only
  DWORD biSizeImage;  // 0, or the bytes of pixel data supplied
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;  // 0: 2^biBitCount
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

// The colour table follows the header in memory; bmiColors is its first entry.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

static_assert(sizeof(BITMAPINFOHEADER) == 40, "a DIB header is 40 bytes");
static_assert(sizeof(RGBQUAD) == 4, "a colour-table entry is 4 bytes");

constexpr DWORD BI_RGB = 0;
constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// A colour bitmap of width x height, white. Zero width or height gives 1 x 1.
HBITMAP CreateCompatibleBitmap(HDC model, int width, int height);
// A bitmap of header's size; with CBM_INIT its pixels come from `bits`, rows of
// whole 32-bit words, uncompressed (BI_RGB): 1, 4 or 8 bits of index into
// info's colour table (DIB_RGB_COLORS), or 24 or 32 bits of blue, green, red
// (the fourth byte unused) needing no table. A
// non-zero biSizeImage bounds how many bytes of `bits` are read: too few for
// the size fails instead of reading past them.
HBITMAP CreateDIBitmap(HDC model, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

// --- Lines, fills, pixels ---

// The end point is not painted; a line one pixel long paints its start pixel.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
// Fills left..right-1 x top..bottom-1.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Returns the colour set, CLR_INVALID outside the surface.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// CLR_INVALID outside the client area or bitmap.
COLORREF GetPixel(HDC dc, int x, int y);

// --- Text ---

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Return the previous setting.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Width and cell height of the first `length` characters in the selected font.
BOOL GetTextExtentPoint(HDC dc, const char* text, int length, SIZE* size);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);
// Writes at (x, y) as the alignment says, on an opaque background box when the
// background mode is OPAQUE.
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
// ETO_OPAQUE fills `rect` with the background colour first; ETO_CLIPPED keeps
// the text inside `rect`. `spacing` (per-character advances) may be null.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length,
                const int* spacing);

// --- Block copies ---

constexpr DWORD SRCCOPY = 0x00CC0020;

// Only SRCCOPY. Parts of the source outside its surface leave the destination unchanged.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
            int source_y, DWORD rop);
// Nearest-neighbour scaling; a negative width or height mirrors.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, DWORD rop);

// --- Device-independent pixels onto a context ---
//
// `bits` holds rows of whole 32-bit words: 1, 4 or 8 bits a pixel index the
// colour table after info's header (DIB_RGB_COLORS: RGBQUADs; DIB_PAL_COLORS:
// WORD indices into the palette selected into `dc`), 24 and 32 bits a pixel are
// blue, green, red (and an unused byte). BI_RGB only. A positive biHeight stores
// the rows bottom-up and the DIB's origin is its lower-left corner, so
// source_y counts rows from the bottom; a negative biHeight stores them top-down
// with the origin at the upper-left. Destination coordinates are logical; pixels
// outside the surface or outside the rows supplied are left as they were. A
// non-zero biSizeImage bounds the bytes read: too few for the rows fails.

// Copies a width x height block of the DIB, one to one, with its upper-left
// corner at (x, y). `bits` holds only `line_count` rows, starting at scan line
// `start_scan` (scan lines count from the DIB's origin). Returns the scan
// lines supplied, 0 on failure.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int source_x, int source_y,
                      UINT start_scan, UINT line_count, const void* bits, const BITMAPINFO* info, UINT usage);
// Copies the source rectangle of the DIB (all |biHeight| rows in `bits`) onto
// the destination rectangle by nearest neighbour, as StretchBlt does; a
// negative width or height mirrors. Only SRCCOPY. Returns the source's scan
// lines, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                  int source_width, int source_height, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
