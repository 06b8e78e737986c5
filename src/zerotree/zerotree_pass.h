#pragma once
// One bit-plane pass of the zerotree coder, on each side of the file. The
// encoder and the decoder run these on a map cleared at the start of the
// pass; the tests drive them directly with hand-made coefficients.

class timage;
class tsymbol_reader;
class tsymbol_writer;
class tzerotree;

// Marks and codes the upper-right, diagonal and lower-left orientations in
// turn: every residual with |x| > threshold becomes POS or NEG (its ancestors
// IZ), then the scans write one symbol per position not under a zerotree root.
void encode_pass(tzerotree& map, float** x, int rows, int cols, float threshold, tsymbol_writer& writer);

// x ← x − threshold where the map holds POS, x ← x + threshold where NEG.
void update_residuals(tzerotree& map, float** x, int rows, int cols, float threshold);

// The map picture, of the map's size: pixel = (map value − 1)·gray_step,
// clamped to 0 … 255.
void draw_map_picture(tzerotree& map, int gray_step, timage& picture);
// The picture's pixel for one map value.
unsigned char map_picture_pixel(short value, int gray_step);

// Reads one pass of a side-n array into the map (ZR marks its descendants
// ZT, which are not read). 0 when the data ends inside the pass.
int decode_pass(tzerotree& map, tsymbol_reader& reader, int n);

// s ← s + threshold where the map holds POS, s ← s − threshold where NEG.
void accumulate_pass(tzerotree& map, float** s, int n, float threshold);
