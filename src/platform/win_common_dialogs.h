#pragma once
// The common dialogs: choosing a file to open or save, and choosing a colour.
// They run on Qt's own (non-native) dialogs, so they look and behave the same
// everywhere and can be answered by the scripted user of the tests.

#include "platform/win_user.h"

// --- file dialogs ---------------------------------------------------------------

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  // Pairs of description and pattern, each ended by a zero byte, the list
  // ended by a second zero byte ("Bitmaps\0*.bmp\0\0"). Patterns may hold
  // several masks separated by ';'.
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based pair shown first
  // In: the initial name (a pattern such as "*.bmp" only selects the
  // filter). Out: the chosen path; with OFN_ALLOWMULTISELECT and several
  // files, the folder, a zero byte, each name followed by a zero byte, and a
  // final zero byte.
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;  // null: "Open" or "Save As"
  DWORD Flags;
  WORD nFileOffset;     // out: where the file name starts in lpstrFile
  WORD nFileExtension;  // out: where its extension starts (0: none)
  // Added (without its dot) when the user typed a name without extension.
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  LPCSTR lpTemplateName;
};

// TRUE when the user chose a file (written to lpstrFile); FALSE when cancelled
// or when the chosen path does not fit nMaxFile (CommDlgExtendedError then
// says so). GetSaveFileName asks before replacing an existing file when
// OFN_OVERWRITEPROMPT is set.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
// 0 after a cancel or a success, an FNERR_ code after a failure.
DWORD CommDlgExtendedError();

// --- colour dialog ----------------------------------------------------------------

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;

struct CHOOSECOLOR {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;     // in with CC_RGBINIT: the initial colour; out: the choice
  COLORREF* lpCustColors;  // 16 custom colours, shown and written back
  DWORD Flags;
  LPARAM lCustData;
  void* lpfnHook;
  LPCSTR lpTemplateName;
};

// TRUE and rgbResult set when the user chose a colour; FALSE when cancelled.
BOOL ChooseColor(CHOOSECOLOR* cc);
