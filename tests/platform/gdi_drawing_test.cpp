/*
 * Checks how GDI drawing calls turn coordinates and colours into pixels: lines, filled rectangles,
 * single pixels, palette colours and a scaled mapping mode. Most tests build a fresh tgdi_canvas,
 * draw on its context and read the result back with painted(), ink_box() or at(). These readers
 * treat white as untouched background, so ink has to be some other colour to be seen. Palette
 * colours are resolved while drawing, which is why the same pen can give different pixels under
 * different palettes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gdi_test_canvas.h"
#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);

// POINT has no comparison of its own, and painted() lists pixels row by row. Sorting by x and then
// y gives one fixed order, so expected lists must be written that way too: the anti-diagonal is
// {2, 3}, {3, 2}, {4, 1}.
std::vector<std::pair<int, int>> pairs(const std::vector<POINT>& points) {
  std::vector<std::pair<int, int>> out;
  for (const POINT& p : points) out.emplace_back(p.x, p.y);
  std::sort(out.begin(), out.end());
  return out;
}

// A gray ramp: entry i is (i, i, i).
tgdi_object gray_palette(int entries = 256) {
  // LOGPALETTE already holds one entry, so this leaves room for one more than is used.
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * entries);
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(entries);
  // The entries run past the one-element array that LOGPALETTE declares, so they are written
  // through a pointer to where that array starts.
  auto* entry = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
  for (int i = 0; i < entries; ++i) entry[i] = PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0};
  return tgdi_object(CreatePalette(lp));
}

// The pen is declared before the guard, so the guard ends first and the old pen is back in the
// context before this one is deleted.
void color_line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  tgdi_object pen(CreatePen(PS_SOLID, 1, color));
  tselect_guard select(dc, pen.get());
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

}  // namespace

// Each case gives the pixels a line must paint: the start is included and the end is not. Leftward
// from 6 to 2 therefore paints columns 6, 5, 4 and 3, and a line of zero length paints nothing.
TEST(gdi_lines, end_point_is_left_out) {
  struct tcase {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;
  };
  const std::vector<tcase> cases = {
      {"rightward", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {"leftward", 6, 3, 2, 3, {{3, 3}, {4, 3}, {5, 3}, {6, 3}}},
      {"downward", 1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}}},
      {"upward", 1, 4, 1, 1, {{1, 2}, {1, 3}, {1, 4}}},
      {"one pixel long, diagonal", 4, 4, 5, 5, {{4, 4}}},
      {"one pixel long, straight", 4, 4, 5, 4, {{4, 4}}},
      {"zero length", 4, 4, 4, 4, {}},
      {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {"anti-diagonal", 4, 1, 1, 4, {{2, 3}, {3, 2}, {4, 1}}},
      {"partly outside", -2, 0, 2, 0, {{0, 0}, {1, 0}}},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new canvas for each case keeps the pixels of one line out of the next comparison.
    tgdi_canvas canvas(10, 10);
    MoveToEx(canvas.dc(), c.x1, c.y1, nullptr);
    // Success does not depend on ink: the zero-length line must return true as well.
    EXPECT_TRUE(LineTo(canvas.dc(), c.x2, c.y2));
    EXPECT_EQ(pairs(canvas.painted(RECT{0, 0, 10, 10})), c.pixels);
  }
}

TEST(gdi_lines, shallow_line_paints_one_pixel_per_column) {
  tgdi_canvas canvas(20, 10);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 10, 3);
  auto pixels = pairs(canvas.painted(RECT{0, 0, 20, 10}));
  ASSERT_EQ(pixels.size(), 10u);
  for (int x = 0; x < 10; ++x) {
    // The pixels are sorted by x, so index and column agree only if no column from 0 to 9 is
    // skipped or painted twice. Column 10 is the end point that is left out.
    EXPECT_EQ(pixels[x].first, x);
    EXPECT_LE(pixels[x].second, 3);
  }
  EXPECT_EQ(pixels.front().second, 0);
  EXPECT_EQ(pixels.back().second, 3);  // 9 * 3 / 10 = 2.7 rounds to 3
}

TEST(gdi_lines, closed_outline_paints_every_corner_once) {
  tgdi_canvas canvas(12, 12);
  HDC dc = canvas.dc();
  MoveToEx(dc, 2, 2, nullptr);
  LineTo(dc, 8, 2);
  LineTo(dc, 8, 6);
  LineTo(dc, 2, 6);
  LineTo(dc, 2, 2);
  auto pixels = canvas.painted(RECT{0, 0, 12, 12});
  // Each side leaves out its end, which the next side paints as its start, and the last side ends
  // on the first start. That makes 6 + 4 + 6 + 4 = 20 pixels with no corner missing.
  EXPECT_EQ(pixels.size(), 2u * 6 + 2u * 4);
  for (auto [x, y] : {std::pair{2, 2}, {8, 2}, {8, 6}, {2, 6}}) EXPECT_EQ(canvas.at(x, y), black);
  EXPECT_EQ(canvas.at(5, 4), white);
}

TEST(gdi_lines, current_position_moves_with_the_line) {
  tgdi_canvas canvas(10, 10);
  POINT previous{-1, -1};
  MoveToEx(canvas.dc(), 3, 4, &previous);
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  LineTo(canvas.dc(), 6, 4);
  // MoveToEx() hands back the position from before the move, so this reads where LineTo() stopped:
  // at its end point (6, 4), even though that pixel was not painted.
  MoveToEx(canvas.dc(), 0, 0, &previous);
  EXPECT_EQ(previous.x, 6);
  EXPECT_EQ(previous.y, 4);
}

TEST(gdi_lines, null_and_wide_pens) {
  tgdi_canvas canvas(12, 12);
  {
    // The inner scope ends the selection of the null pen before the wide one is selected below.
    tselect_guard select(canvas.dc(), GetStockObject(NULL_PEN));
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 10, 0);
  }
  EXPECT_TRUE(canvas.painted(RECT{0, 0, 12, 12}).empty());
  tgdi_object wide(CreatePen(PS_SOLID, 3, RGB(255, 0, 0)));
  tselect_guard select(canvas.dc(), wide.get());
  MoveToEx(canvas.dc(), 2, 5, nullptr);
  LineTo(canvas.dc(), 8, 5);
  // A pen three wide is centred on the line, so row 5 grows to rows 4 to 6 and row 7 stays white.
  // Column 4 lies between the ends, where their shape does not matter.
  EXPECT_EQ(canvas.at(4, 4), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(4, 6), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(4, 7), white);
}

TEST(gdi_fills, fill_rect_covers_left_top_up_to_right_bottom) {
  tgdi_canvas canvas(10, 10);
  tgdi_object brush(CreateSolidBrush(RGB(0, 128, 0)));
  RECT area{2, 3, 5, 7};
  EXPECT_TRUE(FillRect(canvas.dc(), &area, brush.get()));
  auto pixels = canvas.painted(RECT{0, 0, 10, 10});
  // Right and bottom are excluded: 5 - 2 = 3 columns and 7 - 3 = 4 rows.
  EXPECT_EQ(pixels.size(), 3u * 4u);
  RECT box = canvas.ink_box();
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 7);
  EXPECT_EQ(canvas.at(2, 3), RGB(0, 128, 0));

  // A rectangle with both corners included, as (10, 10)-(10, 10) + 1 paints one pixel.
  tgdi_canvas one(20, 20);
  RECT single{10, 10, 11, 11};
  FillRect(one.dc(), &single, brush.get());
  EXPECT_EQ(pairs(one.painted(RECT{0, 0, 20, 20})), (std::vector<std::pair<int, int>>{{10, 10}}));

  // Empty, inverted and off-surface rectangles paint nothing.
  tgdi_canvas none(10, 10);
  for (RECT r : {RECT{3, 3, 3, 8}, RECT{5, 5, 2, 2}, RECT{20, 20, 30, 30}, RECT{-9, -9, -1, -1}}) {
    FillRect(none.dc(), &r, brush.get());
  }
  EXPECT_TRUE(none.painted(RECT{0, 0, 10, 10}).empty());
  // A rectangle over the edge is cut at the edge.
  RECT over{8, 8, 40, 40};
  FillRect(none.dc(), &over, brush.get());
  // Only columns 8 and 9 of rows 8 and 9 lie on the surface. The count relies on the rectangles
  // above having left this canvas white.
  EXPECT_EQ(none.painted(RECT{0, 0, 10, 10}).size(), 4u);
  EXPECT_EQ(FillRect(none.dc(), nullptr, brush.get()), 0);
}

TEST(gdi_pixels, set_and_get_inside_and_outside) {
  tgdi_canvas canvas(5, 4);
  EXPECT_EQ(SetPixel(canvas.dc(), 4, 3, RGB(9, 8, 7)), RGB(9, 8, 7));
  EXPECT_EQ(GetPixel(canvas.dc(), 4, 3), RGB(9, 8, 7));
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), white);
  // Valid columns are 0 to 4 and valid rows 0 to 3, so the first four points lie just past one
  // edge each.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 4}, {5, 4}, {100000, 3}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    EXPECT_EQ(GetPixel(canvas.dc(), x, y), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc(), x, y, black), CLR_INVALID);
  }
  // Only the pixel set at (4, 3) may be there. An unchecked write to (5, 0) could land at the
  // start of the next row instead of failing.
  EXPECT_TRUE(canvas.painted(RECT{0, 0, 5, 4}).size() == 1u);
  // CLR_INVALID has all three colour bytes at 255.
  EXPECT_EQ(GetRValue(CLR_INVALID), 255);
  // A caller that takes a failed GetPixel() apart byte by byte therefore sees white, and has to
  // compare with CLR_INVALID first to notice the failure.
  EXPECT_EQ(GetGValue(CLR_INVALID), 255);
  EXPECT_EQ(GetBValue(CLR_INVALID), 255);
}

TEST(gdi_pixels, screen_context_has_nothing_to_show) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  // The screen context has no pixels to set or read, yet it still measures text and serves as the
  // model for a memory context.
  EXPECT_EQ(SetPixel(screen, 0, 0, black), CLR_INVALID);
  EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint(screen, "X", 1, &size));
  EXPECT_GT(size.cx, 0);
  HDC memory = CreateCompatibleDC(screen);
  EXPECT_NE(memory, nullptr);
  DeleteDC(memory);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // The first release ended the handle, so a second one is refused.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
}

TEST(gdi_palette, palette_index_colours_resolve_through_the_selected_palette) {
  tgdi_canvas canvas(16, 4);
  HDC dc = canvas.dc();
  tgdi_object grays = gray_palette();
  // The pen and brush keep the index, not a colour. It is looked up when they draw, so they can be
  // made before the palette is selected.
  tgdi_object pen(CreatePen(PS_SOLID, 1, PALETTEINDEX(200)));
  tgdi_object brush(CreateSolidBrush(PALETTEINDEX(64)));
  tselect_guard select_pen(dc, pen.get());

  // Before any palette is selected the default palette answers.
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 1, 1);
  EXPECT_EQ(GetNearestColor(dc, PALETTEINDEX(7)), RGB(192, 192, 192));
  EXPECT_EQ(canvas.at(0, 0), GetNearestColor(dc, PALETTEINDEX(200))) << "past the end: entry 0";
  EXPECT_EQ(canvas.at(0, 0), black);

  {
    tpalette_guard select(dc, grays.get());
    EXPECT_EQ(RealizePalette(dc), 256u);
    // The same pen now draws in entry 200 of the grays.
    MoveToEx(dc, 1, 0, nullptr);
    // The line ends at (2, 1), which is left out, so it paints just (1, 0).
    LineTo(dc, 2, 1);
    EXPECT_EQ(canvas.at(1, 0), RGB(200, 200, 200));
    RECT area{2, 0, 3, 1};
    FillRect(dc, &area, brush.get());
    EXPECT_EQ(canvas.at(2, 0), RGB(64, 64, 64));
    EXPECT_EQ(SetPixel(dc, 3, 0, PALETTEINDEX(255)), RGB(255, 255, 255));
    SetPixel(dc, 4, 0, PALETTEINDEX(1));
    EXPECT_EQ(canvas.at(4, 0), RGB(1, 1, 1));
    // Plain RGB colours ignore the palette.
    SetPixel(dc, 5, 0, RGB(1, 2, 3));
    EXPECT_EQ(canvas.at(5, 0), RGB(1, 2, 3));
  }
  // Drawn pixels keep their colour when the palette goes.
  EXPECT_EQ(canvas.at(1, 0), RGB(200, 200, 200));
}

TEST(gdi_palette, gray_pixels_pen_by_pen) {
  // One freshly made pen per pixel, each drawing a line one pixel long.
  tgdi_canvas canvas(8, 6);
  HDC dc = canvas.dc();
  tgdi_object grays = gray_palette();
  tpalette_guard select(dc, grays.get());
  RealizePalette(dc);
  const int left = 2, top = 1, rows = 3, cols = 4;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      // The pixel in row i and column j gets index i * 16 + j. For i = 2 and j = 3 the line starts
      // at (4, 2) and paints entry 35, the gray (35, 35, 35).
      color_line(dc, left + j - 1, top + i - 1, left + j, top + i, PALETTEINDEX(WORD(i * 16 + j)));
    }
  }
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // This undoes the offsets used for drawing: pixel (4, 2) gives i = 2 and j = 3 again.
      // Outside the block g may wrap, as from -1 to 255 at (0, 0), but it is not used there.
      int i = y - top + 1, j = x - left + 1;
      bool inside = i >= 1 && i <= rows && j >= 1 && j <= cols;
      BYTE g = BYTE(i * 16 + j);
      EXPECT_EQ(canvas.at(x, y), inside ? RGB(g, g, g) : white) << x << ", " << y;
    }
  }
}

TEST(gdi_mapping, isotropic_with_equal_extents_is_one_to_one) {
  tgdi_canvas canvas(10, 10);
  HDC dc = canvas.dc();
  EXPECT_EQ(SetMapMode(dc, MM_ISOTROPIC), MM_TEXT);
  EXPECT_TRUE(SetWindowExtEx(dc, 2, 2, nullptr));
  EXPECT_TRUE(SetViewportExtEx(dc, 2, 2, nullptr));
  SetPixel(dc, 3, 7, black);
  EXPECT_EQ(GetPixel(dc, 3, 7), black);
  // painted() reads through the same context and so through its mapping. Its points are surface
  // pixels here because the scale is one.
  EXPECT_EQ(pairs(canvas.painted(RECT{0, 0, 10, 10})), (std::vector<std::pair<int, int>>{{3, 7}}));

  // Unequal extents scale, and isotropic mode keeps both axes at the smaller scale.
  SetViewportExtEx(dc, 4, 6, nullptr);
  // The scales are 4 / 2 = 2 across and 6 / 2 = 3 down. The smaller one serves both axes, so
  // logical (2, 2) lands on pixel (4, 4).
  SetPixel(dc, 2, 2, RGB(255, 0, 0));
  // Back in MM_TEXT, GetPixel() takes plain surface coordinates, so the read does not pass through
  // the scaling under test.
  SetMapMode(dc, MM_TEXT);
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 0, 0));
}
