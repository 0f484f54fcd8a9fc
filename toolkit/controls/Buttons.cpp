#include "toolkit/controls/Buttons.h"

#include "platform/Fonts.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Frame.h"

namespace {

constexpr int32_t captionHeight = 15;

}  // namespace

ToggleButton::ToggleButton(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* background)
    : Control(bounds, listener, tag, background) {}

// Any value but 0 shows the "on" half.
void ToggleButton::paint(Canvas* canvas) {
  if (background) drawBitmap(background, canvas, bounds, {0, value != 0 ? background->height() / 2 : 0});
  markForRedraw(false);
}

// Other buttons and modifiers held with the left one change nothing; the listener hears every click.
void ToggleButton::onMouseDown(Canvas* canvas, Point) {
  int32_t buttons = 0;
  if (!pressedWithLeft(canvas, buttons)) return;
  value = static_cast<int32_t>(value) == 0 ? 1.0f : 0.0f;
  notifyListener(canvas);
}

bool ToggleButton::onKeyDown(Canvas* canvas, const platform::KeyEvent& key) {
  if (!mouseEnabled || (key.code != platform::KeyCode::Space && key.code != platform::KeyCode::Enter)) return false;
  return changeByKey(canvas, static_cast<int32_t>(value) == 0 ? 1.0f : 0.0f);
}

SplashOverlay::SplashOverlay(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* picture, Rect overlayRect,
                             Point overlayOffset)
    : Control(bounds, listener, tag, picture), overlayRect(overlayRect), savedBounds(bounds),
      overlayOffset(overlayOffset) {}

// Hidden, the hot spot shows whatever the frame's background has there.
void SplashOverlay::paint(Canvas* canvas) {
  if (value != 0 && background) drawBitmap(background, canvas, overlayRect, overlayOffset);
  markForRedraw(false);
}

void SplashOverlay::onMouseDown(Canvas* canvas, Point) {
  int32_t buttons = 0;
  if (!pressedWithLeft(canvas, buttons)) return;
  bool survived = value == 0 ? show(canvas) : hide(canvas);
  if (survived) markForRedraw(true);
}

// A frame that refuses the overlay as its modal view (another one is up), or no frame at all, leaves
// it hidden: the next click shows it again rather than restoring bounds that were never saved.
bool SplashOverlay::show(Canvas* canvas) {
  if (ownerFrame == nullptr || ownerFrame->assignModalView(this) == 0) return true;
  value = 1.0f;
  savedBounds = bounds;
  bounds = overlayRect;
  paint(canvas);
  return notifyListener(canvas);
}

bool SplashOverlay::hide(Canvas* canvas) {
  value = 0.0f;
  bounds = savedBounds;
  if (ownerFrame) {
    ownerFrame->assignModalView(nullptr);
    ownerFrame->paint(canvas);
  }
  return notifyListener(canvas);
}

CaptionedSplashOverlay::CaptionedSplashOverlay(Rect bounds, ValueListener* listener, int32_t tag, Bitmap* picture,
                                               Rect overlayRect, Point overlayOffset, Point captionOffset,
                                               const char* caption)
    : SplashOverlay(bounds, listener, tag, picture, overlayRect, overlayOffset),
      captionOffset(captionOffset),
      caption(caption) {}

void CaptionedSplashOverlay::paint(Canvas* canvas) {
  if (controlValue() == 0) {
    markForRedraw(false);
    return;
  }
  SplashOverlay::paint(canvas);
  int32_t left = overlayRect.left + captionOffset.x;
  int32_t top = overlayRect.top + captionOffset.y;
  Rect box{left, top, left + bounds.width(), top + captionHeight};
  canvas->selectFont(FontCompact, 0, 0);
  canvas->setTextColor(captionColor);
  canvas->drawTextLine(caption.c_str(), box, false, AlignCenter);
}
