// Text: the style, its metrics and outtextxy in the small stroked font.
//
// Only horizontal text is drawn. The default 8 x 8 font keeps its classic
// metrics (8 pixels a character per size step) but is not drawn: the program
// writes every text in the small font, and the kernel carries no bitmap font.
#include <cstring>

#include "platform/bgi/kernel_state.h"
#include "platform/bgi/planar.h"
#include "platform/bgi/small_font.h"

namespace bgi {
namespace {

constexpr int kDefaultFontCell = 8;
constexpr int kMaxCharSize = 10;

int Size() {
  return Drawing().text.charsize;
}
bool SmallFont() {
  return Drawing().text.font == SMALL_FONT;
}

// A glyph coordinate in pixels at the present size, rounded half up.
int ScaleUnits(int units) {
  return (units * Size() * 2 + font::kDesignSize) / (2 * font::kDesignSize);
}

// Each character's advance is scaled (and truncated) on its own, so a text's
// width is exactly the sum of its characters' widths.
int Advance(unsigned char c) {
  const font::Glyph* glyph = font::SmallFontGlyph(c);
  return glyph == nullptr ? 0 : glyph->advance * Size() / font::kDesignSize;
}

int JustifiedLeft(int x, int width) {
  switch (Drawing().text.horiz) {
    case CENTER_TEXT:
      return x - width / 2;
    case RIGHT_TEXT:
      return x - width;
    default:
      return x;
  }
}

// Top text starts its cell at y; bottom text ends it at y.
int JustifiedTop(int y, int height) {
  switch (Drawing().text.vert) {
    case CENTER_TEXT:
      return y - height / 2;
    case BOTTOM_TEXT:
      return y - (height - 1);
    default:
      return y;
  }
}

void DrawGlyph(PlanarPen& pen, const font::Glyph& glyph, int left, int top, const Rect& clip) {
  font::ForEachSegment(glyph, [&](font::Point from, font::Point to) {
    DrawLine(pen, left + ScaleUnits(from.x), top + ScaleUnits(from.y), left + ScaleUnits(to.x),
             top + ScaleUnits(to.y), clip);
  });
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
  if (font != DEFAULT_FONT && font != SMALL_FONT) {
    Fail(grInvalidFont);
    return;
  }
  if (direction != HORIZ_DIR || charsize < 1 || charsize > kMaxCharSize) {
    Fail(grError);
    return;
  }
  Drawing().text.font = font;
  Drawing().text.direction = direction;
  Drawing().text.charsize = charsize;
}

void settextjustify(int horiz, int vert) {
  if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
    Fail(grError);
    return;
  }
  Drawing().text.horiz = horiz;
  Drawing().text.vert = vert;
}

void gettextsettings(textsettingstype* settings) {
  *settings = Drawing().text;
}

int textwidth(const char* text) {
  if (!SmallFont()) return static_cast<int>(std::strlen(text)) * kDefaultFontCell * Size();
  int width = 0;
  for (const char* c = text; *c != '\0'; ++c) width += Advance(static_cast<unsigned char>(*c));
  return width;
}

// The height of the font's whole cell, top room included, whatever the text.
// Callers fill a box from the text's y down by this height before drawing it,
// so the height must reach the descenders; it is also the cell that top,
// centre and bottom justification place.
int textheight(const char* /*text*/) {
  if (!SmallFont()) return kDefaultFontCell * Size();
  return font::kCellHeight * Size() / font::kDesignSize;
}

void outtextxy(int x, int y, const char* text) {
  if (!InGraphics() || !SmallFont()) return;
  const Rect& viewport = Drawing().viewport;
  int left = viewport.left + JustifiedLeft(x, textwidth(text));
  const int top = viewport.top + JustifiedTop(y, textheight(text));
  const Rect clip = DrawingClip();
  PlanarPen pen(ActiveSegment(), static_cast<uint8_t>(Drawing().colour));
  for (const char* c = text; *c != '\0'; ++c) {
    const auto code = static_cast<unsigned char>(*c);
    if (const font::Glyph* glyph = font::SmallFontGlyph(code)) {
      DrawGlyph(pen, *glyph, left, top, clip);
    }
    left += Advance(code);
  }
}

}  // namespace bgi
