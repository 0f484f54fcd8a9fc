#pragma once
#include <cstdint>

#include "platform/Color.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/DisplayText.h"

// A two-state button: its bitmap holds the "off" look in the top half and the "on" look in the
// bottom half, and every left click flips the value between 0 and 1.
class ToggleButton : public Control {
 public:
  ToggleButton(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background);

  void paint(Canvas* canvas) override;
  void onMouseDown(Canvas* canvas, Point where) override;
  // Space and Enter flip it, as one edit gesture.
  bool onKeyDown(Canvas* canvas, const platform::KeyEvent& key) override;
};

// A small hot spot that, when clicked, shows a picture over a larger rectangle and becomes the
// frame's modal view, so that the next click on the picture hides it again. Value 0 is hidden (own
// bounds), 1 shown (bounds = overlayRect).
class SplashOverlay : public Control {
 public:
  SplashOverlay(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* picture, Rect overlayRect,
                Point overlayOffset);

  void paint(Canvas* canvas) override;
  void onMouseDown(Canvas* canvas, Point where) override;

  Rect overlayRect;
  // The hot spot's own bounds while the picture is shown; they start as the bounds it was made with.
  Rect savedBounds;
  Point overlayOffset;

 private:
  // False when the listener's work closed the editor and the overlay with it.
  bool show(Canvas* canvas);
  bool hide(Canvas* canvas);
};

// A splash overlay that also writes one line of text on its picture.
class CaptionedSplashOverlay : public SplashOverlay {
 public:
  // A caption longer than 255 characters is cut.
  CaptionedSplashOverlay(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* picture, Rect overlayRect,
                         Point overlayOffset, Point captionOffset, const char* caption);

  void paint(Canvas* canvas) override;

  // The caption's box, relative to overlayRect's top-left corner.
  Point captionOffset;
  DisplayText caption;
  // White until the owner chooses.
  Color captionColor = ColorWhite;
};
