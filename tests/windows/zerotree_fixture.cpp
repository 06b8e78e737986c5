/*
 * Gives window tests zerotree encoder and decoder windows that record what they draw. A test
 * starts the frame with a kinds table row whose manager factory is replaced; that manager creates
 * a noting window, whose show_gray_image runs the base display first and then has note check the
 * status text on screen and append a tdisplay. All entries go to the one list behind displays(),
 * which lives as long as the process, so earlier entries stay until a caller clears them.
 */
#include "zerotree_fixture.h"

#include <cstring>

#include "dialogs/input_functions.h"
#include "platform/gdi_guard.h"
#include "platform/win_gdi.h"
#include "windows/bit_plane_header.h"
#include "windows/choose_bmp_file.h"
#include "zerotree/koz_header.h"

std::vector<tdisplay>& displays() {
  static std::vector<tdisplay> all;
  return all;
}

::testing::AssertionResult shows_text(HWND window, int x, int y, const std::string& text) {
  HDC screen = GetDC(window);
  SIZE extent{};
  GetTextExtentPoint32(screen, text.c_str(), static_cast<int>(text.size()), &extent);
  // A new memory context draws black on opaque white in the default font, so window text in
  // another font or colour is reported as a mismatch.
  HDC memory = CreateCompatibleDC(screen);
  // Made from the window's context, because a fresh memory context holds a monochrome bitmap and
  // would yield another one.
  HBITMAP picture = CreateCompatibleBitmap(screen, extent.cx, extent.cy);
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  {
    // The enclosing block ends this guard before DeleteObject runs, since GDI does not delete a
    // bitmap still selected into a context.
    tselect_guard select(memory, picture);
    RECT all{0, 0, extent.cx, extent.cy};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOut(memory, 0, 0, text.c_str(), static_cast<int>(text.size()));
    int inked = 0;
    for (int dy = 0; dy < extent.cy && result; ++dy) {
      for (int dx = 0; dx < extent.cx; ++dx) {
        const COLORREF expected = GetPixel(memory, dx, dy);
        if (expected != RGB(255, 255, 255)) ++inked;
        const COLORREF seen = GetPixel(screen, x + dx, y + dy);
        if (seen == CLR_INVALID) break;  // past the client area
        if (seen != expected) {
          result = ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << dx
                                                 << ", " << dy << ") is " << std::hex << seen << ", not " << expected;
          break;
        }
      }
    }
    // A reference without ink, such as a string of spaces, would match any blank area and prove
    // nothing, so it fails.
    if (result && inked == 0) result = ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
  }
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return result;
}

std::string status_text(int bit_plane, int bit_plane_total) {
  char text[32];
  // Both numbers are padded to two places, so 3 and 9 give " 3 of  9"; shows_text compares pixels,
  // so the padding counts.
  std::snprintf(text, sizeof text, "%2d of %2d", bit_plane, bit_plane_total);
  return text;
}

::testing::AssertionResult drew(const tdisplay& display, const timage& image) {
  std::size_t at = 0;
  // Checked first so that the running index stays in range: a 7 x 13 image needs 91 entries, and
  // its pixel (2, 1) is entry 13.
  if (display.pixels.size() != static_cast<std::size_t>(image.rows) * image.cols)
    return ::testing::AssertionFailure() << display.pixels.size() << " pixels drawn";
  for (int i = 1; i <= image.rows; ++i)
    for (int j = 1; j <= image.cols; ++j, ++at)
      if (display.pixels[at] != image.pixels[i][j])
        return ::testing::AssertionFailure() << "pass " << display.bit_plane << ": pixel (" << i << ", " << j << ")";
  return ::testing::AssertionSuccess();
}

namespace {

std::vector<unsigned char> pixels_of(const timage& image) {
  std::vector<unsigned char> pixels;
  // Rows and columns start at 1, so each copy skips element 0 of its row.
  for (int i = 1; i <= image.rows; ++i) pixels.insert(pixels.end(), image.pixels[i] + 1, image.pixels[i] + 1 + image.cols);
  return pixels;
}

void note(HWND hwnd, const graph_window_struct& gw, const timage& image, int bit_plane, int bit_plane_total,
          bool status) {
  // Read before control returns to the window, while this pass's status is still on screen.
  const bool shown = status && shows_text(hwnd, gw.iter_col, gw.iter_row_2, status_text(bit_plane, bit_plane_total));
  displays().push_back({bit_plane, bit_plane_total, shown, pixels_of(image)});
}

class tnoting_encoder_manager : public twavelet_zerotree_window_manager {
 public:
  using twavelet_zerotree_window_manager::twavelet_zerotree_window_manager;
  int respond_wm_create(HWND hwnd_) override {
    set_parent_windows(hwnd_);
    std::string name;
    if (!choose_bmp_file(hwnd_client, "Bitmap File", name)) {
      // An MDI child is closed through its client window; no window object has been registered for
      // it at this point.
      SendMessage(hwnd_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
      return 1;
    }
    return register_child(hwnd_, std::make_unique<tnoting_encoder_window>(hwnd_, this, name.c_str()));
  }
};

class tnoting_decoder_manager : public tdecode_zerotree_window_manager {
 public:
  using tdecode_zerotree_window_manager::tdecode_zerotree_window_manager;
  int respond_wm_create(HWND hwnd_) override {
    set_parent_windows(hwnd_);
    char name[4096] = {};
    if (get_file_name_dlg(hwnd_client, koz_file_pattern, koz_open_title, name, sizeof name - 1, file_dlg_open) ==
        0) {
      SendMessage(hwnd_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd_), 0);
      return 1;
    }
    return register_child(hwnd_, std::make_unique<tnoting_decoder_window>(hwnd_, this, name));
  }
};

std::unique_ptr<tmdi_manager> make_noting_encoder_manager(const tmanager_context& context) {
  return std::make_unique<tnoting_encoder_manager>(context.instance, context.frame, nullptr, "ZENCChild");
}
std::unique_ptr<tmdi_manager> make_noting_decoder_manager(const tmanager_context& context) {
  return std::make_unique<tnoting_decoder_manager>(context.instance, context.frame, nullptr, "ZDECChild");
}

}  // namespace

int tnoting_encoder_window::show_gray_image(timage* image) {
  const int shown = twavelet_zerotree_window::show_gray_image(image);
  // A display without the legend leaves no entry at all.
  if (shown && show_legend) note(hwnd, graph_window, *image, bit_plane, bit_plane_total, true);
  return shown;
}

int tnoting_decoder_window::show_gray_image(timage* image) {
  const int shown = tdecode_zerotree_window::show_gray_image(image);
  // Unlike the encoder, this records each successful display; when show_progressive is zero,
  // status_shown is false without the screen being read.
  if (shown) note(hwnd, graph_window, *image, bit_plane, bit_plane_total, show_progressive != 0);
  return shown;
}

tmdi_kind noting_encoder_kind() {
  // A copy, so the program's own table keeps its factory while class, menu and command stay the
  // same here.
  tmdi_kind row = mdi_kinds[zerotree_encoder_kind];
  row.make_manager = make_noting_encoder_manager;
  return row;
}

tmdi_kind noting_decoder_kind() {
  tmdi_kind row = mdi_kinds[zerotree_decoder_kind];
  row.make_manager = make_noting_decoder_manager;
  return row;
}

std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string kor_ok(const std::vector<std::string>& arguments) {
  const tkor_run run = run_kor(arguments);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
  // failed run the output is still returned.
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run.out;
}
