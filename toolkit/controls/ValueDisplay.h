#pragma once
#include <cstdint>

#include "platform/Color.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/DisplayText.h"

// Style bits of a value display, shared with the text field and the popup menu built on it.
enum DisplayStyle : int32_t {
  DisplayShadowText = 4,
  DisplaySunkenEdge = 128,
  DisplayRaisedEdge = 256,
  DisplayNoText = 2048,
  DisplayHidden = 4096,
  EditOnDoubleClick = 8192,
};

// What the owner supplies to write the text for a value.
using ValueConverter = void (*)(float value, DisplayText& text);
using ValueConverterWithData = void (*)(float value, DisplayText& text, void* data);
// Stored for the owner; the display itself never calls it.

// A read-only control showing its value as one line of text: "%2.2f", or what the owner's
// conversion routine writes. It draws a bitmap or a framed box, optional bevelled edges, an optional
// one-pixel text shadow, and the text in its font, colour and alignment.
class ValueDisplay : public Control {
 public:
  ValueDisplay(Rect bounds, Bitmap* background, int32_t style);

  void paint(Canvas* canvas) override;

  virtual void setFontId(int32_t id);
  // Colours mark for a redraw only when red, green or blue change; all four bytes are stored.
  virtual void setInkColor(Color c);
  virtual void setPaperColor(Color c);
  virtual void setBorderColor(Color c);
  virtual void setShadeColor(Color c);
  virtual void setAlignment(int32_t a);
  virtual void setBackgroundOffset(Point offset);
  // Takes precedence over the plain converter.
  virtual void setConverterWithData(ValueConverterWithData routine, void* data);
  virtual void setConverter(ValueConverter routine);
  virtual void setDisplayStyle(int32_t s);
  virtual void setFontStyle(int32_t s);
  virtual void setTextTransparent(bool on);

  // The text for the current value: the converter with data, else the plain converter, else "%2.2f".
  void writeValueText(DisplayText& text);
  // Draws `text` as this display would draw its value; counts as painted even when hidden.
  // backgroundOverride, when given, is drawn instead of the display's own bitmap.
  void paintValueText(Canvas* canvas, const char* text, Bitmap* backgroundOverride);

  ValueConverter converter = nullptr;
  ValueConverterWithData converterWithData = nullptr;
  void* converterData = nullptr;
  int32_t alignment;
  int32_t style;
  int32_t fontId;
  int32_t fontStyle = 0;
  Color inkColor = ColorWhite;
  Color paperColor = ColorBlack;
  Color borderColor = ColorBlack;
  Color shadeColor = ColorRed;
  Point backgroundOffset{0, 0};
  bool textTransparent = true;

 private:
  void setColor(Color& field, Color c);
  void paintBackground(Canvas* canvas, Bitmap* backgroundOverride);
  void paintEdges(Canvas* canvas);
};
