#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi_test_canvas.h"
#include "platform/gdi_guard.h"
#include "platform/headless.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);

// A DIB built in memory: header, colour table (RGBQUADs or WORD indices) and rows.
struct tdib_block {
  std::vector<unsigned char> info;
  std::vector<unsigned char> bits;
  LONG width;
  LONG height;
  WORD bit_count;

  tdib_block(LONG width_, LONG height_, WORD bit_count_, std::size_t table_bytes = 0)
      : width(width_), height(height_), bit_count(bit_count_) {
    info.resize(sizeof(BITMAPINFOHEADER) + table_bytes);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bit_count;
    std::memcpy(info.data(), &h, sizeof h);
    bits.assign(static_cast<std::size_t>(stride() * std::abs(height)), 0);
  }
  int stride() const { return (bit_count * width + 31) / 32 * 4; }
  BITMAPINFOHEADER header() const {
    BITMAPINFOHEADER h;
    std::memcpy(&h, info.data(), sizeof h);
    return h;
  }
  void set_header(const BITMAPINFOHEADER& h) { std::memcpy(info.data(), &h, sizeof h); }
  const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  // Row `top` counted from the picture's top, wherever the DIB stores it.
  unsigned char* row(int top) {
    const int stored = height > 0 ? height - 1 - top : top;
    return bits.data() + static_cast<std::size_t>(stored) * static_cast<std::size_t>(stride());
  }
};

// An 8-bit gray DIB whose pixel (x, y) from the top is 16 * y + x, with a gray
// RGBQUAD table (entry i is gray i).
tdib_block gray_ramp(LONG width, LONG height) {
  tdib_block dib(width, height, 8, 256 * sizeof(RGBQUAD));
  for (int i = 0; i < 256; ++i) {
    RGBQUAD q{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    std::memcpy(dib.info.data() + sizeof(BITMAPINFOHEADER) + i * sizeof(RGBQUAD), &q, sizeof q);
  }
  for (int y = 0; y < std::abs(height); ++y)
    for (int x = 0; x < width; ++x) dib.row(y)[x] = static_cast<unsigned char>(16 * y + x);
  return dib;
}

COLORREF gray(int v) { return RGB(v, v, v); }

// What a surface shows in a rectangle, row by row.
std::vector<COLORREF> read_block(HDC dc, int left, int top, int width, int height) {
  std::vector<COLORREF> out;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) out.push_back(GetPixel(dc, x, y));
  return out;
}

}  // namespace

TEST(dib_transfer, set_dibits_puts_each_pixel_where_its_row_order_says) {
  struct tcase {
    const char* name;
    LONG height;  // sign: bottom-up or top-down
    int source_x, source_y, width, height_drawn;
    int first_x, first_y;  // the ramp pixel (from the top) that lands at (10, 20)
  };
  const tcase cases[] = {
      {"bottom-up, whole", 4, 0, 0, 5, 4, 0, 0},
      {"top-down, whole", -4, 0, 0, 5, 4, 0, 0},
      // Bottom-up: source_y counts from the bottom row, so y 1 with two rows is
      // the picture's rows 1 and 2 from the top.
      {"bottom-up, inner block", 4, 1, 1, 3, 2, 1, 1},
      {"top-down, inner block", -4, 1, 1, 3, 2, 1, 1},
      {"bottom-up, lowest row", 4, 0, 0, 5, 1, 0, 3},
      {"top-down, lowest row", -4, 0, 3, 5, 1, 0, 3},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.name);
    tgdi_canvas canvas(40, 40);
    tdib_block dib = gray_ramp(5, c.height);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 10, 20, c.width, c.height_drawn, c.source_x, c.source_y, 0, 4,
                                dib.bits.data(), dib.bmi(), DIB_RGB_COLORS),
              4);
    for (int y = 0; y < c.height_drawn; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(canvas.at(10 + x, 20 + y), gray(16 * (c.first_y + y) + c.first_x + x)) << x << "," << y;
    // Nothing outside the block (the ramp has no white).
    EXPECT_EQ(canvas.painted(RECT{0, 0, 40, 40}).size(), static_cast<std::size_t>(c.width * c.height_drawn));
    const RECT box = canvas.ink_box();
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
  }
}

TEST(dib_transfer, set_dibits_in_bands_of_scan_lines_builds_the_same_picture) {
  // A bottom-up DIB handed over two rows at a time, lowest band first, as a
  // banding printer driver would.
  tdib_block dib = gray_ramp(6, 6);
  tgdi_canvas whole(10, 10), banded(10, 10);
  SetDIBitsToDevice(whole.dc(), 2, 3, 6, 6, 0, 0, 0, 6, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS);
  for (UINT band = 0; band < 6; band += 2) {
    const unsigned char* rows = dib.bits.data() + band * static_cast<UINT>(dib.stride());
    EXPECT_EQ(SetDIBitsToDevice(banded.dc(), 2, 3, 6, 6, 0, 0, band, 2, rows, dib.bmi(), DIB_RGB_COLORS), 2);
  }
  EXPECT_EQ(read_block(banded.dc(), 0, 0, 10, 10), read_block(whole.dc(), 0, 0, 10, 10));
  EXPECT_EQ(whole.at(2, 3), gray(16 * 0 + 0));
  EXPECT_EQ(whole.at(7, 8), gray(16 * 5 + 5));
}

TEST(dib_transfer, pal_colors_index_the_palette_selected_into_the_context) {
  // A 2-entry table of WORD indices: pixel value 0 -> palette entry 2, 1 -> entry 0.
  tdib_block dib(2, -1, 8, 2 * sizeof(WORD));
  const WORD indices[2] = {2, 0};
  std::memcpy(dib.info.data() + sizeof(BITMAPINFOHEADER), indices, sizeof indices);
  BITMAPINFOHEADER h = dib.header();
  h.biClrUsed = 2;
  dib.set_header(h);
  dib.bits[0] = 0;
  dib.bits[1] = 1;

  std::vector<unsigned char> block(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = 3;
  log->palPalEntry[0] = {10, 20, 30, 0};
  reinterpret_cast<PALETTEENTRY*>(&log->palPalEntry[0])[1] = {40, 50, 60, 0};
  reinterpret_cast<PALETTEENTRY*>(&log->palPalEntry[0])[2] = {70, 80, 90, 0};
  tgdi_object palette(CreatePalette(log));
  tgdi_canvas canvas(4, 1);
  HPALETTE before = SelectPalette(canvas.dc(), palette.get(), FALSE);
  ASSERT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 1, 0, 0, 0, 1, dib.bits.data(), dib.bmi(), DIB_PAL_COLORS), 1);
  EXPECT_EQ(canvas.at(0, 0), RGB(70, 80, 90));
  EXPECT_EQ(canvas.at(1, 0), RGB(10, 20, 30));
  SelectPalette(canvas.dc(), before, FALSE);
}

TEST(dib_transfer, direct_colour_rows_of_24_and_32_bits) {
  for (WORD bits : {WORD{24}, WORD{32}}) {
    SCOPED_TRACE(bits);
    tdib_block dib(3, 2, bits);  // bottom-up
    const int bytes = bits / 8;
    // Top row: red, green, blue; bottom row: white, black, gray 77. Stored blue, green, red.
    const COLORREF top[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const COLORREF bottom[3] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(77, 77, 77)};
    for (int x = 0; x < 3; ++x) {
      unsigned char* t = dib.row(0) + bytes * x;
      unsigned char* b = dib.row(1) + bytes * x;
      t[0] = GetBValue(top[x]), t[1] = GetGValue(top[x]), t[2] = GetRValue(top[x]);
      b[0] = GetBValue(bottom[x]), b[1] = GetGValue(bottom[x]), b[2] = GetRValue(bottom[x]);
    }
    tgdi_canvas canvas(5, 5);
    ASSERT_EQ(SetDIBitsToDevice(canvas.dc(), 1, 1, 3, 2, 0, 0, 0, 2, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(read_block(canvas.dc(), 1, 1, 3, 2),
              (std::vector<COLORREF>{top[0], top[1], top[2], bottom[0], bottom[1], bottom[2]}));
  }
}

TEST(dib_transfer, stretch_dibits_samples_as_stretch_blt_does) {
  // The reference: the same DIB made a bitmap and stretched by StretchBlt,
  // whose source coordinates count from the top. A bottom-up DIB's source_y
  // counts from the bottom, so it becomes height - source_y - source_height.
  struct tcase {
    int x, y, width, height, source_x, source_y, source_width, source_height;
  };
  const tcase cases[] = {
      {0, 0, 7, 5, 0, 0, 7, 5},      // one to one
      {2, 3, 14, 10, 0, 0, 7, 5},    // doubled
      {1, 1, 5, 3, 1, 1, 5, 3},      // an inner block
      {0, 0, 20, 12, 2, 1, 3, 3},    // a few pixels blown up
      {3, 2, 4, 3, 0, 0, 7, 5},      // shrunk
      {10, 0, -8, 6, 0, 0, 7, 5},    // mirrored left to right
      {0, 11, 9, -9, 0, 0, 7, 5},    // upside down
      {0, 0, 8, 6, 6, 0, -5, 5},     // source mirrored
      {-3, -2, 12, 9, 0, 0, 7, 5},   // partly off the surface
      {0, 0, 12, 9, -2, -1, 10, 8},  // source partly outside the DIB
  };
  for (LONG sign : {1, -1}) {
    tdib_block dib = gray_ramp(7, 5 * sign);
    // CreateDIBitmap reads only 1, 4 and 8 bits with RGB colours, as here.
    tgdi_object bitmap(CreateDIBitmap(nullptr, reinterpret_cast<const BITMAPINFOHEADER*>(dib.info.data()), CBM_INIT,
                                      dib.bits.data(), dib.bmi(), DIB_RGB_COLORS));
    ASSERT_NE(bitmap.get(), nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, bitmap.get());
    for (const tcase& c : cases) {
      SCOPED_TRACE(::testing::Message() << (sign > 0 ? "bottom-up " : "top-down ") << c.x << " " << c.y << " "
                                        << c.width << " " << c.height << " from " << c.source_x << " "
                                        << c.source_y << " " << c.source_width << " " << c.source_height);
      tgdi_canvas got(20, 14), expected(20, 14);
      const int blt_y = sign > 0 ? 5 - c.source_y - c.source_height : c.source_y;
      ASSERT_TRUE(StretchBlt(expected.dc(), c.x, c.y, c.width, c.height, source, c.source_x, blt_y, c.source_width,
                             c.source_height, SRCCOPY));
      EXPECT_EQ(StretchDIBits(got.dc(), c.x, c.y, c.width, c.height, c.source_x, c.source_y, c.source_width,
                              c.source_height, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS, SRCCOPY),
                std::abs(c.source_height));
      ASSERT_EQ(read_block(got.dc(), 0, 0, 20, 14), read_block(expected.dc(), 0, 0, 20, 14));
    }
    SelectObject(source, old);
    DeleteDC(source);
  }
}

TEST(dib_transfer, refuses_what_it_cannot_read) {
  tgdi_canvas canvas(8, 8);
  auto set = [&](const tdib_block& dib, UINT usage = DIB_RGB_COLORS, const void* bits = nullptr) {
    return SetDIBitsToDevice(canvas.dc(), 0, 0, 4, 4, 0, 0, 0, 4, bits != nullptr ? bits : dib.bits.data(),
                             dib.bmi(), usage);
  };
  auto stretch = [&](const tdib_block& dib, DWORD rop = SRCCOPY) {
    return StretchDIBits(canvas.dc(), 0, 0, 8, 8, 0, 0, 4, 4, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS, rop);
  };
  struct tcase {
    const char* name;
    void (*spoil)(BITMAPINFOHEADER&);
  };
  const tcase cases[] = {
      {"compressed rows", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
      {"16 bits a pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
      {"no width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
      {"no height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"larger than any surface", [](BITMAPINFOHEADER& h) { h.biWidth = 40000; }},
      {"image size short of the rows", [](BITMAPINFOHEADER& h) { h.biSizeImage = 4 * 3; }},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.name);
    tdib_block dib = gray_ramp(4, 4);
    BITMAPINFOHEADER h = dib.header();
    c.spoil(h);
    dib.set_header(h);
    EXPECT_EQ(set(dib), 0);
    EXPECT_EQ(stretch(dib), 0);
  }
  tdib_block good = gray_ramp(4, 4);
  EXPECT_EQ(set(good, 7), 0);  // no such usage
  EXPECT_EQ(stretch(good, 0x00EE0086), 0);  // only SRCCOPY
  EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 4, 4, 0, 0, 0, 4, nullptr, good.bmi(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 4, 4, 0, 0, 0, 4, good.bits.data(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 4, 4, 0, 0, 0, 4, good.bits.data(), good.bmi(), DIB_RGB_COLORS), 0);
  EXPECT_TRUE(canvas.painted(RECT{0, 0, 8, 8}).empty());
  // An exact image size is fine.
  BITMAPINFOHEADER h = good.header();
  h.biSizeImage = 4 * 4;
  good.set_header(h);
  EXPECT_EQ(set(good), 4);
}

TEST(dib_transfer, a_whole_gray_image_onto_a_window_in_one_call) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "DIBTransferTest";
  RegisterClass(&wc);
  HWND window = CreateWindow("DIBTransferTest", "gray", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  pump_messages();
  // A 256 x 200 ramp: gray = x, a black diagonal, shown twice as wide.
  tdib_block dib = gray_ramp(256, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 256; ++x) dib.row(y)[x] = x == y ? 0 : static_cast<unsigned char>(x);
  HDC dc = GetDC(window);
  ASSERT_EQ(SetDIBitsToDevice(dc, 10, 10, 256, 200, 0, 0, 0, 200, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS), 200);
  EXPECT_EQ(GetPixel(dc, 10 + 100, 10 + 50), gray(100));
  EXPECT_EQ(GetPixel(dc, 10 + 30, 10 + 30), gray(0));
  EXPECT_EQ(GetPixel(dc, 9, 9), white);
  ReleaseDC(window, dc);
  EXPECT_TRUE(save_client_png(window, picture_path("dib_transfer_gray_ramp.png")));
  DestroyWindow(window);
}
