/*
 * Checks text output: measured extents, the opaque box, alignment, colours, clipping, spacing,
 * created fonts and upward text, and finally a small graph saved as a picture. Many tests flood a
 * canvas with blue, write on it and ask ink_box() for the part that is no longer blue, so the
 * white box behind the letters is measured too. That box is then compared with the extent
 * GetTextExtentPoint() gave for the same string. Both depend on the font selected at the time, so
 * measuring and writing must happen under the same selection.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "gdi_test_canvas.h"
#include "platform/gdi_guard.h"
#include "platform/gdi_snapshot.h"
#include "platform/win_gdi.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// Width and height must cover the whole canvas. White pixels left over would count as ink when
// ink_box() looks for anything that is not blue.
void paint_all(tgdi_canvas& canvas, int width, int height, COLORREF color) {
  tgdi_object brush(CreateSolidBrush(color));
  RECT all{0, 0, width, height};
  FillRect(canvas.dc(), &all, brush.get());
}

// Measures with whatever font the context holds at the moment of the call. If the call fails, the
// size stays 0 by 0.
SIZE extent(HDC dc, const char* text) {
  SIZE size{};
  GetTextExtentPoint(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size;
}

void text_out(HDC dc, int x, int y, const char* text) {
  TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// Collects the distinct colours of an area, right and bottom excluded. Comparing the whole set
// catches a missing colour as well as an unexpected one, such as a blend at the edge of a letter.
std::set<COLORREF> colours_in(const tgdi_canvas& canvas, const RECT& area) {
  std::set<COLORREF> colours;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) colours.insert(canvas.at(x, y));
  }
  return colours;
}

LOGFONT y_label_font() {
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 700;
  // Angles are in tenths of a degree, counted counterclockwise, so 900 turns the line of text by
  // 90 degrees and it runs up the page.
  lf.lfEscapement = 900;
  lf.lfOrientation = 900;
  return lf;
}

}  // namespace

TEST(gdi_text, system_font_is_about_sixteen_pixels_high) {
  tgdi_canvas canvas(10, 10);
  SIZE size = extent(canvas.dc(), "XX.XXXX");
  EXPECT_EQ(size.cy, 16);
  // For seven characters this allows an average of roughly 7 to 10 pixels each.
  EXPECT_GE(size.cx, 48);
  EXPECT_LE(size.cx, 72);
  // Extents add up character by character: no kerning.
  EXPECT_EQ(extent(canvas.dc(), "XX.").cx + extent(canvas.dc(), "XXXX").cx, size.cx);
  EXPECT_EQ(extent(canvas.dc(), "").cx, 0);
  // An empty string has no width but keeps the height of a line.
  EXPECT_EQ(extent(canvas.dc(), "").cy, 16);
  SIZE partial{};
  // The count decides how much is measured, not the end of the string: two of the seven
  // characters.
  EXPECT_TRUE(GetTextExtentPoint(canvas.dc(), "XX.XXXX", 2, &partial));
  EXPECT_EQ(partial.cx, extent(canvas.dc(), "XX").cx);
  EXPECT_FALSE(GetTextExtentPoint(canvas.dc(), "X", -1, &partial));
}

TEST(gdi_text, fresh_context_writes_black_on_an_opaque_white_box_at_left_top) {
  tgdi_canvas canvas(200, 60);
  paint_all(canvas, 200, 60, blue);
  SIZE size = extent(canvas.dc(), "Bit Plane:");
  text_out(canvas.dc(), 10, 20, "Bit Plane:");
  RECT box = canvas.ink_box(blue);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 10 + size.cx);
  EXPECT_EQ(box.bottom, 20 + size.cy);
  // Exactly two colours: the letters have hard edges, and no blue shows through the box.
  EXPECT_EQ(colours_in(canvas, box), (std::set<COLORREF>{white, black}));
}

TEST(gdi_text, alignment_places_the_box_around_the_reference_point) {
  struct tcase {
    UINT align;
    const char* name;
  };
  const tcase cases[] = {
      {TA_LEFT | TA_TOP, "left top"},         {TA_CENTER | TA_TOP, "centre top"},
      {TA_RIGHT | TA_TOP, "right top"},       {TA_LEFT | TA_BOTTOM, "left bottom"},
      {TA_CENTER | TA_BOTTOM, "centre bottom"}, {TA_RIGHT | TA_BOTTOM, "right bottom"},
      {TA_LEFT | TA_BASELINE, "left baseline"},
  };
  const char* text = "-0.8";
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.name);
    tgdi_canvas canvas(200, 100);
    paint_all(canvas, 200, 100, blue);
    HDC dc = canvas.dc();
    SIZE size = extent(dc, text);
    // SetTextAlign() returns the former setting. Each case has its own canvas, so that is the
    // default every time.
    EXPECT_EQ(SetTextAlign(dc, c.align), TA_LEFT | TA_TOP);
    EXPECT_EQ(GetTextAlign(dc), c.align);
    text_out(dc, 100, 50, text);
    RECT box = canvas.ink_box(blue);
    EXPECT_EQ(box.right - box.left, size.cx);
    EXPECT_EQ(box.bottom - box.top, size.cy);
    // The flags share bits: TA_CENTER includes the bit of TA_RIGHT. The whole field has to be
    // masked and compared, since a test for the TA_RIGHT bit alone would also match centred text.
    // TA_BASELINE and TA_BOTTOM overlap in the same way.
    switch (c.align & TA_CENTER) {
      case TA_CENTER:
        // The half width is rounded down, so a text 31 pixels wide would start at 100 - 15 = 85.
        EXPECT_EQ(box.left, 100 - size.cx / 2);
        break;
      case TA_RIGHT:
        // The right side of the box is excluded, so the last column of the text is 99.
        EXPECT_EQ(box.right, 100);
        break;
      default:
        EXPECT_EQ(box.left, 100);
    }
    switch (c.align & TA_BASELINE) {
      case TA_BOTTOM:
        EXPECT_EQ(box.bottom, 50);
        break;
      case TA_BASELINE:
        // The baseline runs through the box, with the ascent above it and the descent below.
        EXPECT_LT(box.top, 50);
        EXPECT_GT(box.bottom, 50);
        EXPECT_LT(box.bottom - 50, 50 - box.top) << "more ascent than descent";
        break;
      default:
        EXPECT_EQ(box.top, 50);
    }
  }
}

TEST(gdi_text, transparent_mode_leaves_the_background) {
  tgdi_canvas canvas(100, 40);
  paint_all(canvas, 100, 40, blue);
  EXPECT_EQ(SetBkMode(canvas.dc(), TRANSPARENT), OPAQUE);
  const char* texts[] = {"XX.XXXX", "Wavelet", "fi ff", "-0.8"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Painted over again for each text, or the letters of the previous one would still count as
    // ink.
    paint_all(canvas, 100, 40, blue);
    text_out(canvas.dc(), 5, 5, text);
    RECT box = canvas.ink_box(blue);
    // White is absent: only the letters were drawn, and blue shows between them.
    EXPECT_EQ(colours_in(canvas, box), (std::set<COLORREF>{blue, black}));
    // The letters stay inside the box the extent promises.
    SIZE size = extent(canvas.dc(), text);
    EXPECT_GE(box.left, 5);
    EXPECT_LE(box.right, 5 + size.cx);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 5 + size.cy);
    // A lower bound, so that a text with most of its letters missing does not pass the limits
    // above.
    EXPECT_GT(box.right - box.left, size.cx / 2);
  }
}

TEST(gdi_text, colours_follow_the_context_and_its_palette) {
  tgdi_canvas canvas(100, 40);
  HDC dc = canvas.dc();
  EXPECT_EQ(SetTextColor(dc, RGB(255, 0, 0)), black);
  EXPECT_EQ(SetBkColor(dc, RGB(0, 255, 0)), white);
  text_out(dc, 0, 0, "ZT");
  // Neither colour is white, so on this untouched canvas ink_box() finds the whole text box
  // without a blue ground.
  EXPECT_EQ(colours_in(canvas, canvas.ink_box()), (std::set<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0)}));

  // One entry is part of LOGPALETTE and three more make four. Only entry 3 is set; the others stay
  // zero.
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 4;
  reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry))[3] = {7, 8, 9, 0};
  tgdi_object palette(CreatePalette(lp));
  tgdi_canvas second(100, 40);
  tpalette_guard select(second.dc(), palette.get());
  SetTextColor(second.dc(), PALETTEINDEX(3));
  text_out(second.dc(), 0, 0, "ZT");
  // The background is white like the canvas, so here ink_box() closes in on the letters alone. The
  // white in the set comes from the gaps around them.
  EXPECT_EQ(colours_in(second, second.ink_box()), (std::set<COLORREF>{RGB(7, 8, 9), white}));
}

TEST(gdi_text, opaque_clipped_text_erases_what_stood_there) {
  // A status line rewritten in place: the new text wipes out the old.
  tgdi_canvas canvas(120, 40);
  HDC dc = canvas.dc();
  SIZE cell = extent(dc, "XX.XXXX");
  // The box is sized by a sample string, not by the texts written into it, so those may be
  // narrower or wider than the box.
  RECT box{4, 10, 4 + cell.cx, 10 + cell.cy};
  const char* old_text = "88 of 88";
  const char* new_text = " 5 of  5";
  ExtTextOut(dc, 4, 10, ETO_OPAQUE | ETO_CLIPPED, &box, old_text, UINT(std::strlen(old_text)), nullptr);
  ExtTextOut(dc, 4, 10, ETO_OPAQUE | ETO_CLIPPED, &box, new_text, UINT(std::strlen(new_text)), nullptr);

  // This canvas gets only the new text. If the two match pixel for pixel, nothing of the old text
  // is left on the first one.
  tgdi_canvas fresh(120, 40);
  ExtTextOut(fresh.dc(), 4, 10, ETO_OPAQUE | ETO_CLIPPED, &box, new_text, UINT(std::strlen(new_text)), nullptr);
  for (int y = 0; y < 40; ++y) {
    // ASSERT stops at the first difference, where EXPECT could report up to 120 * 40 = 4800 of
    // them.
    for (int x = 0; x < 120; ++x) ASSERT_EQ(canvas.at(x, y), fresh.at(x, y)) << x << ", " << y;
  }
  // Nothing reaches outside the clip box, however long the text.
  const char* long_text = "a much longer text than the box";
  ExtTextOut(dc, 4, 10, ETO_OPAQUE | ETO_CLIPPED, &box, long_text, UINT(std::strlen(long_text)), nullptr);
  RECT ink = canvas.ink_box();
  EXPECT_GE(ink.left, box.left);
  EXPECT_LE(ink.right, box.right);
  EXPECT_GE(ink.top, box.top);
  EXPECT_LE(ink.bottom, box.bottom);
}

TEST(gdi_text, eto_opaque_fills_its_rectangle_even_in_transparent_mode) {
  tgdi_canvas canvas(60, 30);
  paint_all(canvas, 60, 30, blue);
  HDC dc = canvas.dc();
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, RGB(255, 255, 0));
  RECT area{5, 5, 50, 25};
  // With a count of 0 no letters are drawn, so the fill comes from ETO_OPAQUE alone. It uses the
  // background colour although the mode is transparent.
  ExtTextOut(dc, 8, 8, ETO_OPAQUE, &area, "", 0, nullptr);
  EXPECT_EQ(colours_in(canvas, area), (std::set<COLORREF>{RGB(255, 255, 0)}));
  EXPECT_EQ(canvas.at(4, 5), blue);
  // Column 50 is the right side of the rectangle and is excluded; row 24 is its last row.
  EXPECT_EQ(canvas.at(50, 24), blue);
}

TEST(gdi_text, spacing_array_sets_each_advance) {
  tgdi_canvas canvas(200, 30);
  paint_all(canvas, 200, 30, blue);
  const int spacing[] = {20, 20, 20};
  ExtTextOut(canvas.dc(), 10, 0, 0, nullptr, "III", 3, spacing);
  RECT box = canvas.ink_box(blue);
  EXPECT_EQ(box.left, 10);
  // Three advances of 20 from column 10 end at 10 + 3 * 20 = 70, whatever the natural width of the
  // letters.
  EXPECT_EQ(box.right, 70) << "the opaque box spans the given advances";
}

TEST(gdi_text, created_fonts_follow_height_and_weight) {
  tgdi_canvas canvas(10, 10);
  HDC dc = canvas.dc();
  LOGFONT lf{};
  // A negative height asks for the height of the characters without the leading above them, so the
  // measured cell may be higher than 12 but not lower.
  lf.lfHeight = -12;
  tgdi_object small(CreateFontIndirect(&lf));
  lf.lfWeight = FW_BOLD;
  tgdi_object bold(CreateFontIndirect(&lf));
  // The same structure is used again, so the tall font is bold as well.
  lf.lfHeight = 30;
  tgdi_object tall(CreateFontIndirect(&lf));
  // Measured before any guard selects a font, so this is the system font, and the last check
  // compares with it.
  SIZE system_size = extent(dc, "Wavelet");
  SIZE small_size{}, bold_size{}, tall_size{};
  {
    tselect_guard select(dc, small.get());
    small_size = extent(dc, "Wavelet");
  }
  {
    tselect_guard select(dc, bold.get());
    bold_size = extent(dc, "Wavelet");
  }
  {
    tselect_guard select(dc, tall.get());
    tall_size = extent(dc, "Wavelet");
  }
  EXPECT_LT(small_size.cy, system_size.cy);
  EXPECT_GE(small_size.cy, 12);
  EXPECT_EQ(bold_size.cy, small_size.cy);
  // Weight changes the width of the text but, by the check above, not its height.
  EXPECT_GT(bold_size.cx, small_size.cx);
  EXPECT_NEAR(tall_size.cy, 30, 1) << "a positive height is the cell height";
  EXPECT_EQ(extent(dc, "Wavelet").cx, system_size.cx) << "the guard put the system font back";
}

TEST(gdi_text, escapement_900_writes_upward) {
  tgdi_canvas canvas(120, 200);
  paint_all(canvas, 120, 200, blue);
  HDC dc = canvas.dc();
  LOGFONT lf = y_label_font();
  tgdi_object font(CreateFontIndirect(&lf));
  tselect_guard select(dc, font.get());
  SIZE size = extent(dc, "Amplitude");
  SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
  text_out(dc, 60, 100, "Amplitude");
  RECT box = canvas.ink_box(blue);
  // The box lies on its side: as wide as the text is high, as high as it is long.
  EXPECT_EQ(box.right - box.left, size.cy);
  EXPECT_EQ(box.bottom - box.top, size.cx);
  // Bottom-aligned: the foot of the letters is on the reference column.
  EXPECT_EQ(box.right, 60);
  // Halving an odd length loses half a pixel, hence the tolerance.
  EXPECT_NEAR((box.top + box.bottom) / 2.0, 100, 1.0);
  EXPECT_EQ(colours_in(canvas, box), (std::set<COLORREF>{white, black}));
  // The text runs upward: its first letter is at the bottom of the box.
  tgdi_canvas a_only(120, 200);
  paint_all(a_only, 120, 200, blue);
  {
    // The font is still selected into the first canvas. Unlike a bitmap, it may serve several
    // contexts at once.
    tselect_guard select_again(a_only.dc(), font.get());
    SetTextAlign(a_only.dc(), TA_LEFT | TA_BOTTOM);
    text_out(a_only.dc(), 60, 100, "A");
  }
  RECT first = a_only.ink_box(blue);
  // Left-aligned upward text starts at the reference point and grows towards smaller y, so the
  // first letter has its lower end at row 100.
  EXPECT_EQ(first.bottom, 100);
  EXPECT_EQ(first.right, 60);
}

// Draws a small graph the way the plot window does and leaves it as a PNG.
TEST(gdi_text, graph_picture) {
  const int width = 400, height = 300;
  tgdi_canvas canvas(width, height);
  HDC dc = canvas.dc();
  // Equal window and viewport extents keep the scale at one, so logical coordinates below are also
  // pixels of the picture.
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 2, 2, nullptr);
  SetViewportExtEx(dc, 2, 2, nullptr);
  SIZE cell = extent(dc, "XX.XXXX");
  // The margins come from the measured cell. With a height of 16 the lower edge is 300 - 2 * 16 -
  // 4 = 264, which leaves room for the tick numbers and the axis title below it.
  const int start_col = 70, end_col = width - cell.cx - 10, start_row = 22, end_row = height - 2 * cell.cy - 4;
  {
    tgdi_object pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    tselect_guard select(dc, pen.get());
    MoveToEx(dc, start_col, start_row, nullptr);
    LineTo(dc, end_col, start_row);
    LineTo(dc, end_col, end_row);
    LineTo(dc, start_col, end_row);
    LineTo(dc, start_col, start_row);
  }
  char number[16];
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  for (int i = 0; i <= 8; ++i) {
    // Nine ticks run from start_col + 2 for i = 0 to end_col - 2 for i = 8. Multiplying before
    // dividing keeps the rounding error from adding up along the axis.
    int col = start_col + 2 + i * (end_col - start_col - 4) / 8;
    MoveToEx(dc, col, end_row + 4, nullptr);
    LineTo(dc, col, end_row - 4);
    {
      // The gray pen lasts only for this scope, so the next tick mark is drawn with the context's
      // own pen again.
      tgdi_object grid(CreatePen(PS_SOLID, 1, RGB(192, 192, 192)));
      tselect_guard select(dc, grid.get());
      MoveToEx(dc, col, start_row + 1, nullptr);
      // The end point is left out, so the grid line stops at end_row - 2, clear of the frame.
      LineTo(dc, col, end_row - 1);
    }
    std::snprintf(number, sizeof number, "%5.0f", i * 100.0);
    text_out(dc, col, end_row + 4, number);
  }
  SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
  text_out(dc, (end_col - start_col) / 2 + start_col, start_row - 4, "Daub4 Wavelet");
  SetTextColor(dc, RGB(0, 0, 255));
  // Bottom alignment is still in force, so passing the picture's height puts the title on its
  // lower edge.
  text_out(dc, (start_col + end_col) / 2, height, "Sample");
  {
    LOGFONT lf = y_label_font();
    tgdi_object font(CreateFontIndirect(&lf));
    tselect_guard select(dc, font.get());
    SIZE label = extent(dc, "Amplitude");
    // For upward text the bottom of the letters faces right, so the label ends half its own height
    // to the left of the frame.
    text_out(dc, start_col - label.cy / 2, (start_row + end_row) / 2, "Amplitude");
  }
  int previous_x = start_col + 2, previous_y = (start_row + end_row) / 2;
  for (int x = start_col + 3; x < end_col - 2; ++x) {
    // A wave with a period of 40 columns around the middle row, which is 143 if the cell is 16
    // high. At x = 50, x / 20 is even and 60 * 10 / 20 = 30 lifts the point to 113; at x = 70 it
    // is odd and the point falls to 173. At each multiple of 20 the curve jumps back to the
    // middle.
    int y = (start_row + end_row) / 2 - ((x / 20) % 2 == 0 ? 60 : -60) * (x % 20) / 20;
    // A new pen for every segment: each pass through the loop creates, selects, restores and
    // deletes one.
    tgdi_object pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    tselect_guard select(dc, pen.get());
    MoveToEx(dc, previous_x, previous_y, nullptr);
    LineTo(dc, x, y);
    // The next segment starts at the end point this one left out, so the curve has no gaps.
    previous_x = x;
    previous_y = y;
  }
  // The text colour has been blue since the axis title, and the alignment is still centred at the
  // bottom, so both are set again for the status line.
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  RECT status{1, 219, 1 + cell.cx, 219 + cell.cy};
  ExtTextOut(dc, 1, 219, ETO_OPAQUE | ETO_CLIPPED, &status, " 5 of  5", 8, nullptr);

  std::string path = picture_path("gdi_graph.png");
  EXPECT_TRUE(save_dc_png(dc, path.c_str())) << path;
  // Both calls use the same path, so the file from the bitmap takes the place of the one from the
  // context.
  EXPECT_TRUE(save_bitmap_png(canvas.bitmap(), path.c_str()));
  // A folder that cannot be written to is reported as false.
  EXPECT_FALSE(save_dc_png(dc, "/nonexistent-folder/x.png"));
}
