// The drawing context of a graph window: the layout to the pixel from a
// client size and a text extent, the same layout through a real window's
// context, the context's mapping, and the primitives on a canvas.

#include "plot/graph_window_struct.h"

#include <gtest/gtest.h>

#include "../platform/gdi_test_canvas.h"
#include "platform/headless.h"
#include "platform/win_gdi.h"
#include "platform/win_user.h"
#include "plot/graph_primitives.h"
#include "plot/vga_colors.h"

namespace {

// The first four members are the input (client size and text extent), the rest the expected
// figures. The table fills them by position, so a member added or moved here shifts the values of
// each case.
struct tlayout_case {
  int width, height, cx, cy;
  int x_margin, y_margin, start_col, end_col, start_row, title_row, end_row;
  int first_col, last_col, first_row, last_row, no_of_rows, no_of_cols, mid_col, mid_row;
  int iter_row_1, iter_row_2, iter_col, x_label_row, y_label_col;
};

// How the figures hang together, in the first case: first_col 72 to last_col 332 counts both ends,
// so no_of_cols is 332 - 72 + 1 = 261, and rows 24 to 262 give 239. Middles round up at a half: in
// the second case start_col 35 and end_col 188 give 111.5, stored as 112.
const tlayout_case layout_cases[] = {
    // 300 x 0.62 as a float product lies just above 186: iter_row_1 is 187.
    {400, 300, 56, 16, 5, 4, 70, 334, 22, 18, 264, 72, 332, 24, 262, 239, 261, 202, 143, 187, 219, 1, 268, 339},
    // The margins never fall below 2; 200 x 0.175f = 34.99.. gives 35, 100 x 0.62f = 62.00.. gives 63.
    {200, 100, 8, 6, 2, 2, 35, 188, 9, 7, 86, 36, 187, 10, 85, 76, 152, 112, 48, 63, 75, 1, 88, 190},
    // Too small a client: the plot is degenerate, nothing guards against it.
    {40, 30, 56, 16, 5, 4, 7, -26, 17, 13, -6, 9, -28, 19, -8, -26, -36, -9, 6, 19, 51, 1, -2, -21},
};

// Registers the window class on the first call and creates a window of it on each call; a class
// name can be registered just once per process, hence the static flag. If registration fails the
// flag stays false and the next call tries again. Width and height are the outer size, frame
// included, so the client area is smaller. The caller destroys the window.
HWND make_plain_window(int width, int height) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "GraphContextTest";
    registered = RegisterClass(&wc) != 0;
  }
  return CreateWindowEx(0, "GraphContextTest", "graph", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                        nullptr, nullptr);
}

}  // namespace

TEST(graph_layout, figures_from_client_size_and_text_extent) {
  for (const tlayout_case& c : layout_cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", text " << c.cx << " x " << c.cy);
    // No window is needed: graph_layout works from the rectangle and the text extent alone, which
    // makes the figures independent of the screen and its fonts.
    graph_window_struct gw = make_graph_window_struct(nullptr);
    graph_layout(&gw, RECT{0, 0, c.width, c.height}, SIZE{c.cx, c.cy});
    EXPECT_EQ(gw.client_width, c.width);
    EXPECT_EQ(gw.client_height, c.height);
    EXPECT_EQ(gw.x_margin, c.x_margin);
    EXPECT_EQ(gw.y_margin, c.y_margin);
    EXPECT_EQ(gw.x_tic_len, c.x_margin);
    EXPECT_EQ(gw.y_tic_len, c.y_margin);
    EXPECT_EQ(gw.start_col, c.start_col);
    EXPECT_EQ(gw.end_col, c.end_col);
    EXPECT_EQ(gw.start_row, c.start_row);
    EXPECT_EQ(gw.title_row, c.title_row);
    EXPECT_EQ(gw.end_row, c.end_row);
    EXPECT_EQ(gw.first_col, c.first_col);
    EXPECT_EQ(gw.last_col, c.last_col);
    EXPECT_EQ(gw.first_row, c.first_row);
    EXPECT_EQ(gw.last_row, c.last_row);
    EXPECT_EQ(gw.no_of_rows, c.no_of_rows);
    EXPECT_EQ(gw.no_of_cols, c.no_of_cols);
    EXPECT_EQ(gw.mid_col, c.mid_col);
    EXPECT_EQ(gw.mid_row, c.mid_row);
    EXPECT_EQ(gw.iter_row_1, c.iter_row_1);
    EXPECT_EQ(gw.iter_row_2, c.iter_row_2);
    EXPECT_EQ(gw.iter_col, c.iter_col);
    EXPECT_EQ(gw.x_label_row, c.x_label_row);
    EXPECT_EQ(gw.y_label_col, c.y_label_col);
    // The plot area lies inside the border. A RECT excludes its right and bottom edge, so left and
    // top need the + 1 while right and bottom are the border's own column and row: in the first
    // case columns 71 to 333.
    EXPECT_EQ(gw.plot_rect.left, c.start_col + 1);
    EXPECT_EQ(gw.plot_rect.top, c.start_row + 1);
    EXPECT_EQ(gw.plot_rect.right, c.end_col);
    EXPECT_EQ(gw.plot_rect.bottom, c.end_row);
    EXPECT_EQ(gw.iter_rect.left, c.iter_col);
    EXPECT_EQ(gw.iter_rect.right, c.iter_col + c.cx);
    EXPECT_EQ(gw.iter_rect.top, c.iter_row_2);
    // The rectangle is one text extent in size, with its top on the second iteration row: 219 to
    // 235 in the first case.
    EXPECT_EQ(gw.iter_rect.bottom, c.iter_row_2 + c.cy);
    EXPECT_EQ(gw.text_size.cx, c.cx);
    EXPECT_EQ(gw.text_size.cy, c.cy);
  }
}

TEST(graph_setup_context, lays_out_the_window_with_its_font_and_keeps_the_context) {
  HWND window = make_plain_window(500, 400);
  ASSERT_NE(window, nullptr);
  graph_window_struct gw = make_graph_window_struct(window);
  ASSERT_EQ(graph_setup(&gw), 1);
  ASSERT_NE(gw.hdc, nullptr);

  // The expected layout is worked out from what the window really has: its client area, and the
  // extent of the sample text measured in the context graph_setup prepared. Fixed numbers would
  // depend on the frame and the font of the machine.
  RECT client{};
  GetClientRect(window, &client);
  SIZE text{};
  GetTextExtentPoint(gw.hdc, "XX.XXXX", 7, &text);
  EXPECT_GT(text.cx, 0);
  graph_window_struct expected = make_graph_window_struct(window);
  graph_layout(&expected, client, text);
  EXPECT_EQ(gw.plot_rect.left, expected.plot_rect.left);
  EXPECT_EQ(gw.plot_rect.bottom, expected.plot_rect.bottom);
  EXPECT_EQ(gw.iter_row_2, expected.iter_row_2);
  EXPECT_EQ(gw.y_label_col, expected.y_label_col);
  EXPECT_EQ(gw.client_width, client.right);

  // One logical unit is one pixel with the origin at the top-left corner.
  EXPECT_EQ(GetMapMode(gw.hdc), MM_ISOTROPIC);
  SetPixel(gw.hdc, 7, 9, RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(gw.hdc, 7, 9), RGB(255, 0, 0));

  // A second setup keeps the context it holds.
  HDC held = gw.hdc;
  ASSERT_EQ(graph_setup(&gw), 1);
  EXPECT_EQ(gw.hdc, held);
  // The context is released before its window is destroyed, and the handle is cleared, which is
  // what makes the second call harmless.
  release_dc(&gw);
  EXPECT_EQ(gw.hdc, nullptr);
  release_dc(&gw);  // nothing held: nothing happens
  DestroyWindow(window);
}

TEST(graph_setup_context, without_a_context_says_so_and_draws_nothing) {
  tscripted_user user;
  // Makes a message box that was not announced fail the test.
  user.boxes().on_unexpected = [](const std::string& what) { ADD_FAILURE() << "not scripted: " << what; };
  HWND window = make_plain_window(200, 150);
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);  // a dead window has no client area to draw on
  graph_window_struct gw = make_graph_window_struct(window);
  // Has to come before graph_setup, which shows the box during the call.
  user.boxes().expect("UWGRSET", "Problem getting DC for this window!");
  EXPECT_EQ(graph_setup(&gw), 0);
  EXPECT_EQ(gw.hdc, nullptr);
  ASSERT_EQ(user.boxes().shown().size(), 1u);
  EXPECT_EQ(user.boxes().shown()[0].style, unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION));
}

TEST(graph_primitives, one_pixel_rect_lines_and_clearing) {
  tgdi_canvas canvas(40, 30);
  graph_window_struct gw = make_graph_window_struct(nullptr);
  gw.hdc = canvas.dc();
  // graph_layout is not called here, so the client rectangle is set by hand for clear_window.
  gw.client_rect = RECT{0, 0, 40, 30};

  // Both corners belong to the rectangle, unlike a RECT: equal corners paint one pixel, and 2..4
  // by 3..5 paints 3 x 3 = 9.
  color_rect(canvas.dc(), 10, 10, 10, 10, RGB(0, 0, 255));
  ASSERT_EQ(canvas.painted(RECT{0, 0, 40, 30}).size(), 1u);
  EXPECT_EQ(canvas.at(10, 10), RGB(0, 0, 255));
  color_rect(canvas.dc(), 2, 3, 4, 5, RGB(0, 255, 0));
  // The box spans all ink on the canvas, the blue pixel included, so just its left and top say
  // something about the green rectangle: nothing was painted left of or above it.
  const RECT box = canvas.ink_box();
  EXPECT_EQ(canvas.painted(RECT{2, 3, 5, 6}).size(), 9u);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 3);

  clear_window(&gw);
  EXPECT_TRUE(canvas.painted(RECT{0, 0, 40, 30}).empty());

  // A coloured line paints its start pixel and not its end point, and
  // leaves the context's own pen selected.
  HGDIOBJ pen_before = SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  draw_color_line(&gw, 5, 20, 15, 20, RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(5, 20), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(14, 20), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(15, 20), RGB(255, 255, 255));
  line(&gw, 5, 25, 8, 25);
  EXPECT_EQ(canvas.at(7, 25), RGB(0, 0, 0));
  // Ten red pixels, columns 5 to 14, and three black ones, columns 5 to 7.
  EXPECT_EQ(canvas.painted(RECT{0, 0, 40, 30}).size(), 13u);
  SelectObject(canvas.dc(), pen_before);
}

// An index beyond the table wraps round, 16 giving the colour of 0. Negative ones need care, since
// % in C++ keeps the sign: -1 % 16 is -1, which would read before the table.
TEST(vga_colors, table_and_index_reduction) {
  EXPECT_EQ(vga_to_rgb_color(7), RGB(192, 192, 192));
  EXPECT_EQ(vga_to_rgb_color(6), RGB(64, 0, 0));
  EXPECT_EQ(vga_to_rgb_color(16), vga_to_rgb_color(0));
  EXPECT_EQ(vga_to_rgb_color(-1), RGB(255, 255, 255));
  EXPECT_EQ(vga_to_rgb_color(-16), RGB(0, 0, 0));
  // The combined table and the three component tables hold the same colours separately, so a
  // change to one must be made in the other too.
  for (int i = 0; i < vga_color_count; ++i) {
    EXPECT_EQ(vga_rgb_color_table[i], RGB(vga_R_color_table[i], vga_G_color_table[i], vga_B_color_table[i])) << i;
  }
}
