#pragma once
// The two message-box helpers every report and failure goes through.
// Styles: 1 stop, 2 information, 3 question (Yes/No/Cancel), 4 exclamation.

#include <cstdint>

extern const std::uint16_t mb_styles[4];

// Shows `text` under `caption`; 1 when the user pressed OK or Yes, else 0.
int message_puts(int style, const char* caption, const char* text);
// printf-style; the text is cut to 1023 characters.
int message_printf(int style, const char* caption, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
