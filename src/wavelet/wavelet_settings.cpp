/*
 * Maps wavelet type codes to names and radio buttons, reads the checked button back as a type, and
 * holds the limits of the two percent prompts.
 */
#include "wavelet/wavelet_settings.h"

#include <cstring>

void set_wavelet_name(twavelet_settings& settings, int type) {
  std::strncpy(settings.wavelet_name, wavelet_display_name(type), wavelet_name_size - 1);
  // strncpy adds no terminator when the name fills all 30 characters.
  settings.wavelet_name[wavelet_name_size - 1] = '\0';
}

const tpercent_prompt compression_percent_prompt = {
    "Compression Percent", "Enter new compression percent", 8, 4, 0.0, 100.0};
const tpercent_prompt transform_threshold_prompt = {
    "Transform Threshold Percent", "Enter new transform threshold %", 6, 2, 0.0, 100.0};

bool percent_accepted(const tpercent_prompt& prompt, double value) {
  return value >= prompt.minimum && value <= prompt.maximum;  // false for NaN
}

int wavelet_button_for_type(int type) {
  switch (type) {
    case DAUB4_WAVELET: return daub4_wavelet_button;
    case DAUB6_WAVELET: return daub6_wavelet_button;
    default: return haar_wavelet_button;
  }
}

int wavelet_type_from_checks(const int checks[3], int previous) {
  // The lowest checked index wins: checks {0, 1, 1} give type 1.
  for (int type = 0; type < 3; ++type)
    if (checks[type]) return type;
  return previous;
}
