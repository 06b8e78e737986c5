// The encoder and the decoder against a literal, stand-alone rendering of the
// coder: its own map with checked cells, its own quadtree walks, band loops,
// symbol packing and header writes, step by step as the format defines them.
// Only the wavelet transform is shared. Every file must match to the byte,
// every map picture and every rebuilt image to the pixel, and the decoder must
// read arbitrary symbol streams (not only the encoder's) exactly as the
// literal reader does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/matrix2d.h"
#include "image/timage.h"
#include "support/test_support.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"
#include "zerotree_fixtures.h"

namespace {

using tpicture = std::vector<unsigned char>;  // row-major pixels of a side × side image

// Uses the same order as the literal coder's index (i - 1) * cols + (j - 1), so the two vectors
// can be compared directly.
tpicture pixels_of(const timage& image) {
  tpicture out;
  for (int i = 1; i <= image.rows; ++i)
    for (int j = 1; j <= image.cols; ++j) out.push_back(image.pixels[i][j]);
  return out;
}

// --- The literal coder -------------------------------------------------------

struct tliteral_map {
  int rows, cols;
  // 0 means not coded yet, 1 and 2 significant with positive or negative sign, 3 a zero that is
  // coded alone, 4 a root and 5 a cell beneath a root.
  std::vector<short> cells;
  tliteral_map(int r, int c) : rows(r), cols(c), cells(std::size_t(r) * c, 0) {}
  void init(short v) { cells.assign(cells.size(), v); }
  // Positions count from 1. Outside the map a read gives 0 and a write is dropped.
  short get(int i, int j) const {
    if (i < 1 || i > rows || j < 1 || j > cols) return 0;
    return cells[std::size_t(i - 1) * cols + (j - 1)];
  }
  void set(int i, int j, short v) {
    if (i < 1 || i > rows || j < 1 || j > cols) return;
    cells[std::size_t(i - 1) * cols + (j - 1)] = v;
  }
  // Halves both coordinates, rounding up, until (1, 1) is reached, which is marked too: (5, 5)
  // marks (3, 3), (2, 2) and (1, 1). It overwrites whatever an ancestor holds, so the caller must
  // test fine bands before coarse ones.
  void mark_parents(int row, int col, short v) {
    while (row != 1 || col != 1) {
      row = (row + 1) / 2;  // ⌈row / 2⌉
      col = (col + 1) / 2;
      set(row, col, v);
    }
  }
  // Marks square blocks that double in side at each level. In a map of side 16, (3, 3) marks rows
  // and columns 5–6, then 9–12, and stops because 24 exceeds 16. A finest-band cell marks nothing.
  // For (1, 1) the first block would include the cell itself, but the scans never visit it.
  void mark_children(int row, int col, int r_max, int c_max, short v) {
    int r_end = 2 * row, c_end = 2 * col, d = 2;
    while (r_end <= r_max && c_end <= c_max) {
      for (int r = r_end - d + 1; r <= r_end; ++r)
        for (int q = c_end - d + 1; q <= c_end; ++q) set(r, q, v);
      r_end = 2 * r_end;
      c_end = 2 * c_end;
      d = 2 * d;
    }
  }
};

// Finds the largest power of two strictly below max_abs: 13 gives 8 with top_plane 3, while
// exactly 8 gives 4 with top_plane 2. At 1 or less the loop never runs, leaving top_plane -1 and a
// threshold of 0.5, so the encoder makes no pass.
float literal_threshold(float max_abs, int& top_plane) {
  top_plane = 0;
  float t = 1.0f;
  while (std::fabs(max_abs) > t) {
    t = 2 * t;
    top_plane = top_plane + 1;
  }
  top_plane = top_plane - 1;
  return t / 2;
}

// A zero or negative plane gives 1, so even a top plane of -5 still leads to one pass at threshold
// 1.
float literal_power_of_2(int n) {
  float result = 1.0f;
  if (n <= 0) return result;
  for (int k = 0; k < n; ++k) result = result * 2.0f;
  return result;
}

// Packs four 2-bit codes into a byte, the first in the lowest bits, with a root stored as 0.
// Symbols 4, 3, 3, 4 become 0 + 12 + 48 + 0 = 60. A byte reaches the file only once its fourth
// symbol arrives.
struct tliteral_writer {
  FILE* file;
  unsigned char symbol_byte = 0;
  int symbol_count = 0;
  void write_symbol(short symbol) {
    int code = 3;
    if (symbol == 1 || symbol == 2 || symbol == 3) code = symbol;
    if (symbol == 4) code = 0;
    const int k = symbol_count;
    // The slot is cleared before it is filled, because symbol_byte still holds the bits of the
    // byte written before.
    symbol_byte = static_cast<unsigned char>((symbol_byte & ~(3 << (2 * k))) | (code << (2 * k)));
    if (k < 3) {
      symbol_count = k + 1;
    } else {
      std::fwrite(&symbol_byte, 1, 1, file);
      symbol_count = 0;
    }
  }
};

// Mirrors the writer: a new byte is fetched only when the slot index is 0, and code 0 turns back
// into symbol 4.
struct tliteral_reader {
  FILE* file;
  unsigned char symbol_byte = 0;
  int symbol_count = 0;
  void read_symbol(short& out) {
    const int k = symbol_count;
    if (k == 0) {
      const int c = std::fgetc(file);
      symbol_byte = static_cast<unsigned char>(c == EOF ? 0xFF : c);  // past the end: never reached here
    }
    const int code = (symbol_byte >> (2 * k)) & 3;
    symbol_count = k == 3 ? 0 : k + 1;
    out = code == 0 ? short(4) : short(code);
  }
};

// The three shown vectors grow together, so one index refers to the same pass in each of them.
struct tliteral_encoding {
  std::vector<int> shown_planes;
  std::vector<tpicture> shown_pictures;
  std::vector<std::vector<short>> shown_maps;
  int bit_plane = 0, bit_plane_total = 0;
};

tliteral_encoding literal_encode(const timage& source, short wavelet_type, float percent, int cap,
                                 int show_bit_planes, int gray_step, const std::string& path) {
  // The header stores only the number of rows and the decoder builds a square from it, so the
  // source must be square.
  tliteral_encoding out;
  const int rows = source.rows, cols = source.cols;
  FILE* file = std::fopen(path.c_str(), "wb");
  tmatrix2d matrix(rows, cols);
  float** x = matrix.get();
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) x[i][j] = source.pixels[i][j];
  std::unique_ptr<twavelet> wavelet = make_wavelet(wavelet_type);
  twavelet_2d_array transform(x, wavelet.get(), rows, cols);
  transform.transform();
  if (percent > 0) transform.decimate(percent);
  tliteral_map map(rows, cols);
  // The lowest coefficient may be the larger in magnitude: with a range of -13 to 9 the threshold
  // must come from 13.
  float max_abs = std::fabs(transform.transform_max);
  if (std::fabs(transform.transform_min) > max_abs) max_abs = std::fabs(transform.transform_min);
  int n;
  float t = literal_threshold(max_abs, n);
  // Passes run at 2^n, 2^(n-1) and so on down to 1, which makes n + 1 of them. A cap of 0 means no
  // limit, and a cap above n + 1 changes nothing.
  out.bit_plane_total = n + 1;
  if (cap != 0 && cap < n + 1) out.bit_plane_total = cap;
  tliteral_writer writer{file};

  // Fixed-width fields written one at a time give an 18-byte header without padding, with fields
  // at offsets 0, 2, 6, 10 and 14.
  const std::int16_t type16 = wavelet_type;
  const std::int32_t rows32 = rows, n32 = n, total32 = out.bit_plane_total;
  const float dc = transform.transform_dc;
  std::fwrite(&type16, 2, 1, file);
  std::fwrite(&rows32, 4, 1, file);
  std::fwrite(&dc, 4, 1, file);
  std::fwrite(&n32, 4, 1, file);
  std::fwrite(&total32, 4, 1, file);

  tpicture picture(std::size_t(rows) * cols);
  // The test is strict, so a coefficient equal to the threshold stays insignificant. Marking the
  // ancestors with 3 keeps them from becoming roots, which would hide this coefficient from the
  // decoder.
  auto significance = [&](int i, int j) {
    if (std::fabs(x[i][j]) > t) {
      map.set(i, j, x[i][j] > 0 ? 1 : 2);
      map.mark_parents(i, j, 3);
    }
  };
  // A cell still 0 here has no significant descendant, since one would have marked it 3. A cell
  // holding 5 matches neither branch, so it costs no symbol.
  auto code = [&](int i, int j, int row_end, int col_end) {
    const short v = map.get(i, j);
    if (v == 1 || v == 2 || v == 3) {
      writer.write_symbol(v);
    } else if (v == 0) {
      // True only for the finest band, whose cells have no children. At side 8 the band ending at
      // column 8 passes the test (4 < 8), while the one ending at column 4 does not.
      if (rows / 2 < row_end || cols / 2 < col_end) {
        map.set(i, j, 3);
        writer.write_symbol(3);
      } else {
        map.set(i, j, 4);
        writer.write_symbol(4);
        map.mark_children(i, j, rows, cols, 5);
      }
    }
  };
  const int N = rows;
  while (t >= 1.0f) {
    // Each pass judges the residuals afresh, so a coefficient can be significant in several
    // passes.
    map.init(0);
    out.bit_plane = out.bit_plane + 1;
    {  // upper-right: mark, then code
      // Marking goes from fine to coarse: at side 8, columns 5–8, then 3–4, then 2. A significant
      // parent thus replaces the 3 left by its children with its own sign; the reverse order would
      // lose the sign.
      int row_end = rows / 2, col_start = cols / 2 + 1, col_end = cols;
      while (col_end >= 2) {
        for (int i = 1; i <= row_end; ++i)
          for (int j = col_start; j <= col_end; ++j) significance(i, j);
        row_end = row_end / 2;
        col_end = col_end / 2;
        col_start = col_end / 2 + 1;
      }
      // Coding goes from coarse to fine, so a root has put 5 on its descendants before the scan
      // reaches them.
      row_end = 1, col_start = 2, col_end = 2;
      while (row_end <= N && col_end <= N) {
        for (int i = 1; i <= row_end; ++i)
          for (int j = col_start; j <= col_end; ++j) code(i, j, row_end, col_end);
        row_end = 2 * row_end;
        col_start = col_end + 1;
        col_end = 2 * col_end;
      }
    }
    {  // diagonal
      // Descendants of a diagonal cell stay in diagonal bands, and the same holds for the other
      // two orientations. Each orientation can therefore be marked and coded completely before the
      // next one starts.
      int row_end = rows, row_start = rows / 2 + 1, col_end = cols, col_start = cols / 2 + 1;
      while (col_end >= 2) {
        for (int i = row_start; i <= row_end; ++i)
          for (int j = col_start; j <= col_end; ++j) significance(i, j);
        row_end = row_end / 2;
        col_end = col_end / 2;
        row_start = row_end / 2 + 1;
        col_start = col_end / 2 + 1;
      }
      row_start = row_end = col_start = col_end = 2;
      while (row_end <= N && col_end <= N) {
        for (int i = row_start; i <= row_end; ++i)
          for (int j = col_start; j <= col_end; ++j) code(i, j, row_end, col_end);
        row_start = row_end + 1;
        row_end = 2 * row_end;
        col_start = col_end + 1;
        col_end = 2 * col_end;
      }
    }
    {  // lower-left
      // The loop tests row_end, because col_end is already 1 in the coarsest band of this
      // orientation.
      int row_end = rows, row_start = rows / 2 + 1, col_end = cols / 2;
      while (row_end >= 2) {
        for (int i = row_start; i <= row_end; ++i)
          for (int j = 1; j <= col_end; ++j) significance(i, j);
        row_end = row_end / 2;
        col_end = col_end / 2;
        row_start = row_end / 2 + 1;
      }
      row_start = row_end = 2, col_end = 1;
      while (row_end <= N && col_end <= N) {
        for (int i = row_start; i <= row_end; ++i)
          for (int j = 1; j <= col_end; ++j) code(i, j, row_end, col_end);
        row_start = row_end + 1;
        row_end = 2 * row_end;
        col_end = 2 * col_end;
      }
    }
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) {
        // Residuals move toward zero by the threshold: -13 at 8 becomes -5. The corner (1, 1) is
        // never tested for significance, so it keeps its value and reaches the decoder through the
        // header.
        const short v = map.get(i, j);
        if (v == 1) x[i][j] = x[i][j] - t;
        if (v == 2) x[i][j] = x[i][j] + t;
        // With a step of 64, codes 1 to 5 give 0, 64, 128, 192 and 256, the last clamped to 255.
        // Code 0 gives -64 and is clamped to 0; after the scans only (1, 1) can still hold it.
        int g = (v - 1) * gray_step;
        picture[std::size_t(i - 1) * cols + (j - 1)] = static_cast<unsigned char>(g < 0 ? 0 : g > 255 ? 255 : g);
      }
    // The last pass is shown even when show_bit_planes is 0. The map is copied, since the next
    // pass resets it.
    if (show_bit_planes || out.bit_plane >= out.bit_plane_total) {
      out.shown_planes.push_back(out.bit_plane);
      out.shown_pictures.push_back(picture);
      out.shown_maps.push_back(map.cells);
    }
    t = t / 2;
    if (out.bit_plane >= out.bit_plane_total) break;
  }
  // Fills a started byte with 3s so that its fourth symbol writes it out. With a count of 0
  // nothing is pending, and no extra byte is added.
  if (writer.symbol_count != 0)
    for (int k = writer.symbol_count; k <= 3; ++k) writer.write_symbol(3);
  std::fclose(file);
  return out;
}

struct tliteral_decoding {
  std::vector<int> shown_planes;
  std::vector<tpicture> shown_images;
};

// The literal reader, for files whose data lasts for every pass it reads.
tliteral_decoding literal_decode(const std::string& path, int show_progressive) {
  tliteral_decoding out;
  FILE* file = std::fopen(path.c_str(), "rb");
  std::int16_t type;
  std::int32_t N, n, total;
  float lowpass;
  EXPECT_EQ(std::fread(&type, 2, 1, file), 1u);
  EXPECT_EQ(std::fread(&N, 4, 1, file), 1u);
  EXPECT_EQ(std::fread(&lowpass, 4, 1, file), 1u);
  EXPECT_EQ(std::fread(&n, 4, 1, file), 1u);
  EXPECT_EQ(std::fread(&total, 4, 1, file), 1u);
  std::unique_ptr<twavelet> wavelet = make_wavelet(type);
  float t = literal_power_of_2(n);
  // S gathers the coefficients over all passes, while W is the copy handed to the inverse
  // transform. Keeping them apart lets a progressive rebuild run between passes without disturbing
  // the sums.
  tmatrix2d sum(N, N), work(N, N);
  float** S = sum.get();
  float** W = work.get();
  init_2d_matrix(S, N, N, 0.0f);
  init_2d_matrix(W, N, N, 0.0f);
  tliteral_map map(N, N);
  tliteral_reader reader{file};
  twavelet_2d_array inverse(W, wavelet.get(), N, N);
  int bit_plane = 0;
  auto rebuild = [&] {
    inverse.inverse_transform();
    tpicture image;
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) {
        // 254.9 becomes 254, -3.2 becomes 0 and 300 becomes 255.
        const double whole = std::trunc(double(W[i][j]));  // toward zero, then clamped
        image.push_back(static_cast<unsigned char>(whole < 0 ? 0 : whole > 255 ? 255 : whole));
      }
    out.shown_planes.push_back(bit_plane);
    out.shown_images.push_back(image);
  };
  // Without passes the image comes from the lowpass value alone, as every other cell of W is still
  // zero.
  if (total == 0) {
    W[1][1] = lowpass;
    rebuild();
  } else {
    // Must visit cells in the encoder's coding order, since the stream holds no positions. Cells
    // beneath a root are already 5 and consume no symbol.
    auto visit = [&](int i, int j) {
      if (map.get(i, j) != 0) return;
      short s;
      reader.read_symbol(s);
      map.set(i, j, s);
      if (s == 4) map.mark_children(i, j, N, N, 5);
    };
    while (t >= 1.0f) {
      map.init(0);
      bit_plane = bit_plane + 1;
      // col_start has to be updated before col_end doubles: at side 8 the columns run 2, 3–4, 5–8.
      for (int row_end = 1, col_start = 2, col_end = 2; row_end <= N && col_end <= N;
           row_end *= 2, col_start = col_end + 1, col_end *= 2)
        for (int i = 1; i <= row_end; ++i)
          for (int j = col_start; j <= col_end; ++j) visit(i, j);
      for (int row_start = 2, row_end = 2, col_start = 2, col_end = 2; row_end <= N && col_end <= N;
           row_start = row_end + 1, row_end *= 2, col_start = col_end + 1, col_end *= 2)
        for (int i = row_start; i <= row_end; ++i)
          for (int j = col_start; j <= col_end; ++j) visit(i, j);
      for (int row_start = 2, row_end = 2, col_end = 1; row_end <= N && col_end <= N;
           row_start = row_end + 1, row_end *= 2, col_end *= 2)
        for (int i = row_start; i <= row_end; ++i)
          for (int j = 1; j <= col_end; ++j) visit(i, j);
      for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) {
          // Adds back what the encoder took off, so -13 coded at 8 and 4 is rebuilt as -12.
          if (map.get(i, j) == 1) S[i][j] = S[i][j] + t;
          if (map.get(i, j) == 2) S[i][j] = S[i][j] - t;
          W[i][j] = S[i][j];
        }
      // The copy from S has just put 0 in the corner, so the lowpass value is set again in every
      // pass.
      W[1][1] = lowpass;
      if (show_progressive || bit_plane >= total) rebuild();
      t = t / 2;
      // A negative total already ends the loop here after the first pass.
      if (bit_plane >= total) break;
    }
    // A plane total beyond n + 1 ends the passes before the total is reached;
    // the last state is then rebuilt and shown all the same.
    if (out.shown_planes.empty() || out.shown_planes.back() != bit_plane) rebuild();
  }
  std::fclose(file);
  return out;
}

// --- Cases --------------------------------------------------------------------

// Side × side pixels drawn from `levels`, or from 0 … 255 when it is empty
// (few levels give many equal coefficients, so ties with the thresholds and
// the decimation bound arise).
std::unique_ptr<timage> noise_image(int side, unsigned seed, std::vector<int> levels) {
  auto image = std::make_unique<timage>(side, side);
  // The output of mt19937 is fixed by the C++ standard, and a plain remainder avoids the
  // library-dependent distributions, so a seed gives the same image everywhere.
  std::mt19937 generator(seed);
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j)
      image->pixels[i][j] = static_cast<unsigned char>(levels.empty() ? generator() % 256 : levels[generator() % levels.size()]);
  return image;
}

struct tcase {
  std::string what;
  // Borrowed: the image must outlive the case.
  const timage* image;
  short wavelet;
  float percent;
  int cap;
  int show_bit_planes;
  int gray_step;
};

}  // namespace

TEST(zerotree_reference, encoder_and_decoder_match_the_literal_coder_to_the_byte_and_pixel) {
  tscripted_messages user;
  user->answer_all(IDOK);
  static const auto few_levels = noise_image(32, 11, {0, 64, 128, 192, 255});
  static const auto noise = noise_image(64, 12, {});
  static const auto two = noise_image(2, 13, {0, 17, 200, 255});
  static const auto one = noise_image(1, 14, {77});
  const tcase cases[] = {
      {"camera Haar", &cached_test_image("camera_512_gray8.bmp"), 0, 0.0f, 0, 0, 64},
      {"camera Daub4 10 %", &cached_test_image("camera_512_gray8.bmp"), 1, 10.0f, 0, 1, 64},
      {"chelsea Daub6 cap 3", &cached_test_image("chelsea_256_gray8.bmp"), 2, 0.0f, 3, 1, 64},
      {"chelsea Haar 7.25 % cap 20", &cached_test_image("chelsea_256_gray8.bmp"), 0, 7.25f, 20, 0, 50},
      {"spot 50 % cap 4", &cached_test_image("spot_16x16_gray8.bmp"), 0, 50.0f, 4, 1, 64},
      {"gradient Daub4", &cached_test_image("gradient_8x8_gray8.bmp"), 1, 0.0f, 0, 1, 64},
      {"flat", &cached_test_image("flat_64x64_gray8.bmp"), 0, 0.0f, 0, 1, 64},
      {"flat Daub6", &cached_test_image("flat_64x64_gray8.bmp"), 2, 0.0f, 0, 1, 64},
      {"few levels Haar", few_levels.get(), 0, 0.0f, 0, 1, 64},
      {"few levels Daub4 30 %", few_levels.get(), 1, 30.0f, 0, 1, 100},
      {"noise Daub6 1 %", noise.get(), 2, 1.0f, 0, 0, 64},
      {"noise Haar cap 1", noise.get(), 0, 0.0f, 1, 1, 64},
      {"2 x 2", two.get(), 0, 0.0f, 0, 1, 64},
      {"1 x 1", one.get(), 1, 0.0f, 0, 1, 64},
      {"wavelet code 7", few_levels.get(), 7, 0.0f, 0, 0, 64},
  };
  const std::string dir = temp_dir();
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string ours = dir + "/ours.koz", literal = dir + "/literal.koz";
    tzerotree_encoder_settings settings;
    settings.wavelet_type = c.wavelet;
    settings.compression_percent = c.percent;
    settings.show_bit_planes = c.show_bit_planes;
    settings.gray_step = c.gray_step;
    tzerotree_encoder_hooks hooks;
    const int cap = c.cap;
    hooks.max_bit_plane = [cap] { return cap; };
    std::vector<int> shown_planes;
    std::vector<tpicture> shown_pictures;
    std::vector<std::vector<short>> shown_maps;  // the state's map as each pass is shown
    timage map_picture;
    // Declared before the show hook, which captures it by reference and reads its map while the
    // encoder is running.
    tzerotree_encoder_state state;
    hooks.show = [&](const timage& picture, int plane, int) {
      shown_planes.push_back(plane);
      shown_pictures.push_back(pixels_of(picture));
      std::vector<short> cells;
      for (int i = 1; i <= state.zerotree_map->rows; ++i)
        for (int j = 1; j <= state.zerotree_map->cols; ++j) cells.push_back(state.zerotree_map->get(i, j));
      shown_maps.push_back(cells);
    };
    ASSERT_EQ(zerotree_encoding(*c.image, settings, ours.c_str(), map_picture, state, hooks), 1);
    const tliteral_encoding expected =
        literal_encode(*c.image, c.wavelet, c.percent, c.cap, c.show_bit_planes, c.gray_step, literal);
    const tbytes bytes = read_bytes(ours);
    // Stops the test on a mismatch, because the decoding checks below read this file with both
    // decoders.
    ASSERT_EQ(bytes, read_bytes(literal));
    EXPECT_EQ(shown_planes, expected.shown_planes);
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole pictures.
    EXPECT_TRUE(shown_pictures == expected.shown_pictures);
    EXPECT_TRUE(shown_maps == expected.shown_maps);
    EXPECT_EQ(state.bit_plane, expected.bit_plane);
    EXPECT_EQ(state.bit_plane_total, expected.bit_plane_total);

    for (int progressive : {0, 1}) {
      SCOPED_TRACE(progressive);
      timage image;
      tzerotree_decoder_state decoded;
      std::vector<int> planes;
      std::vector<tpicture> images;
      ASSERT_EQ(zerotree_decode_file(ours.c_str(), progressive, image, decoded,
                                     [&](const timage& rebuilt, int plane, int) {
                                       planes.push_back(plane);
                                       images.push_back(pixels_of(rebuilt));
                                     }),
                1);
      const tliteral_decoding reference = literal_decode(ours, progressive);
      EXPECT_EQ(decoded.data_ended_in_pass, 0);
      EXPECT_EQ(planes, reference.shown_planes);
      EXPECT_TRUE(images == reference.shown_images);
      // back() is valid because literal_decode rebuilds at least once on every path.
      EXPECT_TRUE(pixels_of(image) == reference.shown_images.back());
    }
  }
}

TEST(zerotree_reference, decoder_reads_any_symbol_stream_as_the_literal_reader_does) {
  // Streams no encoder writes: roots in the finest bands, signs anywhere,
  // thresholds from 2^12 down to 1, every wavelet. Enough bytes follow the
  // header that no pass runs out.
  tscripted_messages user;
  user->answer_all(IDOK);
  std::mt19937 generator(21);
  const std::string path = temp_dir() + "/random.koz";
  struct tstream_case {
    std::int16_t wavelet;
    std::int32_t side, top_plane, total;
  };
  // The last two: a top plane below −1 (threshold 1) and a negative plane
  // total (one pass).
  const tstream_case cases[] = {{0, 16, 5, 6}, {1, 32, 12, 13}, {2, 8, 3, 2},   {0, 64, 7, 30}, {1, 4, 0, 1},
                                {2, 2, 4, 5},  {0, 1, 3, 4},    {0, 16, -5, 3}, {1, 16, 4, -2}};
  for (const tstream_case& c : cases) {
    for (int skew = 0; skew < 3; ++skew) {
      SCOPED_TRACE(std::to_string(c.side) + " skew " + std::to_string(skew));
      tbytes bytes(18);
      // memcpy is used because the 4-byte fields start at offsets that are not multiples of 4.
      std::memcpy(&bytes[0], &c.wavelet, 2);
      std::memcpy(&bytes[2], &c.side, 4);
      const float lowpass = 100.0f * c.side;
      std::memcpy(&bytes[6], &lowpass, 4);
      std::memcpy(&bytes[10], &c.top_plane, 4);
      std::memcpy(&bytes[14], &c.total, 4);
      // skew 0: uniform codes; 1: mostly roots; 2: mostly significant.
      for (int k = 0; k < (c.side * c.side * std::max(c.top_plane + 1, 1)) / 4 + 16; ++k) {
        unsigned byte = 0;
        for (int s = 0; s < 4; ++s) {
          unsigned code = generator() % 4;
          // Three times in four the uniform code is replaced by a root, so about 81 % are roots.
          // With skew 2 the same step leaves about 88 % signs.
          if (skew == 1 && generator() % 4 != 0) code = 0;
          if (skew == 2 && generator() % 4 != 0) code = 1 + generator() % 2;
          byte |= code << (2 * s);
        }
        bytes.push_back(static_cast<std::uint8_t>(byte));
      }
      write_bytes(path, bytes);
      for (int progressive : {0, 1}) {
        timage image;
        tzerotree_decoder_state decoded;
        std::vector<tpicture> images;
        ASSERT_EQ(zerotree_decode_file(path.c_str(), progressive, image, decoded,
                                       [&](const timage& rebuilt, int, int) { images.push_back(pixels_of(rebuilt)); }),
                  1);
        // The comparison below means something only if the data lasted, as the literal reader
        // merely substitutes 0xFF bytes past the end.
        EXPECT_EQ(decoded.data_ended_in_pass, 0);
        EXPECT_TRUE(images == literal_decode(path, progressive).shown_images) << progressive;
      }
    }
  }
}
