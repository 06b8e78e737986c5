/*
 * Runs single coder passes through temporary streams and compares images, so that tests can check
 * exact symbols and pixels. In pass_symbols a pass is encoded into one stream, contents_of takes
 * its bytes, stream_of puts them in a second stream, and a reader turns them back into symbols.
 * The image helpers index pixels from 1, so their loops run up to and including rows and cols.
 */
#pragma once
// Small helpers shared by the zerotree tests: byte files, streams over bytes,
// hand-made coefficient matrices and the symbols of one pass.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "image/matrix2d.h"
#include "image/timage.h"
#include "zerotree/koz_symbols.h"
#include "zerotree/tzerotree.h"
#include "zerotree/zerotree_pass.h"

using tbytes = std::vector<std::uint8_t>;

inline tbytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return tbytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::string& path, const tbytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct tstream_closer {
  // unique_ptr calls this only for a non-null pointer, so fclose never receives null.
  void operator()(FILE* f) const { std::fclose(f); }
};
using tstream = std::unique_ptr<FILE, tstream_closer>;

// A temporary stream holding `bytes`, positioned at its start.
inline tstream stream_of(const tbytes& bytes) {
  tstream stream(std::tmpfile());
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
  std::rewind(stream.get());
  return stream;
}

// Everything written to a stream so far.
inline tbytes contents_of(FILE* stream) {
  // The position must be at the end, because ftell is taken as the length. The final seek puts it
  // back there, so writing can go on afterwards.
  std::fflush(stream);
  const long end = std::ftell(stream);
  tbytes bytes(static_cast<std::size_t>(end));
  std::rewind(stream);
  if (end > 0) std::fread(bytes.data(), 1, bytes.size(), stream);
  std::fseek(stream, 0, SEEK_END);
  return bytes;
}

// The symbols one encoder pass writes for the residuals x (side n), in order.
inline std::vector<short> pass_symbols(tzerotree& map, float** x, int n, float threshold) {
  tstream out(std::tmpfile());
  tsymbol_writer writer(out.get());
  map.init(0);
  encode_pass(map, x, n, n, threshold, writer);
  const int in_last_byte = writer.symbol_count;
  writer.flush();
  tbytes bytes = contents_of(out.get());
  // symbol_count, taken before the flush, tells how many symbols of the last byte are real and not
  // padding. With 11 symbols it is 3 and the stream holds 3 bytes: (3 - 1) * 4 + 3 = 11.
  const std::size_t count = (in_last_byte == 0 ? bytes.size() : bytes.size() - 1) * 4 + in_last_byte;
  tstream in = stream_of(bytes);
  tsymbol_reader reader(in.get());
  std::vector<short> symbols(count);
  for (short& s : symbols) reader.read_symbol(s);
  return symbols;
}

inline void fill_zero(tmatrix2d& m) { init_2d_matrix(m.get(), m.rows(), m.cols(), 0.0f); }

inline double mean_square_error(const timage& a, const timage& b) {
  double sum = 0.0;
  for (int i = 1; i <= a.rows; ++i)
    for (int j = 1; j <= a.cols; ++j) {
      const double d = double(a.pixels[i][j]) - double(b.pixels[i][j]);
      sum += d * d;
    }
  return sum / (double(a.rows) * a.cols);
}

inline bool same_pixels(const timage& a, const timage& b) {
  // Sizes are compared first, so the loop never indexes b outside its bounds.
  if (a.rows != b.rows || a.cols != b.cols) return false;
  for (int i = 1; i <= a.rows; ++i)
    for (int j = 1; j <= a.cols; ++j)
      if (a.pixels[i][j] != b.pixels[i][j]) return false;
  return true;
}

inline void copy_image(const timage& from, timage& to) {
  to.allocate_image_struct(from.rows, from.cols);
  for (int i = 1; i <= from.rows; ++i)
    for (int j = 1; j <= from.cols; ++j) to.pixels[i][j] = from.pixels[i][j];
}
