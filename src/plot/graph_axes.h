#pragma once
// Tic marks, grid lines and tic numbers of a graph: x tics on the bottom
// border with their numbers centred under them, y tics on the right border
// with their numbers right of it (negative ones one x_margin further right),
// grid lines in light gray (VGA colour 7). Tic marks use the context's
// current pen and the numbers its current text colour; the spacing is the
// setup's tic size, a nice number, or a tenth of the window when the spacing
// asked for would give more than a hundred tics.
//
// Numbers never overlap: a y number is written where a text height has
// accumulated since the last one, an x number where its field clears the
// previous one by x_margin; with the end numbers shown, x numbers keep clear
// of them, y numbers of the minimum, and the y tics end below the maximum.

struct graph_setup_rec;
struct graph_window_struct;

// Draws what the setup's show_/label_ flags ask for. With nice numbers on,
// the chosen decimals and widths are stored in x_display_dec_places,
// x_display_len, y_display_dec_places and y_display_len of `setup`.
void draw_border_axes(graph_setup_rec* setup, graph_window_struct* gw);

// The tic spacing for a world range: `tic_size`, or with `nice` the nice
// increment (its decimals and width then stored in *dec_places and *len),
// at least a hundredth of the range (else a tenth of it). It carries the
// sign of the range, so that a reversed window is walked from its low end
// too.
float tic_increment(float range, float tic_size, bool nice, int* dec_places, int* len);

// The tic values of a window from `low_end` towards `high_end` at `incr`:
// the first multiple of incr at or past low_end, then every further
// multiple up to high_end, at most `limit` of them. Each value is formed
// as index × incr, so zero is exactly zero. Returns the count written.
int tic_values(float low_end, float high_end, float incr, int limit, float* values);
