#pragma once
// The rate–distortion plot of an encoding: the table of the core
// (zerotree/rate_distortion.h), computed with its reports answered quietly,
// drawn in a new wavelet plot window as PSNR (dB) against bits per pixel,
// one marked point per bit plane, with tic marks, nice numbers, grid lines
// and both axis labels on; Setup Graph then works on it as on any plot.

#include <string>

#include "platform/win_types.h"
#include "zerotree/rate_distortion.h"

// Caption of the messages about the plot.
constexpr const char* rate_distortion_caption = "Rate-Distortion";
constexpr const char* rate_distortion_x_label = "Bits per pixel";
constexpr const char* rate_distortion_y_label = "PSNR (dB)";

// The table of `source` under `settings` and the cap `max_planes`, through a
// temporary file; 1, or 0 after the failure's message. Report boxes are not
// shown.
int compute_rate_distortion(const timage& source, const tzerotree_encoder_settings& settings, int max_planes,
                            trate_distortion& table);

// Opens a plot window with the frame's "Open Wavelet &Plotting Window" and
// plots `table` in it under `title`, with `caption`; 1 when plotted, 0 when
// no plot window could be opened (after a message).
int plot_rate_distortion(HWND frame, HWND client, const trate_distortion& table, const char* title,
                         const std::string& caption);
