/*
 * Places the texts around the border at the rows and columns graph_layout stored, as the setup's
 * flags ask. A scoped guard gives each block the alignment its anchor point assumes. The rotated
 * label comes last and takes the text colour set at the start of graph_x_y_labels.
 */
#include "plot/graph_labels.h"

#include <cstring>

#include "platform/gdi_guard.h"
#include "plot/graph_setup.h"
#include "plot/graph_text.h"
#include "plot/graph_window_struct.h"
#include "plot/text_align_guard.h"

// Both angles count tenths of a degree, hence 900 for 90.
const LOGFONT y_label_font = {-12, 0, 900, 900, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, ""};

namespace {

void write_y_axis_label(graph_setup_rec* setup, graph_window_struct* gw) {
  tgdi_object font(CreateFontIndirect(&y_label_font));
  // Declared after the font and so destroyed before it; a font must not be deleted while still
  // selected.
  tselect_guard select(gw->hdc, font.get());
  const char* label = setup->y_axis_label;
  SIZE extent{0, 0};
  GetTextExtentPoint(gw->hdc, label, static_cast<int>(std::strlen(label)), &extent);
  ttext_align_guard align(gw->hdc, TA_CENTER | TA_BOTTOM);
  // The measured height ignores the rotation, so for upward text it spans columns; half of it is
  // the gap to the border.
  write_text(gw->hdc, gw->start_col - extent.cy / 2, gw->mid_row, label);
}

}  // namespace

void display_title(graph_setup_rec* setup, graph_window_struct* gw) {
  if (!setup->show_title) return;
  ttext_align_guard align(gw->hdc, TA_CENTER | TA_BOTTOM);
  write_text(gw->hdc, (gw->end_col - gw->start_col) / 2 + gw->start_col, gw->title_row, setup->graph_title);
}

void graph_x_y_labels(graph_setup_rec* setup, graph_window_struct* gw) {
  SetTextColor(gw->hdc, setup->text_color);
  if (setup->show_x_max_min) {
    ttext_align_guard align(gw->hdc, TA_CENTER | TA_TOP);
    write_centred_number(gw->hdc, gw->first_col, gw->x_label_row, setup->x_display_len, setup->x_display_dec_places,
                 gw->win_x_min);
    write_centred_number(gw->hdc, gw->last_col, gw->x_label_row, setup->x_display_len, setup->x_display_dec_places,
                 gw->win_x_max);
  }
  if (setup->label_x_axis) {
    ttext_align_guard align(gw->hdc, TA_CENTER | TA_BOTTOM);
    write_text(gw->hdc, gw->mid_col, gw->client_rect.bottom, setup->x_axis_label);
  }
  if (setup->show_y_max_min) {
    ttext_align_guard align(gw->hdc, TA_LEFT | TA_BOTTOM);
    // Bottom-aligned: with a text height of 16 and y_margin 4, the number ends 8 pixels below
    // first_row and so is centred on it.
    write_number(gw->hdc, gw->y_label_col, gw->first_row + 2 * gw->y_margin, setup->y_display_len,
                 setup->y_display_dec_places, gw->win_y_max);
    write_number(gw->hdc, gw->y_label_col, gw->last_row + gw->y_margin, setup->y_display_len,
                 setup->y_display_dec_places, gw->win_y_min);
  }
  if (setup->label_y_axis) write_y_axis_label(setup, gw);
}
