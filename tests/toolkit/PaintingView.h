#pragma once
#include "TestBitmaps.h"
#include "toolkit/Bitmap.h"
#include "platform/Fonts.h"
#include "toolkit/OffscreenCanvas.h"
#include "toolkit/View.h"

// A view that uses every kind of native object while attached and painting, the way sliders and
// knobs do: an off-screen canvas from attach to detach, a retained bitmap, text and keyed draws.
class PaintingView : public View {
 public:
  PaintingView(Rect bounds, Bitmap* bitmap) : View(bounds), bitmap_(bitmap) { bitmap_->retain(); }
  ~PaintingView() override { bitmap_->release(); }

  bool attachedTo(View* container) override {
    offscreen_ = new OffscreenCanvas(ownerFrame, bounds.width(), bounds.height(), ColorBlue);
    return View::attachedTo(container);
  }
  bool detachedFrom(View* container) override {
    delete offscreen_;
    offscreen_ = nullptr;
    return View::detachedFrom(container);
  }
  void paint(Canvas* canvas) override {
    offscreen_->setPenStyle(PenDotted);
    offscreen_->setPenColor(ColorYellow);
    offscreen_->strokeRect({0, 0, bounds.width() - 1, bounds.height() - 1});
    offscreen_->selectFont(FontSmall, 0, TextItalic);
    offscreen_->drawTextLine("7.5 Hz", {0, 0, bounds.width(), bounds.height()}, true, AlignCenter);
    bitmap_->blitKeyed(offscreen_, {1, 1, 7, 5}, {0, 0});
    bitmap_->blitBlended(offscreen_, {1, 1, 7, 5}, {0, 0}, 100);
    offscreen_->blitTo(canvas, bounds, {0, 0});
    paints++;
  }

  int32_t paints = 0;

 private:
  Bitmap* bitmap_;
  OffscreenCanvas* offscreen_ = nullptr;
};
