/*
 * Checks how DIB data becomes bitmaps and how blocks of pixels are copied between device contexts.
 * The DIB tests build a header, colour table and rows in memory or read small BMP files, call
 * CreateDIBitmap or LoadBitmap, and read the result back with pixels_of, top row first. The blit
 * tests fill canvases so that a pixel's colour tells its coordinates, which makes any misplaced
 * pixel visible. For clipped and stretched copies a plain pixel loop computes the expected
 * picture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gdi_test_canvas.h"
#include "platform/gdi_guard.h"
#include "platform/gdi_snapshot.h"
#include "platform/win_gdi.h"
#include "platform/win_resources.h"
#include "support/test_support.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);

// Header and colour table in one block, as a BMP reader hands them over.
struct tdib {
  // The 40-byte header with the colour table directly behind it. The header is edited in place
  // through header(), so a test can change one field and call create() again.
  std::vector<unsigned char> info;
  // The stored rows, filled in by each test, which also has to pad them to 4 bytes.
  std::vector<unsigned char> bits;

  // Only the fields a plain DIB needs are set. resize() zeroes the rest, so the compression is 0
  // (none) and the image size 0 (not given).
  tdib(LONG width, LONG height, WORD bit_count, const std::vector<RGBQUAD>& table) {
    info.resize(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * table.size());
    BITMAPINFOHEADER& h = header();
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bit_count;
    h.biClrUsed = static_cast<DWORD>(table.size());
    // Skipped for an empty table, whose data() may be null: memcpy must not be given a null
    // pointer even for 0 bytes.
    if (!table.empty()) std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), table.data(), sizeof(RGBQUAD) * table.size());
  }
  BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
  HBITMAP create(DWORD init = CBM_INIT, UINT usage = DIB_RGB_COLORS) {
    return CreateDIBitmap(nullptr, &header(), init, bits.data(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                          usage);
  }
};

// RGBQUAD stores blue first, so the arguments are turned round here and the tests can write red,
// green, blue.
RGBQUAD quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }
const std::vector<RGBQUAD> four_colours = {quad(255, 0, 0), quad(0, 255, 0), quad(0, 0, 255), quad(10, 20, 30)};

// The colours of a bitmap, read back through a memory context, top row first.
std::vector<std::vector<COLORREF>> pixels_of(HBITMAP bitmap) {
  BITMAP size{};
  GetObject(bitmap, sizeof size, &size);
  HDC dc = CreateCompatibleDC(nullptr);
  tselect_guard select(dc, bitmap);
  // The size comes from the bitmap itself, so a wrong width or height also shows up when the rows
  // are compared.
  std::vector<std::vector<COLORREF>> rows(size.bmHeight, std::vector<COLORREF>(size.bmWidth));
  for (int y = 0; y < size.bmHeight; ++y) {
    for (int x = 0; x < size.bmWidth; ++x) rows[y][x] = GetPixel(dc, x, y);
  }
  DeleteDC(dc);
  return rows;
}

COLORREF colour(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A BMP file's bitmap, made the way the image window makes it: header and
// colour table copied into a block of their own, the pixel rows into another.
struct tbmp_file {
  std::vector<unsigned char> info;
  std::vector<unsigned char> pixels;
  // Stays null when the file is missing, shorter than its headers or ends inside the colour table.
  // Tests check it before calling create() or table(). It points into info, so a copied object
  // would still point into the original's block.
  const BITMAPINFOHEADER* header = nullptr;
  explicit tbmp_file(const std::string& name) {
    std::vector<unsigned char> bytes = read_file(testdata_path(name));
    if (bytes.size() < 54) return;
    BITMAPINFOHEADER h{};
    std::memcpy(&h, bytes.data() + 14, sizeof h);
    // 54 bytes of headers and 4 for each colour: with 16 colours the pixels start at 118. The
    // pixel offset stored in the file is not read, so the rows have to follow the table directly,
    // and a colour count of 0 means no table here.
    const std::size_t table_end = 54 + 4 * std::size_t{h.biClrUsed};
    if (bytes.size() < table_end) return;
    info.assign(bytes.begin() + 14, bytes.begin() + static_cast<std::ptrdiff_t>(table_end));
    pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(table_end), bytes.end());
    header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  }
  const RGBQUAD* table() const { return reinterpret_cast<const RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER)); }
  HBITMAP create() const {
    return CreateDIBitmap(nullptr, header, CBM_INIT, pixels.data(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                          DIB_RGB_COLORS);
  }
};

}  // namespace

TEST(gdi_dib, eight_bit_rows_are_bottom_up_and_padded) {
  // Three 8-bit pixels take 3 bytes, and one byte of padding completes the row. The 0xEE bytes
  // would come out as a wrong colour if padding were read as pixels.
  tdib dib(3, 2, 8, four_colours);
  // Stored bottom row first, each row padded to 4 bytes.
  dib.bits = {0, 1, 2, 0xEE, /* top: */ 3, 0, 1, 0xEE};
  tgdi_object bitmap(dib.create());
  ASSERT_TRUE(bitmap);
  auto rows = pixels_of(bitmap.get());
  const COLORREF r = RGB(255, 0, 0), g = RGB(0, 255, 0), b = RGB(0, 0, 255), d = RGB(10, 20, 30);
  // The top row comes from the second stored row: 3, 0, 1 gives d, r, g.
  EXPECT_EQ(rows, (std::vector<std::vector<COLORREF>>{{d, r, g}, {r, g, b}}));

  // A negative height stores the top row first.
  dib.header().biHeight = -2;
  tgdi_object top_down(dib.create());
  EXPECT_EQ(pixels_of(top_down.get()), (std::vector<std::vector<COLORREF>>{{r, g, b}, {d, r, g}}));
}

TEST(gdi_dib, four_and_one_bit_rows_take_the_high_bits_first) {
  // Five pixels of 4 bits need 20 bits, so 3 bytes are touched and the row is padded to 4.
  tdib four(5, 1, 4, four_colours);
  four.bits = {0x01, 0x23, 0x10, 0xFF};  // indices 0 1 2 3 1, last nibble and padding unused
  tgdi_object bitmap4(four.create());
  const COLORREF r = RGB(255, 0, 0), g = RGB(0, 255, 0), b = RGB(0, 0, 255), d = RGB(10, 20, 30);
  EXPECT_EQ(pixels_of(bitmap4.get()), (std::vector<std::vector<COLORREF>>{{r, g, b, d, g}}));

  // Ten pixels of one bit span two bytes. The bottom row 10110000 01 reads white, black, white,
  // white, four blacks, then black and white from the top two bits of the second byte.
  tdib one(10, 2, 1, {quad(0, 0, 0), quad(255, 255, 255)});
  one.bits = {0b10110000, 0b01000000, 0, 0, /* top: */ 0b00000001, 0b11000000, 0, 0};
  tgdi_object bitmap1(one.create());
  const COLORREF k = RGB(0, 0, 0), w = white;
  EXPECT_EQ(pixels_of(bitmap1.get()), (std::vector<std::vector<COLORREF>>{{k, k, k, k, k, k, k, w, w, w},
                                                                          {w, k, w, w, k, k, k, k, k, w}}));
}

// True-colour rows: blue, green, red per pixel (and an unused fourth byte at
// 32 bits), padded to whole words, no colour table read.
TEST(gdi_dib, true_colour_rows_hold_blue_green_red_and_need_no_table) {
  const COLORREF r = RGB(255, 0, 0), g = RGB(0, 255, 0), b = RGB(0, 0, 255), d = RGB(10, 20, 30),
                 e = RGB(200, 100, 1);
  tdib dib24(3, 2, 24, {});
  // 9 bytes of pixels and 3 of padding a row, the bottom row first.
  dib24.bits = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0xEE, 0xEE, 0xEE,
                /* top: */ 30, 20, 10, 1, 100, 200, 0, 0, 255, 0xEE, 0xEE, 0xEE};
  tgdi_object bitmap24(dib24.create());
  ASSERT_TRUE(bitmap24);
  EXPECT_EQ(pixels_of(bitmap24.get()), (std::vector<std::vector<COLORREF>>{{d, e, r}, {r, g, b}}));

  tdib dib32(2, 2, 32, {});
  // The fourth byte is no colour, whatever it holds.
  dib32.bits = {0, 0, 255, 0x7F, 30, 20, 10, 0xFF, /* top: */ 1, 100, 200, 0, 255, 0, 0, 0};
  tgdi_object bitmap32(dib32.create());
  ASSERT_TRUE(bitmap32);
  EXPECT_EQ(pixels_of(bitmap32.get()), (std::vector<std::vector<COLORREF>>{{e, b}, {r, d}}));
  dib32.header().biHeight = -2;
  // The exact size, 2 rows of 2 pixels at 4 bytes each, has to be accepted for a top-down image as
  // well, where the height is negative.
  dib32.header().biSizeImage = 16;
  tgdi_object top_down(dib32.create());
  EXPECT_EQ(pixels_of(top_down.get()), (std::vector<std::vector<COLORREF>>{{r, d}, {e, b}}));
}

TEST(gdi_dib, short_colour_tables_and_stray_indices) {
  // 20 colours on an 8-bit image: indices past the table come out black, and
  // nothing past the 20 entries is read.
  std::vector<RGBQUAD> table(20, quad(50, 60, 70));
  tdib dib(4, 1, 8, table);
  // The indices sit on both sides of the limit: 0 and 19 are the first and last entries of the
  // table, 20 is the first past it and 255 the highest a byte can hold.
  dib.bits = {0, 19, 20, 255};
  tgdi_object bitmap(dib.create());
  EXPECT_EQ(pixels_of(bitmap.get()),
            (std::vector<std::vector<COLORREF>>{{RGB(50, 60, 70), RGB(50, 60, 70), RGB(0, 0, 0), RGB(0, 0, 0)}}));
}

TEST(gdi_dib, the_colour_table_follows_forty_bytes_whatever_the_header_says) {
  tdib dib(2, 1, 8, four_colours);
  // The block is only 40 + 16 = 56 bytes long. Code that looked for the table at the claimed size
  // would read at 108, past its end.
  dib.header().biSize = 108;
  dib.bits = {2, 3, 0, 0};
  tgdi_object bitmap(dib.create());
  EXPECT_EQ(pixels_of(bitmap.get()), (std::vector<std::vector<COLORREF>>{{RGB(0, 0, 255), RGB(10, 20, 30)}}));
}

TEST(gdi_dib, refuses_what_it_cannot_read_safely) {
  struct tcase {
    const char* name;
    // Spoils a valid 4 x 4 image of 8 bits. The lambdas capture nothing, so they convert to this
    // plain function pointer.
    void (*change)(tdib&);
    UINT usage;
  };
  // The valid image needs 4 rows of 4 bytes, 16 in all. The short sizes are each one byte under
  // what the rows need: 63 of 64 at 32 bits, 47 of 48 at 24 bits and 15 of 16 at 8 bits. The image
  // of 1 << 20 by 1 has about a million pixels, far fewer than the huge one, so it tests the limit
  // on a side by itself.
  const tcase cases[] = {
      {"compressed", [](tdib& d) { d.header().biCompression = 1; }, DIB_RGB_COLORS},
      {"bit fields", [](tdib& d) { d.header().biBitCount = 32; d.header().biCompression = 3; }, DIB_RGB_COLORS},
      {"32 bits, image size short of the rows", [](tdib& d) { d.header().biBitCount = 32; d.header().biSizeImage = 63; }, DIB_RGB_COLORS},
      {"24 bits, image size short of the rows", [](tdib& d) { d.header().biBitCount = 24; d.header().biSizeImage = 47; }, DIB_RGB_COLORS},
      {"16 bits", [](tdib& d) { d.header().biBitCount = 16; }, DIB_RGB_COLORS},
      {"zero width", [](tdib& d) { d.header().biWidth = 0; }, DIB_RGB_COLORS},
      {"negative width", [](tdib& d) { d.header().biWidth = -4; }, DIB_RGB_COLORS},
      {"zero height", [](tdib& d) { d.header().biHeight = 0; }, DIB_RGB_COLORS},
      {"huge", [](tdib& d) { d.header().biWidth = d.header().biHeight = 30000; }, DIB_RGB_COLORS},
      {"wider than a side may be", [](tdib& d) { d.header().biWidth = 1 << 20; d.header().biHeight = 1; }, DIB_RGB_COLORS},
      {"image size short of the rows", [](tdib& d) { d.header().biSizeImage = 15; }, DIB_RGB_COLORS},
      {"palette colours", [](tdib&) {}, DIB_PAL_COLORS},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.name);
    tdib dib(4, 4, 8, four_colours);
    // Only the 16 bytes of the valid image exist, so a case that claims more has to be refused
    // before its pixels are read.
    dib.bits.assign(16, 1);
    c.change(dib);
    EXPECT_EQ(dib.create(CBM_INIT, c.usage), nullptr);
  }
  // An otherwise valid header with no pixels although CBM_INIT promises them, and after it a call
  // with no header at all.
  tdib dib(4, 4, 8, four_colours);
  EXPECT_EQ(CreateDIBitmap(nullptr, &dib.header(), CBM_INIT, nullptr,
                           reinterpret_cast<const BITMAPINFO*>(dib.info.data()), DIB_RGB_COLORS),
            nullptr);
  EXPECT_EQ(CreateDIBitmap(nullptr, nullptr, CBM_INIT, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
}

TEST(gdi_dib, image_size_zero_or_exact_is_accepted_and_no_init_gives_a_blank_bitmap) {
  // 0 means that the size is not given, 16 is exact and 400 is more than the rows need. The buffer
  // below holds 400 bytes, so even the largest claim is true.
  for (DWORD size : {0u, 16u, 400u}) {
    SCOPED_TRACE(size);
    tdib dib(4, 4, 8, four_colours);
    dib.bits.assign(400, 1);
    dib.header().biSizeImage = size;
    tgdi_object bitmap(dib.create());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(pixels_of(bitmap.get())[3][3], RGB(0, 255, 0));
  }
  tdib blank(6, 5, 8, four_colours);
  // Without CBM_INIT no pixels are handed over, and bits is indeed empty. Only the size is
  // checked, as the contents are not defined.
  tgdi_object bitmap(blank.create(0));
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  GetObject(bitmap.get(), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 5);
}

TEST(gdi_dib, hand_made_files_decode_pixel_by_pixel) {
  {
    tbmp_file file("odd_13x7_gray8.bmp");
    ASSERT_NE(file.header, nullptr);
    tgdi_object bitmap(file.create());
    auto rows = pixels_of(bitmap.get());
    ASSERT_EQ(rows.size(), 7u);
    for (int r = 0; r < 7; ++r) {
      // The file's pixel in row r and column c has index 16 * r + c, at most 16 * 6 + 12 = 108.
      // Every pixel has its own table entry, so a shifted row or column is found.
      for (int c = 0; c < 13; ++c) EXPECT_EQ(rows[r][c], colour(file.table()[16 * r + c])) << r << ", " << c;
    }
  }
  {
    tbmp_file file("odd_13x7_color4.bmp");
    ASSERT_NE(file.header, nullptr);
    tgdi_object bitmap(file.create());
    auto rows = pixels_of(bitmap.get());
    ASSERT_EQ(rows.size(), 7u);
    for (int r = 0; r < 7; ++r) {
      // The index repeats along diagonals and wraps at 16 entries: row 6, column 12 gives 18 % 16
      // = 2.
      for (int c = 0; c < 13; ++c) EXPECT_EQ(rows[r][c], colour(file.table()[(r + c) % 16])) << r << ", " << c;
    }
  }
  {
    tbmp_file file("odd_13x7_bw1.bmp");
    ASSERT_NE(file.header, nullptr);
    tgdi_object bitmap(file.create());
    auto rows = pixels_of(bitmap.get());
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0][0], RGB(0, 0, 0));
    for (int r = 0; r < 7; ++r) {
      // A checkerboard: with 13 pixels a row, an error in the bit order or the padding would break
      // it.
      for (int c = 0; c < 13; ++c) EXPECT_EQ(rows[r][c], (r + c) % 2 ? white : RGB(0, 0, 0)) << r << ", " << c;
    }
  }
  tbmp_file logo("logo_256_color4.bmp");
  ASSERT_NE(logo.header, nullptr);
  tgdi_object bitmap(logo.create());
  ASSERT_TRUE(bitmap);
  std::string path = picture_path("gdi_logo_color4.png");
  // The logo has no expected pixels here; the test asks only that it decodes and can be saved as a
  // picture to look at.
  EXPECT_TRUE(save_bitmap_png(bitmap.get(), path.c_str()));
}

// The headers may be handed over where they sit in the file read into memory,
// at offset 14 (not 4-aligned): the layer copies them out instead of reading
// them in place, and the bitmap is the one the copied headers give.
TEST(gdi_dib, headers_inside_a_file_buffer_at_any_alignment) {
  for (const char* name : {"odd_13x7_gray8.bmp", "odd_13x7_color4.bmp", "odd_13x7_bw1.bmp"}) {
    SCOPED_TRACE(name);
    tbmp_file copied(name);
    ASSERT_NE(copied.header, nullptr);
    tgdi_object expected(copied.create());
    const std::vector<unsigned char> bytes = read_file(testdata_path(name));
    // Four shifts put the header at 14, 15, 16 and 17 bytes from the start of the buffer, so every
    // remainder modulo 4 occurs.
    for (std::size_t shift : {0, 1, 2, 3}) {
      std::vector<unsigned char> buffer(shift, 0);
      buffer.insert(buffer.end(), bytes.begin(), bytes.end());
      const unsigned char* info = buffer.data() + shift + 14;
      // copied.info holds exactly the header and the table, so its size is also the distance from
      // the header to the pixel rows.
      const unsigned char* bits = info + copied.info.size();
      tgdi_object in_place(CreateDIBitmap(nullptr, reinterpret_cast<const BITMAPINFOHEADER*>(info), CBM_INIT, bits,
                                          reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS));
      ASSERT_TRUE(in_place) << shift;
      EXPECT_EQ(pixels_of(in_place.get()), pixels_of(expected.get())) << shift;
    }
  }
}

// The About box loads its picture by name from the program's resources.
TEST(gdi_dib, load_bitmap_reads_a_bitmap_resource_as_its_file_would_decode) {
  const std::vector<unsigned char> bytes = read_file(testdata_path("odd_13x7_color4.bmp"));
  ASSERT_FALSE(bytes.empty());
  register_bitmap("TEST_LOADED_BMP", bytes);
  tgdi_object loaded(LoadBitmap(GetModuleHandle(nullptr), "TEST_LOADED_BMP"));
  ASSERT_TRUE(loaded);
  BITMAP size{};
  // GetObject returns the number of bytes it filled in, so a full BITMAP is the sign of success.
  ASSERT_EQ(GetObject(loaded.get(), sizeof size, &size), static_cast<int>(sizeof size));
  EXPECT_EQ(size.bmWidth, 13);
  EXPECT_EQ(size.bmHeight, 7);
  tbmp_file file("odd_13x7_color4.bmp");
  ASSERT_NE(file.header, nullptr);
  tgdi_object decoded(file.create());
  EXPECT_EQ(pixels_of(loaded.get()), pixels_of(decoded.get()));

  // What cannot be found or read gives null, and the About box then draws nothing.
  register_bitmap("TEST_BROKEN_BMP", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 40));
  register_bitmap("TEST_EMPTY_BMP", {});
  // The broken resource has 40 bytes, which ends inside the info header: that one runs from 14 to
  // 54.
  for (const char* name : {"TEST_NO_SUCH_BMP", "TEST_BROKEN_BMP", "TEST_EMPTY_BMP"})
    EXPECT_EQ(LoadBitmap(GetModuleHandle(nullptr), name), nullptr) << name;
  EXPECT_EQ(LoadBitmap(GetModuleHandle(nullptr), nullptr), nullptr);
}

namespace {

// A source bitmap whose pixel (x, y) is RGB(x, y, 7).
tgdi_canvas& fill_coordinates(tgdi_canvas& canvas, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetPixel(canvas.dc(), x, y, RGB(x, y, 7));
  }
  return canvas;
}

}  // namespace

TEST(gdi_blit, bit_blt_copies_one_to_one_and_clips_at_the_source) {
  tgdi_canvas source(6, 4);
  fill_coordinates(source, 6, 4);
  tgdi_canvas target(10, 10);
  EXPECT_TRUE(BitBlt(target.dc(), 2, 3, 6, 4, source.dc(), 0, 0, SRCCOPY));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The block of 6 x 4 placed at (2, 3) covers columns 2 to 7 and rows 3 to 6; everything else
      // keeps the white of a new canvas.
      bool inside = x >= 2 && x < 8 && y >= 3 && y < 7;
      EXPECT_EQ(target.at(x, y), inside ? RGB(x - 2, y - 3, 7) : white) << x << ", " << y;
    }
  }
  // Parts of the source outside its picture leave the target alone.
  tgdi_canvas partial(10, 10);
  // Starting at (3, 1), the 6 x 4 source has only 3 columns and 3 rows left. Target pixel (2, 2)
  // is therefore the last one copied and takes source pixel (5, 3).
  BitBlt(partial.dc(), 0, 0, 10, 10, source.dc(), 3, 1, SRCCOPY);
  EXPECT_EQ(partial.at(0, 0), RGB(3, 1, 7));
  EXPECT_EQ(partial.at(2, 2), RGB(5, 3, 7));
  EXPECT_EQ(partial.at(3, 0), white);
  EXPECT_EQ(partial.at(0, 3), white);
  EXPECT_FALSE(BitBlt(partial.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 0x00EE0086));  // only SRCCOPY
}

TEST(gdi_blit, overlapping_copy_within_one_picture) {
  tgdi_canvas canvas(8, 1);
  fill_coordinates(canvas, 8, 1);
  // Source and target overlap by four columns. A plain copy from left to right would go wrong:
  // pixel 2 becomes 0, and pixel 4 would then read that 0 where 2 is expected.
  BitBlt(canvas.dc(), 2, 0, 6, 1, canvas.dc(), 0, 0, SRCCOPY);
  for (int x = 2; x < 8; ++x) EXPECT_EQ(canvas.at(x, 0), RGB(x - 2, 0, 7));
}

TEST(gdi_blit, stretch_blt_by_nearest_neighbour) {
  tgdi_canvas source(3, 2);
  fill_coordinates(source, 3, 2);
  struct tcase {
    const char* name;
    int x, y, width, height, sx, sy, swidth, sheight;
    // Source column and row for target columns 0..5 and rows 0..3; -1 where the target stays white.
    std::vector<int> columns, rows;
  };
  // A target step takes the source pixel under its centre. In the doubled case column 3 gives (2 *
  // 3 + 1) * 3 / (2 * 6) = 1, and one pixel made from 3 columns takes the middle one, 3 / 2 = 1. A
  // negative extent starts one before the given corner, so x = 3 with width -3 covers columns 2,
  // 1, 0.
  const tcase cases[] = {
      {"same size", 0, 0, 3, 2, 0, 0, 3, 2, {0, 1, 2, -1, -1, -1}, {0, 1, -1, -1}},
      {"doubled", 0, 0, 6, 4, 0, 0, 3, 2, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1}},
      {"halved across", 0, 0, 1, 1, 0, 0, 3, 2, {1, -1, -1, -1, -1, -1}, {1, -1, -1, -1}},
      {"mirrored", 3, 0, -3, 2, 0, 0, 3, 2, {2, 1, 0, -1, -1, -1}, {0, 1, -1, -1}},
      {"flipped source", 0, 0, 3, 2, 0, 2, 3, -2, {0, 1, 2, -1, -1, -1}, {1, 0, -1, -1}},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.name);
    tgdi_canvas target(6, 4);
    EXPECT_TRUE(StretchBlt(target.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sx, c.sy, c.swidth,
                           c.sheight, SRCCOPY));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        int sc = c.columns[x], sr = c.rows[y];
        EXPECT_EQ(target.at(x, y), sc < 0 || sr < 0 ? white : RGB(sc, sr, 7)) << x << ", " << y;
      }
    }
  }
}

namespace {

int step_sign(int v) { return v < 0 ? -1 : 1; }

// The literal block copy, kept as the reference of the clipped one: every
// destination step of the block, its source pixel by the centre rule,
// copied when both lie inside their pictures.
void literal_stretch_blt(tgdi_canvas& target, int target_width, int target_height, const tgdi_canvas& source,
                         int source_width_limit, int source_height_limit, int x, int y, int width, int height,
                         int sx, int sy, int swidth, int sheight) {
  // With a negative extent the given corner is just outside the block: x = 6 and width -13 cover
  // columns 5 down to -7.
  const int dx0 = width > 0 ? x : x - 1, dy0 = height > 0 ? y : y - 1;
  const int sx0 = swidth > 0 ? sx : sx - 1, sy0 = sheight > 0 ? sy : sy - 1;
  const long long w = std::abs(width), h = std::abs(height);
  for (long long i = 0; i < h; ++i) {
    const long long ty = dy0 + step_sign(height) * i;
    // The centre rule in whole numbers: with 4 steps over 2 source rows, step 1 gives 3 * 2 / 8 =
    // 0 and step 2 gives 5 * 2 / 8 = 1. The direction is applied after the division, so mirrored
    // blocks round the same way. A block of height 0 never gets here, so nothing is divided by
    // zero.
    const long long ry = sy0 + step_sign(sheight) * ((2 * i + 1) * std::abs(sheight) / (2 * h));
    for (long long j = 0; j < w; ++j) {
      const long long tx = dx0 + step_sign(width) * j;
      const long long rx = sx0 + step_sign(swidth) * ((2 * j + 1) * std::abs(swidth) / (2 * w));
      // The step is skipped, not shortened: the scale still comes from the whole block, so
      // clipping must not shift the pixels that remain.
      if (tx < 0 || ty < 0 || tx >= target_width || ty >= target_height) continue;
      if (rx < 0 || ry < 0 || rx >= source_width_limit || ry >= source_height_limit) continue;
      // Writes as it goes, so source and target have to be different canvases; for an overlapping
      // copy the caller passes an untouched duplicate.
      SetPixel(target.dc(), static_cast<int>(tx), static_cast<int>(ty), source.at(static_cast<int>(rx), static_cast<int>(ry)));
    }
  }
}

// A target picture whose pixel (x, y) is RGB(200, x, y): what a copy leaves alone stays visible.
void fill_background(tgdi_canvas& canvas, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetPixel(canvas.dc(), x, y, RGB(200, x, y));
  }
}

}  // namespace

TEST(gdi_blit, blocks_partly_outside_the_target_are_copied_as_the_literal_loop_copies_them) {
  constexpr int tw = 40, th = 30, sw = 25, sh = 20;
  tgdi_canvas source(sw, sh);
  fill_coordinates(source, sw, sh);
  struct tcase {
    const char* name;
    int x, y, width, height, sx, sy, swidth, sheight;
  };
  // Worked through for two cases: the block flipped across the bottom edge covers rows 39 up to
  // 23, of which 23 to 29 exist, and the enlarged one shows 40 of its 600 columns, starting at
  // step 290.
  const tcase cases[] = {
      {"hanging off the left and top", -7, -5, 25, 20, 0, 0, 25, 20},
      {"hanging off the right and bottom", 30, 22, 25, 20, 0, 0, 25, 20},
      {"larger than the target on every side", -3, -4, 60, 50, -2, -1, 60, 50},
      {"wholly outside", 41, 0, 25, 20, 0, 0, 25, 20},
      {"source partly outside its picture too", 35, -6, 25, 20, 10, 8, 25, 20},
      {"enlarged far past the edges", -290, -240, 600, 500, 0, 0, sw, sh},
      {"shrunk across the right edge", 31, 3, 12, 9, 0, 0, sw, sh},
      {"mirrored across the left edge", 6, 2, -13, 15, 0, 0, sw, sh},
      {"flipped across the bottom edge", 4, 40, 20, -17, 0, sh, sw, -sh},
      {"both extents negative, enlarged", 45, 33, -52, -41, sw, sh, -sw, -sh},
  };
  for (const bool stretch : {false, true}) {
    for (const tcase& c : cases) {
      // BitBlt copies one to one: its source block has the destination's size.
      if (!stretch && (c.swidth != c.width || c.sheight != c.height)) continue;
      SCOPED_TRACE(testing::Message() << (stretch ? "StretchBlt " : "BitBlt ") << c.name);
      tgdi_canvas got(tw, th), expected(tw, th);
      fill_background(got, tw, th);
      fill_background(expected, tw, th);
      ASSERT_TRUE(stretch ? StretchBlt(got.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sx, c.sy, c.swidth,
                                       c.sheight, SRCCOPY)
                          : BitBlt(got.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sx, c.sy, SRCCOPY));
      literal_stretch_blt(expected, tw, th, source, sw, sh, c.x, c.y, c.width, c.height, c.sx, c.sy, c.swidth,
                          c.sheight);
      for (int y = 0; y < th; ++y) {
        // ASSERT stops at the first wrong pixel, so one shifted block does not produce a message
        // for each of the 1200 pixels.
        for (int x = 0; x < tw; ++x) ASSERT_EQ(got.at(x, y), expected.at(x, y)) << x << ", " << y;
      }
    }
  }

  // Within one picture, part of the block off the edge: the overlap reads the picture as it was.
  tgdi_canvas canvas(tw, th), before(tw, th), expected(tw, th);
  fill_background(canvas, tw, th);
  fill_background(before, tw, th);
  fill_background(expected, tw, th);
  // The source covers columns 20 to 34 and rows 3 to 12, the target columns 25 to 54 and rows -4
  // to 15, so they overlap while the target hangs off the top and the right. The reference reads
  // from before, which is never written.
  ASSERT_TRUE(StretchBlt(canvas.dc(), 25, -4, 30, 20, canvas.dc(), 20, 3, 15, 10, SRCCOPY));
  literal_stretch_blt(expected, tw, th, before, tw, th, 25, -4, 30, 20, 20, 3, 15, 10);
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) ASSERT_EQ(canvas.at(x, y), expected.at(x, y)) << x << ", " << y;
  }
}

TEST(gdi_blit, stretch_to_a_control_and_capture_a_picture) {
  // The About box's way: a 157 x 209 bitmap stretched over a frame control, and
  // the graph window's way: a client area copied into a bitmap of the same size.
  tgdi_canvas picture(157, 209);
  fill_coordinates(picture, 157, 209);
  tgdi_canvas control(120, 151);
  BITMAP size{};
  GetObject(picture.bitmap(), sizeof size, &size);
  ASSERT_TRUE(StretchBlt(control.dc(), 0, 0, 120, 151, picture.dc(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY));
  EXPECT_EQ(control.at(0, 0), RGB(0, 0, 7));
  // The last pixel must come from the last source pixel: 239 * 157 / 240 = 156 across and 301 *
  // 209 / 302 = 208 down.
  EXPECT_EQ(control.at(119, 150), RGB(156, 208, 7));
  EXPECT_EQ(control.at(60, 75), RGB((2 * 60 + 1) * 157 / (2 * 120), (2 * 75 + 1) * 209 / (2 * 151), 7));

  HDC memory = CreateCompatibleDC(control.dc());
  // Made compatible with the control's context and not with memory: a fresh memory context holds a
  // monochrome bitmap, and a bitmap made to match it would lose the colours.
  tgdi_object saved(CreateCompatibleBitmap(control.dc(), 120, 151));
  {
    // The guard has its own block so that its selection ends before the context is deleted and
    // before pixels_of selects the bitmap again; a bitmap can be in only one context at a time.
    tselect_guard select(memory, saved.get());
    ASSERT_TRUE(select.selected());
    ASSERT_TRUE(StretchBlt(memory, 0, 0, 120, 151, control.dc(), 0, 0, 120, 151, SRCCOPY));
  }
  DeleteDC(memory);
  auto copy = pixels_of(saved.get());
  // Every seventh row and fifth column is enough for a one-to-one copy, where an offset would
  // shift all pixels alike.
  for (int y = 0; y < 151; y += 7) {
    for (int x = 0; x < 120; x += 5) ASSERT_EQ(copy[y][x], control.at(x, y)) << x << ", " << y;
  }
}
