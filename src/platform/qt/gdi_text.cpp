// Text: fonts from LOGFONT, extents, TextOut and ExtTextOut with the alignment
// flags, opaque backgrounds and rotation by the font's escapement.
//
// Every font is DejaVu Sans where the system's font configuration has it (else
// its general font), drawn without anti-aliasing, kerning or ligatures, so that
// text looks the same on every machine that has the face, a string is exactly
// as wide as its extent says, and text pixels have exactly the text colour.
// Text is UTF-8, as everywhere in the layer.

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/gdi_context.h"
#include "platform/qt/window_surface.h"

namespace {

const char* const preferred_face = "DejaVu Sans";
// The system font: 14-pixel DejaVu Sans has a 16-pixel cell, like the classic system font.
constexpr int system_pixel_size = 14;
// Cell height over character height of DejaVu Sans ((1901 + 483) / 2048).
constexpr double cell_per_em = 2384.0 / 2048.0;

// The face every font uses, found once through the font database (fontconfig).
const QString& face() {
  static const QString chosen = [] {
    platform_ensure_application();
    if (QFontDatabase::families().contains(preferred_face)) return QString(preferred_face);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return chosen;
}

QFont qfont_of(const tgdi_data* object) {
  QFont font(face());
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging | QFont::PreferNoShaping));
  font.setKerning(false);
  font.setPixelSize(system_pixel_size);
  if (object == nullptr || object->stock) return font;
  const LOGFONT& lf = object->font;
  if (lf.lfHeight < 0) {
    font.setPixelSize(static_cast<int>(-static_cast<long long>(lf.lfHeight)));
  } else if (lf.lfHeight > 0) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(lf.lfHeight / cell_per_em))));
  }
  if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::min<LONG>(lf.lfWeight, 1000)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

struct tlaid_out_text {
  QString text;
  std::vector<int> advances;  // per character
  int width = 0;
};

bool lay_out(const QFontMetrics& metrics, const char* text, int length, const int* spacing,
             tlaid_out_text& out) {
  if (length < 0 || (text == nullptr && length > 0)) return false;
  out.text = QString::fromUtf8(text, length);
  out.advances.clear();
  out.width = 0;
  for (int i = 0; i < out.text.size(); ++i) {
    int advance = spacing != nullptr ? spacing[i] : metrics.horizontalAdvance(out.text.at(i));
    out.advances.push_back(advance);
    out.width += advance;
  }
  return true;
}

BOOL draw_text(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, int length,
               const int* spacing) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr) return FALSE;
  QImage* surface = dc_surface(*state);
  if (surface == nullptr) return FALSE;
  const QFont font = qfont_of(state->font.object.get());
  const QFontMetrics metrics(font);
  tlaid_out_text laid_out;
  if (!lay_out(metrics, text, length, spacing, laid_out)) return FALSE;

  QPainter painter(surface);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  if (rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0) {
    QPoint top_left = dc_to_device(*state, rect->left, rect->top);
    QPoint bottom_right = dc_to_device(*state, rect->right, rect->bottom);
    QRect area(top_left, QSize(bottom_right.x() - top_left.x(), bottom_right.y() - top_left.y()));
    if (options & ETO_OPAQUE) painter.fillRect(area, QColor(dc_color(*state, state->back_color)));
    if (options & ETO_CLIPPED) painter.setClipRect(area);
  }

  const int ascent = metrics.ascent();
  const int height = ascent + metrics.descent();
  int left = 0;
  switch (state->text_align & TA_CENTER) {
    case TA_CENTER:
      left = -laid_out.width / 2;
      break;
    case TA_RIGHT:
      left = -laid_out.width;
      break;
    default:
      break;
  }
  int top = 0;
  switch (state->text_align & TA_BASELINE) {
    case TA_BASELINE:
      top = -ascent;
      break;
    case TA_BOTTOM:
      top = -height;
      break;
    default:
      break;
  }

  painter.translate(dc_to_device(*state, x, y));
  const tgdi_data* font_object = state->font.object.get();
  if (font_object != nullptr && !font_object->stock && font_object->font.lfEscapement != 0) {
    painter.rotate(-font_object->font.lfEscapement / 10.0);
  }
  if (state->back_mode == OPAQUE) {
    painter.fillRect(QRect(left, top, laid_out.width, height), QColor(dc_color(*state, state->back_color)));
  }
  painter.setFont(font);
  painter.setPen(QColor(dc_color(*state, state->text_color)));
  if (spacing == nullptr) {
    painter.drawText(QPoint(left, top + ascent), laid_out.text);
  } else {
    int pen_x = left;
    for (int i = 0; i < laid_out.text.size(); ++i) {
      painter.drawText(QPoint(pen_x, top + ascent), QString(laid_out.text.at(i)));
      pen_x += laid_out.advances[static_cast<std::size_t>(i)];
    }
  }
  painter.end();
  dc_changed(*state);
  return TRUE;
}

}  // namespace

BOOL GetTextExtentPoint(HDC dc, const char* text, int length, SIZE* size) {
  tdc_state* state = dc_lookup(dc);
  if (state == nullptr || size == nullptr) return FALSE;
  const QFontMetrics metrics(qfont_of(state->font.object.get()));
  tlaid_out_text laid_out;
  if (!lay_out(metrics, text, length, nullptr, laid_out)) return FALSE;
  size->cx = laid_out.width;
  size->cy = metrics.ascent() + metrics.descent();
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
  return GetTextExtentPoint(dc, text, length, size);
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
  return draw_text(dc, x, y, 0, nullptr, text, length, nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length,
                const int* spacing) {
  if (length > 0x7FFFFFFFu) return FALSE;
  return draw_text(dc, x, y, options, rect, text, static_cast<int>(length), spacing);
}
