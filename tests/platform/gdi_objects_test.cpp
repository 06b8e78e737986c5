/*
 * Checks the lifetime and selection rules of GDI objects and the guards built on them. The tests
 * follow handles by comparing what SelectObject() and SelectPalette() return with what was
 * selected before. Several rest on one distinction: a deleted object goes on serving the context
 * that has it selected, while its handle already fails for other calls. The guard tests then show
 * that leaving a scope restores the former selection and deletes the owned object.
 */
#include <gtest/gtest.h>

#include "gdi_test_canvas.h"
#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"

namespace {

// A single entry fits into the array LOGPALETTE itself declares, so no larger block is needed.
const LOGPALETTE single_entry_palette{0x300, 1, {{1, 2, 3, 0}}};

// The handle once named a real pen, so the calls that receive it are tested with a stale value and
// not just with null.
HGDIOBJ dead_handle() {
  HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  DeleteObject(pen);
  return pen;
}

}  // namespace

TEST(gdi_objects, fresh_context_holds_the_stock_defaults) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  LOGFONT lf{};
  lf.lfHeight = -12;
  HFONT font = CreateFontIndirect(&lf);
  HPALETTE palette = CreatePalette(&single_entry_palette);

  // SelectObject() returns what was selected for that kind of object, so the first selection of
  // each kind reveals the default.
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectPalette(dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
  // Each selection hands back what the previous one put in.
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
  // With the stock objects back in place, none of the four created objects is selected any more
  // when they are deleted below.
  EXPECT_EQ(SelectPalette(dc, GetStockObject(DEFAULT_PALETTE), FALSE), palette);

  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextAlign(dc), TA_LEFT | TA_TOP);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);

  // The braced list needs a single element type, so this compiles only while the pen, brush, font
  // and palette handles share one.
  for (HGDIOBJ object : {pen, brush, font, palette}) EXPECT_TRUE(DeleteObject(object));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(gdi_objects, selection_rules_by_kind) {
  tgdi_canvas canvas(4, 4);
  // A palette may be selected like any other object.
  tgdi_object palette(CreatePalette(&single_entry_palette));
  EXPECT_EQ(SelectObject(canvas.dc(), palette.get()), GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(GetNearestColor(canvas.dc(), PALETTEINDEX(0)), RGB(1, 2, 3));
  EXPECT_EQ(SelectPalette(canvas.dc(), GetStockObject(DEFAULT_PALETTE), FALSE), palette.get());
  // A bitmap sits in one memory context at a time, never in a window context.
  HDC other = CreateCompatibleDC(canvas.dc());
  // The bitmap is still selected into the canvas, so a second context must refuse it.
  EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  HBITMAP loose = CreateCompatibleBitmap(screen, 2, 2);
  EXPECT_EQ(SelectObject(screen, loose), nullptr);
  // The same bitmap the screen context has just refused is accepted by a memory context, so the
  // refusal was down to the context and not the bitmap.
  EXPECT_NE(SelectObject(other, loose), nullptr);
  EXPECT_TRUE(ReleaseDC(nullptr, screen));
  // The context is deleted with the bitmap still selected, and that alone must free the bitmap for
  // another context.
  EXPECT_TRUE(DeleteDC(other));
  // Once its context is gone the bitmap can move on.
  HDC third = CreateCompatibleDC(nullptr);
  EXPECT_NE(SelectObject(third, loose), nullptr);
  DeleteDC(third);
  DeleteObject(loose);
}

TEST(gdi_objects, dead_handles_fail_quietly) {
  HGDIOBJ dead = dead_handle();
  tgdi_canvas canvas(4, 4);
  HDC dead_dc = CreateCompatibleDC(nullptr);
  DeleteDC(dead_dc);

  EXPECT_FALSE(DeleteObject(dead));
  EXPECT_EQ(SelectObject(canvas.dc(), dead), nullptr);
  EXPECT_EQ(SelectPalette(canvas.dc(), dead, FALSE), nullptr);
  BITMAP info{};
  EXPECT_EQ(GetObject(dead, sizeof info, &info), 0);
  EXPECT_EQ(SelectObject(dead_dc, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(GetPixel(dead_dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(dead_dc, 0, 0, 0), CLR_INVALID);
  EXPECT_FALSE(LineTo(dead_dc, 1, 1));
  EXPECT_FALSE(TextOut(dead_dc, 0, 0, "x", 1));
  // A live target does not help when the source context is dead.
  EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, dead_dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(DeleteDC(dead_dc));
  EXPECT_EQ(ReleaseDC(nullptr, dead_dc), 0);
  // Null is a valid argument here and gives a context, but a dead handle is not treated as null.
  EXPECT_EQ(CreateCompatibleDC(dead_dc), nullptr);
  RECT r{0, 0, 1, 1};
  EXPECT_EQ(FillRect(canvas.dc(), &r, dead), 0);
  // The failed copy and fill above both aimed at this pixel, so white shows that neither drew
  // before giving up.
  EXPECT_EQ(canvas.at(0, 0), RGB(255, 255, 255));
  // Stock objects are never deleted.
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  // With a null buffer GetObject() returns the size it would need, or 0 for a dead handle. That
  // makes it a simple test of whether a handle is alive, and the tests below use it that way.
  EXPECT_NE(GetObject(GetStockObject(WHITE_BRUSH), sizeof(LOGBRUSH), nullptr), 0);
}

TEST(gdi_objects, deleting_a_selected_object_keeps_the_context_drawing) {
  tgdi_canvas canvas(8, 8);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ previous = SelectObject(canvas.dc(), pen);
  EXPECT_TRUE(DeleteObject(pen));
  // The handle is dead for everyone else ...
  EXPECT_EQ(GetObject(pen, sizeof(LOGPEN), nullptr), 0);
  // ... but the context still draws with it until it is replaced.
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 3, 0);
  EXPECT_EQ(canvas.at(2, 0), RGB(255, 0, 0));
  // Replacing the pen still returns its old handle value. It can be compared, but no longer names
  // a live object.
  EXPECT_EQ(SelectObject(canvas.dc(), previous), pen);

  // A bitmap deleted while selected is still the picture the context shows.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  // A pixel can still be set and read back, so the deleted bitmap keeps its storage while it is
  // selected.
  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(0, 0, 255)), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
  EXPECT_EQ(SelectObject(dc, old), bitmap);
  // Pixel (1, 1) existed in the 3 x 3 bitmap but lies outside the default one, so this shows that
  // the selection really changed.
  EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);  // back on the 1 x 1 default
  DeleteDC(dc);
}

TEST(gdi_objects, get_object_reports_sizes) {
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 157, 209);
  BITMAP info{};
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 157);
  EXPECT_EQ(info.bmHeight, 209);
  // A buffer one byte short gives 0, not a partly filled structure.
  EXPECT_EQ(GetObject(bitmap, sizeof info - 1, &info), 0);
  DeleteObject(bitmap);

  // One entry is part of LOGPALETTE, so 255 more make 256.
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  HPALETTE palette = CreatePalette(lp);
  WORD count = 0;
  // For a palette GetObject() writes just the number of entries, as a WORD, which is why it
  // returns 2.
  EXPECT_EQ(GetObject(palette, sizeof count, &count), 2);
  EXPECT_EQ(count, 256);
  DeleteObject(palette);

  lp->palNumEntries = 0;
  EXPECT_EQ(CreatePalette(lp), nullptr);
}

TEST(gdi_objects, compatible_bitmap_sizes) {
  struct tcase {
    int width, height;
    bool made;
    LONG made_width, made_height;
  };
  // A zero side gives a 1 x 1 bitmap, even when the other side is 10. A negative side gives null,
  // and so do very large sizes: 20000 x 20000 would be 400 million pixels.
  const tcase cases[] = {
      {1, 1, true, 1, 1},        {640, 480, true, 640, 480}, {0, 10, true, 1, 1}, {10, 0, true, 1, 1},
      {-1, 10, false, 0, 0},     {40000, 1, false, 0, 0},    {20000, 20000, false, 0, 0},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, c.width, c.height);
    EXPECT_EQ(bitmap != nullptr, c.made);
    // A refused size leaves nothing to measure.
    if (bitmap == nullptr) continue;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.made_width);
    EXPECT_EQ(info.bmHeight, c.made_height);
    DeleteObject(bitmap);
  }
}

TEST(gdi_guard, puts_back_what_was_selected_and_deletes_the_new_object) {
  tgdi_canvas canvas(10, 10);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(canvas.dc(), red);
  HGDIOBJ created = nullptr;
  {
    // The owner comes before the guard, so on leaving the scope the red pen is selected again
    // first and the blue one is deleted after that.
    tgdi_object pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
    // The raw value is kept to check the handle once its owner is gone.
    created = pen.get();
    tselect_guard select(canvas.dc(), pen.get());
    EXPECT_TRUE(select.selected());
    EXPECT_EQ(select.previous(), red);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 2, 0);
  }
  EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetObject(created, sizeof(LOGPEN), nullptr), 0) << "the guarded pen is deleted";
  // The red pen is current again.
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 2, 1);
  EXPECT_EQ(canvas.at(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_PEN)), red);
  DeleteObject(red);

  // Room for two entries: the one inside LOGPALETTE and one more, which stays zero.
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  *lp = LOGPALETTE{0x300, 2, {{10, 20, 30, 0}}};
  tgdi_object palette(CreatePalette(lp));
  {
    tpalette_guard select(canvas.dc(), palette.get());
    EXPECT_EQ(select.previous(), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(GetNearestColor(canvas.dc(), PALETTEINDEX(0)), RGB(10, 20, 30));
  }
  // The default palette is back, and its entry 0 is black.
  EXPECT_EQ(GetNearestColor(canvas.dc(), PALETTEINDEX(0)), RGB(0, 0, 0));

  // A failed selection puts nothing back.
  tselect_guard nothing(canvas.dc(), dead_handle());
  EXPECT_FALSE(nothing.selected());
}

TEST(gdi_guard, owner_moves_and_resets) {
  tgdi_object a(CreateSolidBrush(RGB(1, 1, 1)));
  HGDIOBJ first = a.get();
  tgdi_object b(std::move(a));
  // The moved-from owner is empty, so the brush has one owner and is deleted once.
  EXPECT_FALSE(a);
  EXPECT_EQ(b.get(), first);
  b.reset(CreateSolidBrush(RGB(2, 2, 2)));
  // reset() deleted the brush it held before taking over the new one.
  EXPECT_EQ(GetObject(first, sizeof(LOGBRUSH), nullptr), 0);
  // After release() the owner no longer deletes the brush, so the test has to do it.
  HGDIOBJ kept = b.release();
  EXPECT_NE(GetObject(kept, sizeof(LOGBRUSH), nullptr), 0);
  DeleteObject(kept);
}
