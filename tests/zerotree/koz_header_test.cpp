#include "zerotree/koz_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "image/matrix2d.h"
#include "support/test_support.h"
#include "wavelet/twavelet.h"
#include "wavelet/twavelet_2d_array.h"
#include "zerotree/bit_planes.h"
#include "zerotree_fixtures.h"

namespace {

tbytes header_bytes(const tkoz_header& header) {
  tstream out(std::tmpfile());
  EXPECT_EQ(write_koz_header(out.get(), header), 1);
  return contents_of(out.get());
}

tkoz_header sample_header() {
  tkoz_header h;
  h.wavelet_type = 2;
  h.rows = 512;
  h.lowpass = 1.5f;  // 0x3FC00000
  h.top_plane = 16;
  h.bit_plane_total = 9;
  return h;
}

}  // namespace

TEST(koz_header, is_eighteen_little_endian_bytes_in_field_order) {
  const tbytes expected = {0x02, 0x00,                            // wavelet type
                           0x00, 0x02, 0x00, 0x00,                // side 512
                           0x00, 0x00, 0xC0, 0x3F,                // lowpass 1.5f
                           0x10, 0x00, 0x00, 0x00,                // top plane 16
                           0x09, 0x00, 0x00, 0x00};               // plane total 9
  EXPECT_EQ(header_bytes(sample_header()), expected);

  tkoz_header flat;
  flat.wavelet_type = 0;
  flat.rows = 64;
  flat.lowpass = -2.0f;  // 0xC0000000
  flat.top_plane = -1;
  flat.bit_plane_total = 0;
  const tbytes flat_expected = {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(header_bytes(flat), flat_expected);
}

TEST(koz_header, reads_back_what_was_written) {
  tkoz_header edge;
  edge.wavelet_type = -7;  // any code: read as written, the decoder takes it for Haar
  edge.rows = 8192;  // the largest power of two a matrix holds
  edge.lowpass = -0.0f;
  edge.top_plane = 20;  // the most an 8192² image of 8-bit pixels can give
  edge.bit_plane_total = 1000;  // above n + 1 is accepted
  // Fields no encoder writes but that decode all the same: a top plane below
  // −1 starts at the threshold 1 like −1 and 0 do; a negative total gives one
  // pass; a side of 1 has nothing but the lowpass value.
  tkoz_header low;
  low.rows = 1;
  low.top_plane = -1000;
  low.bit_plane_total = -3;
  for (const tkoz_header& h : {sample_header(), edge, low}) {
    tstream in = stream_of(header_bytes(h));
    tkoz_header read;
    ASSERT_EQ(read_koz_header(in.get(), "x.koz", read), 1);
    EXPECT_EQ(read.wavelet_type, h.wavelet_type);
    EXPECT_EQ(read.rows, h.rows);
    EXPECT_EQ(std::signbit(read.lowpass), std::signbit(h.lowpass));
    EXPECT_EQ(read.lowpass, h.lowpass);
    EXPECT_EQ(read.top_plane, h.top_plane);
    EXPECT_EQ(read.bit_plane_total, h.bit_plane_total);
  }
}

TEST(koz_header, refuses_fields_that_describe_nothing_decodable) {
  struct tcase {
    const char* what;
    int rows, top_plane, total;
    const char* message;
  };
  const tcase cases[] = {
      {"side 0", 0, 5, 3, "bad.koz is not a zerotree file: Rows 0 is outside 1 to 16249."},
      {"negative side", -512, 5, 3, "bad.koz is not a zerotree file: Rows -512 is outside 1 to 16249."},
      {"side above the matrix limit", 16250, 5, 3,
       "bad.koz is not a zerotree file: Rows 16250 is outside 1 to 16249."},
      {"huge side", 0x7FFFFFFF, 5, 3, "bad.koz is not a zerotree file: Rows 2147483647 is outside 1 to 16249."},
      // Top planes beyond what 8-bit pixels can give at the side: each would
      // be a pass that could rebuild the whole image.
      {"top plane beyond side 8", 8, 11, 3, "bad.koz is not a zerotree file: Max Bit Plane 12 is above 11."},
      {"top plane beyond side 1", 1, 8, 3, "bad.koz is not a zerotree file: Max Bit Plane 9 is above 8."},
      {"top plane beyond side 8192", 8192, 21, 3, "bad.koz is not a zerotree file: Max Bit Plane 22 is above 21."},
      {"top plane beyond a float", 8192, 128, 3, "bad.koz is not a zerotree file: Max Bit Plane 129 is above 21."},
      {"top plane far beyond", 8, 0x7FFFFFFF, 3,
       "bad.koz is not a zerotree file: Max Bit Plane 2147483648 is above 11."},
      // An 18-byte file with the largest side a matrix holds would cost the
      // decoder 2.6 GB; no encoder of ours writes a side that is no power of two.
      {"largest matrix side", 16249, 5, 3, "bad.koz cannot be decoded: Rows 16249 is not a power of two."},
      {"side 12", 12, 5, 3, "bad.koz cannot be decoded: Rows 12 is not a power of two."},
      {"side 3", 3, 0, 1, "bad.koz cannot be decoded: Rows 3 is not a power of two."},
      {"side 257", 257, 9, 10, "bad.koz cannot be decoded: Rows 257 is not a power of two."},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.what);
    tscripted_messages user;
    user->expect("Zerotree Decoding", c.message);
    tkoz_header h = sample_header();
    h.rows = c.rows;
    h.top_plane = c.top_plane;
    h.bit_plane_total = c.total;
    tstream in = stream_of(header_bytes(h));
    tkoz_header read;
    read.rows = 77;
    EXPECT_EQ(read_koz_header(in.get(), "bad.koz", read), 0);
    EXPECT_EQ(read.rows, 77);  // left as it was
  }
}

TEST(koz_header, refuses_a_file_too_short_for_it) {
  for (std::size_t size : {0u, 1u, 17u}) {
    tscripted_messages user;
    user->expect("Zerotree Decoding", "short.koz is not a zerotree file: it holds " + std::to_string(size) +
                                          " bytes, the header needs 18.");
    tbytes bytes = header_bytes(sample_header());
    bytes.resize(size);
    tstream in = stream_of(bytes);
    tkoz_header read;
    EXPECT_EQ(read_koz_header(in.get(), "short.koz", read), 0);
  }
}

TEST(koz_header, report_shows_the_five_fields) {
  tscripted_messages user;
  user->expect("Zerotree Decoding",
               "Wavelet Type: 2\r\nRows: 512\r\nLowpass Value:   1.5000\r\nMax Bit Plane: 17\r\n"
               "Bit Plane Total: 9\r\n",
               IDCANCEL);
  EXPECT_EQ(report_koz_header(sample_header()), 0);
  ASSERT_EQ(user->shown().size(), 1u);
  EXPECT_EQ(user->shown()[0].style, unsigned(MB_OKCANCEL | MB_ICONASTERISK));
}

TEST(koz_header, file_info_reports_a_good_file_and_refuses_others) {
  const std::string dir = temp_dir();
  const std::string good = dir + "/good.koz";
  write_bytes(good, header_bytes(sample_header()));
  {
    tscripted_messages user;
    user->expect("Zerotree Decoding",
                 "Wavelet Type: 2\r\nRows: 512\r\nLowpass Value:   1.5000\r\nMax Bit Plane: 17\r\n"
                 "Bit Plane Total: 9\r\n");
    EXPECT_EQ(zerotree_file_info(good.c_str()), 1);
  }
  {
    tscripted_messages user;
    user->expect("UTOFILE: open input binary stream");
    EXPECT_EQ(zerotree_file_info((dir + "/missing.koz").c_str()), 0);
  }
}

TEST(koz_header, top_plane_bound_holds_for_the_most_extreme_pictures) {
  // Orthonormal transforms keep every coefficient within the image's length,
  // 255·N; these pictures put as much of it as they can into one detail
  // coefficient of each kind (finest, coarsest, in between), or none.
  std::mt19937 generator(3);
  for (int side = 1; side <= 512; side *= 2) {
    EXPECT_EQ(koz_max_top_plane_for(side), 7 + static_cast<int>(std::lround(std::log2(side))));
    for (int type : {HAAR_WAVELET, DAUB4_WAVELET, DAUB6_WAVELET}) {
      for (int picture = 0; picture < 6; ++picture) {
        SCOPED_TRACE(::testing::Message() << "side " << side << " wavelet " << type << " picture " << picture);
        tmatrix2d m(side, side);
        for (int i = 1; i <= side; ++i)
          for (int j = 1; j <= side; ++j) {
            bool bright = false;
            switch (picture) {
              case 0: bright = ((i + j) & 1) != 0; break;   // checkerboard
              case 1: bright = j > side / 2; break;         // left and right halves
              case 2: bright = i > side / 2; break;         // upper and lower halves
              case 3: bright = (i > side / 2) != (j > side / 2); break;
              case 4: bright = (generator() & 1) != 0; break;
              case 5: bright = ((i / 2 + j / 3) & 1) != 0; break;
            }
            m.get()[i][j] = bright ? 255.0f : 0.0f;
          }
        const auto w = make_wavelet(type);
        twavelet_2d_array t(m.get(), w.get(), side, side);
        t.transform();
        const float max_abs = std::max(std::fabs(t.transform_max), std::fabs(t.transform_min));
        int top_plane;
        get_threshold(max_abs, top_plane);
        EXPECT_LE(top_plane, koz_max_top_plane_for(side));
      }
    }
  }
  EXPECT_EQ(koz_max_top_plane_for(8192), 20);
  EXPECT_EQ(koz_max_top_plane_for(16249), 20);  // not a power of two: refused before this matters
}
