/*
 * Paints a control's value as one line of text over a background bitmap or a paper-filled box,
 * with optional sunken or raised edges and a drop shadow. paint turns the value into text through
 * writeValueText, and paintValueText draws in a fixed order: background, edges, shadow, then ink.
 * Subclasses with text of their own call paintValueText directly. The font, colour, alignment and
 * style setters mark the control for redraw only when the setting changes.
 */
#include "toolkit/controls/ValueDisplay.h"

#include "platform/Fonts.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"

// Control gets no listener and tag 0; subclasses that report values set them.
ValueDisplay::ValueDisplay(Rect bounds, Bitmap* background, int32_t style)
    : Control(bounds, nullptr, 0, background), alignment(AlignCenter), style(style), fontId(FontRegular) {
  // A hidden display never asks for an idle refresh.
  if (style & DisplayHidden) markForRedraw(false);
}

void ValueDisplay::paint(Canvas* canvas) {
  DisplayText text;
  writeValueText(text);
  paintValueText(canvas, text.c_str(), nullptr);
}

void ValueDisplay::writeValueText(DisplayText& text) {
  // Cleared first, so a converter that appends starts from an empty text.
  text.clear();
  if (converterWithData) {
    converterWithData(value, text, converterData);
  } else if (converter) {
    converter(value, text);
  } else {
    text.assignTwoDecimals(value);
  }
}

void ValueDisplay::setFontId(int32_t id) {
  if (id != fontId) markForRedraw(true);
  fontId = id;
}

void ValueDisplay::setColor(Color& field, Color c) {
  if (c != field) markForRedraw(true);
  field = c;
}

void ValueDisplay::setInkColor(Color c) { setColor(inkColor, c); }
void ValueDisplay::setPaperColor(Color c) { setColor(paperColor, c); }
void ValueDisplay::setBorderColor(Color c) { setColor(borderColor, c); }
void ValueDisplay::setShadeColor(Color c) { setColor(shadeColor, c); }

void ValueDisplay::setAlignment(int32_t a) {
  if (a != alignment) markForRedraw(true);
  alignment = a;
}

void ValueDisplay::setBackgroundOffset(Point offset) { backgroundOffset = offset; }

void ValueDisplay::setConverterWithData(ValueConverterWithData routine, void* data) {
  converterWithData = routine;
  converterData = data;
}

void ValueDisplay::setConverter(ValueConverter routine) { converter = routine; }

void ValueDisplay::setDisplayStyle(int32_t s) {
  if (s == style) return;
  style = s;
  markForRedraw(true);
}

void ValueDisplay::setFontStyle(int32_t s) {
  if (s != fontStyle) markForRedraw(true);
  fontStyle = s;
}

void ValueDisplay::setTextTransparent(bool on) { textTransparent = on; }

void ValueDisplay::paintValueText(Canvas* canvas, const char* text, Bitmap* backgroundOverride) {
  // Cleared before the hidden check, so a hidden display never stays marked for redraw.
  markForRedraw(false);
  if (style & DisplayHidden) return;
  paintBackground(canvas, backgroundOverride);
  paintEdges(canvas);
  // With DisplayNoText, the background and edges are still drawn but no text.
  if (style & DisplayNoText) return;
  canvas->selectFont(fontId, 0, fontStyle);
  // The shadow goes one pixel right and down in the shade colour, and the ink text is then drawn
  // over it.
  if (style & DisplayShadowText) {
    Rect shadow = bounds;
    shadow.offsetBy(1, 1);
    canvas->setTextColor(shadeColor);
    canvas->drawTextLine(text, shadow, !textTransparent, alignment);
  }
  canvas->setTextColor(inkColor);
  canvas->drawTextLine(text, bounds, !textTransparent, alignment);
}

void ValueDisplay::paintBackground(Canvas* canvas, Bitmap* backgroundOverride) {
  // A bitmap passed in replaces the control's own background for this paint only.
  if (Bitmap* bitmap = backgroundOverride ? backgroundOverride : background) {
    drawBitmap(bitmap, canvas, bounds, backgroundOffset);
  } else if (!transparent) {
    canvas->setBrushColor(paperColor);
    canvas->fillInterior(bounds);
    // The plain border is drawn only when neither edge style will draw edges of its own.
    if (!(style & (DisplaySunkenEdge | DisplayRaisedEdge))) {
      canvas->setPenColor(borderColor);
      canvas->strokeRect(bounds);
    }
  }
}

// Sunken: light (paper) at the top and left, dark (border) at the bottom and right; raised swaps
// them. Sunken wins when both are set.
void ValueDisplay::paintEdges(Canvas* canvas) {
  if (!(style & (DisplaySunkenEdge | DisplayRaisedEdge))) return;
  bool sunken = (style & DisplaySunkenEdge) != 0;
  canvas->setPenColor(sunken ? paperColor : borderColor);
  canvas->movePenTo({bounds.left, bounds.bottom});
  canvas->drawLineTo({bounds.left, bounds.top});
  canvas->drawLineTo({bounds.right + 1, bounds.top});
  canvas->setPenColor(sunken ? borderColor : paperColor);
  canvas->movePenTo({bounds.right, bounds.top + 1});
  canvas->drawLineTo({bounds.right, bounds.bottom});
  canvas->drawLineTo({bounds.left, bounds.bottom});
}
