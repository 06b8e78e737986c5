// Every BMP variant the reader takes, built byte by byte, read pixel by pixel
// against the same picture stored as a plain 8-bit BMP: header kinds, top-down
// rows, a gap before the pixels, RLE escapes, true colour and bit-field layouts.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bmp_test_bytes.h"
#include "image/bmp_gray_image.h"
#include "image/bmp_reader.h"
#include "image/timage.h"
#include "support/test_support.h"

namespace {

using tbytes = std::vector<std::uint8_t>;

// The picture: 5 x 3 (an odd width, so every row kind is padded), eight
// colours, row 0 at the top.
constexpr int kw = 5;
constexpr int kh = 3;
const int kindex[kh][kw] = {{1, 1, 1, 2, 3}, {0, 0, 4, 0, 0}, {5, 6, 7, 7, 7}};
const tbmp_colour kcolours[8] = {{0, 0, 0, 0},       {255, 255, 255, 0}, {0, 0, 255, 0},  {0, 255, 0, 0},
                                 {255, 0, 0, 0},     {66, 132, 198, 0},  {8, 16, 24, 0},  {250, 5, 128, 0}};

void put(tbytes& out, std::uint32_t v, int bytes) { put_le(out, v, bytes); }

// File header with `offset`, then an info header of `size` bytes whose
// fields past 40 (masks first) are `extra`.
tbytes headers(std::uint32_t size, std::int32_t width, std::int32_t height, unsigned bits,
               std::uint32_t compression, std::uint32_t image_size, std::uint32_t colours,
               std::uint32_t offset, const std::vector<std::uint32_t>& extra = {}) {
  tbytes out = {'B', 'M'};
  put(out, 0, 4);
  put(out, 0, 4);
  put(out, offset, 4);
  put(out, size, 4);
  if (size == 12) {
    put(out, static_cast<std::uint32_t>(width), 2);
    put(out, static_cast<std::uint32_t>(height), 2);
    put(out, 1, 2);
    put(out, bits, 2);
    return out;
  }
  put(out, static_cast<std::uint32_t>(width), 4);
  put(out, static_cast<std::uint32_t>(height), 4);
  put(out, 1, 2);
  put(out, bits, 2);
  put(out, compression, 4);
  put(out, image_size, 4);
  put(out, 2835, 4);
  put(out, 2835, 4);
  put(out, colours, 4);
  put(out, 0, 4);
  for (std::uint32_t word : extra) put(out, word, 4);
  out.resize(14 + size, 0);
  return out;
}

void table(tbytes& out, int entries, int entry_bytes) {
  for (int i = 0; i < entries; ++i) {
    const tbmp_colour c = i < 8 ? kcolours[i] : tbmp_colour{};
    out.insert(out.end(), {c.blue, c.green, c.red});
    if (entry_bytes == 4) out.push_back(0);
  }
}

// 8-bit rows, bottom-up unless `top_down`, padded to 4 bytes.
void rows8(tbytes& out, bool top_down) {
  for (int k = 0; k < kh; ++k) {
    const int r = top_down ? k : kh - 1 - k;
    for (int c = 0; c < kw; ++c) out.push_back(static_cast<std::uint8_t>(kindex[r][c]));
    out.insert(out.end(), 3, 0);
  }
}

tbytes plain8() {
  tbytes out = headers(40, kw, kh, 8, 0, 0, 8, 0);
  table(out, 8, 4);
  rows8(out, false);
  return out;
}

// A true-colour pixel packed by `pack` into `bytes` bytes, rows padded.
template <typename tpack>
void true_colour_rows(tbytes& out, int bytes, tpack pack) {
  for (int r = kh - 1; r >= 0; --r) {
    std::size_t row = 0;
    for (int c = 0; c < kw; ++c, row += bytes) put(out, pack(kcolours[kindex[r][c]]), bytes);
    for (; row % 4 != 0; ++row) out.push_back(0);
  }
}

std::uint32_t quantise(std::uint8_t v, int bits) {
  const std::uint32_t top = (1u << bits) - 1;
  return (v * top + 127) / 255;
}

// What a channel of `bits` bits reads back as: the nearest of 0, 255/top, ...
std::uint8_t expand(std::uint8_t v, int bits) {
  const std::uint32_t top = (1u << bits) - 1;
  return static_cast<std::uint8_t>((quantise(v, bits) * 255 + top / 2) / top);
}

struct tvariant {
  const char* what;
  tbytes bytes;
  int channel_bits[3];  // red, green, blue: the picture's colours as such channels read back
};

tbytes rle8() {
  // Bottom row first: absolute 5 6 7 (padded), a run of two 7s, end of line;
  // a delta two to the right, one 4, end of line; runs, end of bitmap.
  const tbytes stream = {0, 3, 5, 6, 7, 0, 2, 7, 0, 0,
                         0, 2, 2, 0, 1, 4, 0, 0,
                         3, 1, 1, 2, 1, 3, 0, 1};
  tbytes out = headers(40, kw, kh, 8, 1, static_cast<std::uint32_t>(stream.size()), 8, 0);
  table(out, 8, 4);
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

tbytes rle4() {
  // The same moves with nibbles; the absolute run of five nibbles pads its
  // three bytes to four.
  const tbytes stream = {0, 5, 0x56, 0x77, 0x70, 0, 0, 0,
                         0, 2, 2, 0, 1, 0x40, 0, 0,
                         3, 0x11, 2, 0x23, 0, 1};
  tbytes out = headers(40, kw, kh, 4, 2, static_cast<std::uint32_t>(stream.size()), 8, 0);
  table(out, 8, 4);
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

std::vector<tvariant> variants() {
  std::vector<tvariant> v;
  const auto palette8 = [](std::uint32_t size, int entries, int entry_bytes, std::uint32_t colours) {
    tbytes out = headers(size, kw, kh, 8, 0, 0, colours, 0);
    table(out, entries, entry_bytes);
    rows8(out, false);
    return out;
  };
  v.push_back({"40-byte header", plain8(), {8, 8, 8}});
  v.push_back({"12-byte OS/2 header", palette8(12, 256, 3, 0), {8, 8, 8}});
  v.push_back({"52-byte header", palette8(52, 8, 4, 8), {8, 8, 8}});
  v.push_back({"56-byte header", palette8(56, 8, 4, 8), {8, 8, 8}});
  v.push_back({"108-byte header", palette8(108, 8, 4, 8), {8, 8, 8}});
  v.push_back({"124-byte header", palette8(124, 8, 4, 8), {8, 8, 8}});
  {
    tbytes out = headers(40, kw, -kh, 8, 0, 0, 8, 0);
    table(out, 8, 4);
    rows8(out, true);
    v.push_back({"top-down rows", out, {8, 8, 8}});
  }
  {
    // Seven bytes between the table and the pixels, named by the offset.
    tbytes out = headers(40, kw, kh, 8, 0, 0, 8, 54 + 32 + 7);
    table(out, 8, 4);
    out.insert(out.end(), {9, 9, 9, 9, 9, 9, 9});
    rows8(out, false);
    v.push_back({"gap before the pixels", out, {8, 8, 8}});
  }
  {
    tbytes out = headers(40, kw, kh, 8, 0, 0, 8, 54 + 32);
    table(out, 8, 4);
    rows8(out, false);
    v.push_back({"offset at the end of the table", out, {8, 8, 8}});
  }
  v.push_back({"RLE8", rle8(), {8, 8, 8}});
  v.push_back({"RLE4", rle4(), {8, 8, 8}});
  const auto bgr = [](const tbmp_colour& c) { return c.blue | (c.green << 8) | (std::uint32_t{c.red} << 16); };
  {
    tbytes out = headers(40, kw, kh, 24, 0, 0, 0, 0);
    true_colour_rows(out, 3, bgr);
    v.push_back({"24 bits", out, {8, 8, 8}});
  }
  {
    tbytes out = headers(12, kw, kh, 24, 0, 0, 0, 0);
    true_colour_rows(out, 3, bgr);
    v.push_back({"24 bits, OS/2 header", out, {8, 8, 8}});
  }
  {
    tbytes out = headers(40, kw, -kh, 24, 0, 0, 0, 0);
    // Top-down: the rows in picture order.
    for (int r = 0; r < kh; ++r) {
      for (int c = 0; c < kw; ++c) put(out, bgr(kcolours[kindex[r][c]]), 3);
      out.insert(out.end(), 1, 0);
    }
    v.push_back({"24 bits top-down", out, {8, 8, 8}});
  }
  {
    // A colour table on a true-colour picture is skipped.
    tbytes out = headers(40, kw, kh, 24, 0, 0, 2, 0);
    table(out, 2, 4);
    true_colour_rows(out, 3, bgr);
    v.push_back({"24 bits with a table", out, {8, 8, 8}});
  }
  {
    tbytes out = headers(40, kw, kh, 32, 0, 0, 0, 0);
    true_colour_rows(out, 4, [&](const tbmp_colour& c) { return bgr(c) | 0xAB000000u; });
    v.push_back({"32 bits", out, {8, 8, 8}});
  }
  const auto pack = [](const tbmp_colour& c, int rs, int rb, int gs, int gb, int bs, int bb) {
    return (quantise(c.red, rb) << rs) | (quantise(c.green, gb) << gs) | (quantise(c.blue, bb) << bs);
  };
  {
    tbytes out = headers(40, kw, kh, 16, 0, 0, 0, 0);
    true_colour_rows(out, 2, [&](const tbmp_colour& c) { return pack(c, 10, 5, 5, 5, 0, 5); });
    v.push_back({"16 bits 5-5-5", out, {5, 5, 5}});
  }
  {
    tbytes out = headers(40, kw, kh, 16, 3, 0, 0, 0);
    put(out, 0xF800, 4), put(out, 0x07E0, 4), put(out, 0x001F, 4);
    true_colour_rows(out, 2, [&](const tbmp_colour& c) { return pack(c, 11, 5, 5, 6, 0, 5); });
    v.push_back({"16 bits 5-6-5, masks after a 40-byte header", out, {5, 6, 5}});
  }
  {
    tbytes out = headers(56, kw, kh, 16, 3, 0, 0, 0, {0x0F00, 0x00F0, 0x000F, 0xF000});
    true_colour_rows(out, 2, [&](const tbmp_colour& c) { return pack(c, 8, 4, 4, 4, 0, 4) | 0xF000; });
    v.push_back({"16 bits 4-4-4 with alpha, 56-byte header", out, {4, 4, 4}});
  }
  {
    tbytes out = headers(108, kw, kh, 16, 3, 0, 0, 0, {0x001F, 0x03E0, 0x7C00, 0});
    true_colour_rows(out, 2, [&](const tbmp_colour& c) { return pack(c, 0, 5, 5, 5, 10, 5); });
    v.push_back({"16 bits, red in the low bits, 108-byte header", out, {5, 5, 5}});
  }
  {
    tbytes out = headers(124, kw, kh, 32, 3, 0, 0, 0, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000});
    true_colour_rows(out, 4, [&](const tbmp_colour& c) { return pack(c, 0, 8, 8, 8, 16, 8); });
    v.push_back({"32 bits R-G-B-A, 124-byte header", out, {8, 8, 8}});
  }
  {
    tbytes out = headers(52, kw, kh, 32, 3, 0, 0, 0, {0x3FF00000, 0x000FFC00, 0x000003FF});
    true_colour_rows(out, 4, [&](const tbmp_colour& c) { return pack(c, 20, 10, 10, 10, 0, 10); });
    v.push_back({"32 bits 10-10-10, 52-byte header", out, {8, 8, 8}});
  }
  return v;
}

}  // namespace

TEST(bmp_variants, each_reads_as_the_plain_8_bit_picture) {
  tscripted_messages user;
  const tbytes reference_bytes = plain8();
  tbmp_file reference;
  ASSERT_EQ(parse_bmp(reference_bytes.data(), reference_bytes.size(), reference), 1);
  timage reference_gray;
  ASSERT_EQ(bmp_to_gray_image(reference, reference_gray), 1);
  for (const tvariant& variant : variants()) {
    SCOPED_TRACE(variant.what);
    tbmp_file bmp;
    ASSERT_EQ(parse_bmp(variant.bytes.data(), variant.bytes.size(), bmp), 1);
    EXPECT_EQ(bmp.header.width, kw);
    EXPECT_EQ(bmp.header.height, kh);
    EXPECT_EQ(bmp.header.compression, 0u);
    EXPECT_EQ(bmp.pixel_data.size(), bmp.header.image_size);
    const bool exact = variant.channel_bits[0] == 8 && variant.channel_bits[1] == 8 &&
                       variant.channel_bits[2] == 8;
    for (int r = 0; r < kh; ++r)
      for (int c = 0; c < kw; ++c) {
        SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
        const tbmp_colour want = bmp_colour_at(reference, r, c);
        const tbmp_colour got = bmp_colour_at(bmp, r, c);
        EXPECT_EQ(got.red, expand(want.red, variant.channel_bits[0]));
        EXPECT_EQ(got.green, expand(want.green, variant.channel_bits[1]));
        EXPECT_EQ(got.blue, expand(want.blue, variant.channel_bits[2]));
      }
    // Where the colours are exact, the gray image is the same level for level.
    if (exact) {
      timage gray;
      ASSERT_EQ(bmp_to_gray_image(bmp, gray), 1);
      for (int i = 1; i <= kh; ++i)
        for (int j = 1; j <= kw; ++j) EXPECT_EQ(gray.pixels[i][j], reference_gray.pixels[i][j]);
    }
  }
  EXPECT_TRUE(user->shown().empty());
}

TEST(bmp_variants, file_road_reads_each_like_memory) {
  tscripted_messages user;
  for (const tvariant& variant : variants()) {
    SCOPED_TRACE(variant.what);
    const std::string path = temp_dir() + "/variant.bmp";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(variant.bytes.data(), 1, variant.bytes.size(), file);
    std::fclose(file);
    tbmp_file from_file;
    tbmp_file from_memory;
    ASSERT_EQ(read_bmp_file(path.c_str(), from_file), 1);
    ASSERT_EQ(parse_bmp(variant.bytes.data(), variant.bytes.size(), from_memory), 1);
    EXPECT_EQ(from_file.pixel_data, from_memory.pixel_data);
  }
}

TEST(bmp_variants, rle_run_past_the_right_edge_is_clipped) {
  tscripted_messages user;
  // One row of 3: a run of 5 twos is cut at the edge, the next row gets the
  // absolute run, the run after end of bitmap is never read.
  const tbytes stream = {5, 2, 0, 0, 0, 4, 1, 3, 1, 3, 0, 1, 9, 9};
  tbytes out = headers(40, 3, 2, 8, 1, static_cast<std::uint32_t>(stream.size()), 8, 0);
  table(out, 8, 4);
  out.insert(out.end(), stream.begin(), stream.end());
  tbmp_file bmp;
  ASSERT_EQ(parse_bmp(out.data(), out.size(), bmp), 1);
  const tbytes want = {2, 2, 2, 0,   // bottom row
                       1, 3, 1, 0};  // top row: the absolute run clipped after three
  EXPECT_EQ(bmp.pixel_data, want);
}

TEST(bmp_variants, rle_refusals_name_what_is_wrong) {
  const struct {
    const char* what;
    unsigned bits;
    tbytes stream;
    const char* message;
  } cases[] = {
      {"no end of bitmap", 8, {2, 1}, "RLE8 data cut short: it ends before its end-of-bitmap mark"},
      {"escape cut short", 8, {2, 1, 0}, "RLE8 data cut short: it ends before its end-of-bitmap mark"},
      {"delta cut short", 8, {0, 2, 1}, "RLE8 data cut short: it ends before its end-of-bitmap mark"},
      {"absolute cut short", 8, {0, 4, 1, 2, 3}, "RLE8 data cut short: it ends before its end-of-bitmap mark"},
      {"absolute padding missing", 4, {0, 3, 0x12, 0x30}, "RLE4 data cut short: it ends before its end-of-bitmap mark"},
      {"delta past the right edge", 8, {0, 2, 6, 0, 0, 1}, "RLE8 delta leaves the bitmap (to column 6, row 0 of 5 x 3)"},
      {"delta past the top", 4, {0, 2, 0, 3, 0, 1}, "RLE4 delta leaves the bitmap (to column 0, row 3 of 5 x 3)"},
      {"run after the last row", 8, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1},
       "RLE8 data runs past the top row of the bitmap"},
      {"absolute after the last row", 8, {0, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1},
       "RLE8 data runs past the top row of the bitmap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tbytes out = headers(40, kw, kh, c.bits, c.bits == 8 ? 1 : 2, static_cast<std::uint32_t>(c.stream.size()), 8, 0);
    table(out, 8, 4);
    out.insert(out.end(), c.stream.begin(), c.stream.end());
    tscripted_messages user;
    user->expect("Read BMP", c.message);
    tbmp_file bmp;
    EXPECT_EQ(parse_bmp(out.data(), out.size(), bmp), 0);
    EXPECT_TRUE(bmp.pixel_data.empty());
  }
}

TEST(bmp_variants, rle_pixels_the_stream_skips_are_index_0_and_a_finished_picture_needs_no_end_mark) {
  tscripted_messages user;
  // An end of line closes every row, the last one included; no end of bitmap.
  const tbytes stream = {1, 5, 0, 0, 0, 0, 2, 7, 0, 0};
  tbytes out = headers(40, 3, 3, 8, 1, static_cast<std::uint32_t>(stream.size()), 8, 0);
  table(out, 8, 4);
  out.insert(out.end(), stream.begin(), stream.end());
  tbmp_file bmp;
  ASSERT_EQ(parse_bmp(out.data(), out.size(), bmp), 1);
  const tbytes want = {5, 0, 0, 0, 0, 0, 0, 0, 7, 7, 0, 0};
  EXPECT_EQ(bmp.pixel_data, want);
}

TEST(bmp_variants, a_tiny_rle_stream_cannot_claim_a_huge_picture) {
  tscripted_messages user;
  // 20000 x 20000 from an end-of-bitmap mark: 400 MB from 2 bytes.
  const tbytes stream = {0, 1};
  tbytes out = headers(40, 20000, 20000, 8, 1, 2, 2, 0);
  table(out, 2, 4);
  out.insert(out.end(), stream.begin(), stream.end());
  user->expect("Read BMP", "RLE8 data of 2 bytes cannot describe 20000 x 20000 pixels: not accepted");
  tbmp_file bmp;
  EXPECT_EQ(parse_bmp(out.data(), out.size(), bmp), 0);
  // A small picture may be all skipped.
  tbytes small = headers(40, 300, 300, 8, 1, 2, 2, 0);
  table(small, 2, 4);
  small.insert(small.end(), stream.begin(), stream.end());
  ASSERT_EQ(parse_bmp(small.data(), small.size(), bmp), 1);
  EXPECT_EQ(bmp.pixel_data, tbytes(300 * 300, 0));
}

TEST(bmp_variants, rle_without_a_size_runs_to_the_end_of_the_file) {
  tscripted_messages user;
  tbytes bytes = rle8();
  bytes[34] = bytes[35] = bytes[36] = bytes[37] = 0;  // image size 0
  tbmp_file with_size;
  tbmp_file without;
  const tbytes sized = rle8();
  ASSERT_EQ(parse_bmp(sized.data(), sized.size(), with_size), 1);
  ASSERT_EQ(parse_bmp(bytes.data(), bytes.size(), without), 1);
  EXPECT_EQ(without.pixel_data, with_size.pixel_data);
}

// The RLE8 stream decoded one pixel at a time, as the format reads: runs and
// absolute runs clipped at the right edge, skipped pixels index 0.
tbytes literal_rle8(const tbytes& stream, int width, int height) {
  const std::size_t row_bytes = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  tbytes out(row_bytes * static_cast<std::size_t>(height), 0);
  std::size_t at = 0;
  int x = 0;
  int y = 0;
  while (at + 2 <= stream.size()) {
    const int count = stream[at];
    const int value = stream[at + 1];
    at += 2;
    if (count > 0) {
      for (int k = 0; k < count; ++k, ++x)
        if (x < width) out[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(value);
      if (x > width) x = width;
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      x += stream[at];
      y += stream[at + 1];
      at += 2;
    } else {
      for (int k = 0; k < value; ++k, ++x)
        if (x < width) out[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x)] = stream[at + static_cast<std::size_t>(k)];
      if (x > width) x = width;
      at += static_cast<std::size_t>(value + (value & 1));
    }
  }
  return out;
}

TEST(bmp_variants, rle8_streams_of_every_kind_read_as_the_literal_decoding) {
  // Widths around the eight-byte stores of the runs; streams of short and
  // long runs, absolute runs, clipped runs, rows ended early, deltas and an
  // end of bitmap anywhere, so that skipped pixels follow every kind of run,
  // at the end of the pixel data too.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int round = 0; round < 400; ++round) {
    const int width = 1 + static_cast<int>(next(40));
    const int height = 1 + static_cast<int>(next(6));
    tbytes stream;
    int x = 0;
    int y = 0;
    while (y < height) {
      const std::uint32_t kind = next(20);
      if (kind < 10) {  // a run, often a short one, now and then past the edge
        const int count = 1 + static_cast<int>(kind < 7 ? next(3) : next(width + 12));
        stream.insert(stream.end(), {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(1 + next(250))});
        x = std::min(width, x + count);
      } else if (kind < 13 && width - x >= 3) {  // an absolute run
        const int count = 3 + static_cast<int>(next(static_cast<std::uint32_t>(width - x - 2)));
        stream.insert(stream.end(), {0, static_cast<std::uint8_t>(count)});
        for (int k = 0; k < count + (count & 1); ++k) stream.push_back(static_cast<std::uint8_t>(1 + next(250)));
        x += count;
      } else if (kind < 15 && y + 1 < height) {  // a delta, within the picture
        const int dx = static_cast<int>(next(static_cast<std::uint32_t>(width - x + 1)));
        const int dy = static_cast<int>(next(2));
        stream.insert(stream.end(), {0, 2, static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy)});
        x += dx;
        y += dy;
      } else if (kind == 15) {
        stream.insert(stream.end(), {0, 1});  // end of bitmap, maybe early
        break;
      } else {
        stream.insert(stream.end(), {0, 0});  // end of line
        x = 0;
        ++y;
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    tbytes out = headers(40, width, height, 8, 1, static_cast<std::uint32_t>(stream.size()), 256, 0);
    table(out, 256, 4);
    out.insert(out.end(), stream.begin(), stream.end());
    tscripted_messages user;
    tbmp_file bmp;
    ASSERT_EQ(parse_bmp(out.data(), out.size(), bmp), 1);
    EXPECT_EQ(bmp.pixel_data, literal_rle8(stream, width, height));
  }
}
