#pragma once
// The three settings of a wavelet compression window — wavelet type, percent
// kept by the compression, percent kept for the transform map — with the pure
// parts of the dialogs that change them (prompts, ranges, radio buttons), so
// the windows and the command line agree on defaults and limits.

#include "wavelet/twavelet.h"

// Room of a wavelet name: 30 characters and the terminator.
constexpr int wavelet_name_size = 31;

struct twavelet_settings {
  short wavelet_type = HAAR_WAVELET;  // any code but 1 or 2 means Haar
  float compression_percent = 10.0f;
  float threshold_percent = 50.0f;
  char wavelet_name[wavelet_name_size] = "Haar Wavelet";
};

// Sets settings.wavelet_name from a type code (wavelet_display_name, at most
// 30 characters kept).
void set_wavelet_name(twavelet_settings& settings, int type);

// What a percent input dialog shows and accepts.
struct tpercent_prompt {
  const char* caption;
  const char* prompt;
  int width;
  int decimals;
  double minimum;
  double maximum;
};
extern const tpercent_prompt compression_percent_prompt;
extern const tpercent_prompt transform_threshold_prompt;
// Whether the dialog would accept `value` (the range is inclusive).
bool percent_accepted(const tpercent_prompt& prompt, double value);

// The wavelet type dialog "WAVELET_DLG": its radio buttons in type order.
constexpr int haar_wavelet_button = 1852;
constexpr int daub4_wavelet_button = 1853;
constexpr int daub6_wavelet_button = 1854;
constexpr int wavelets_group_box = 1855;
// The radio button to check for a type code (anything unknown checks Haar).
int wavelet_button_for_type(int type);
// The type chosen by OK: the index of the first checked of the three buttons,
// or `previous` when none is checked.
int wavelet_type_from_checks(const int checks[3], int previous);
