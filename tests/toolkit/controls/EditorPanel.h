#pragma once
#include "toolkit/Bitmap.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Knobs.h"
#include "toolkit/controls/Sliders.h"
#include "toolkit/controls/ValueDisplay.h"

// One of each control where the editor's panel puts its like, on the panel's own bitmaps. The about
// overlays show over a band of the panel rather than all of it, and the frame has no background of
// its own: the thousand-panel loops stay cheap while every control still draws what it draws.
struct EditorPanel {
  static constexpr Rect bounds{0, 0, 322, 214};
  static constexpr Rect knobRect{69, 160, 101, 192};
  static constexpr Rect sliderRect{240, 45, 254, 192};
  static constexpr Rect aboutRect{0, 150, 322, 180};

  EditorPanel(Frame* frame, ValueListener* listener) {
    Bitmap* panel = new Bitmap(1001);
    Bitmap* strip = new Bitmap(1020);
    Bitmap* handle = new Bitmap(1003);
    Bitmap* button = new Bitmap(1006);
    Bitmap* about = new Bitmap(1010);
    knob = new LayeredStripKnob(knobRect, listener, 1, 63, 32, strip, {0, 0}, panel);
    frame->appendView(knob);
    frame->appendView(new StripKnob({119, 160, 151, 192}, listener, 2, 63, 32, strip, {0, 0}));
    frame->appendView(new Knob({19, 160, 51, 192}, listener, 0, panel, nullptr, {19, 160}));
    slider = new VerticalSlider(sliderRect, listener, 5, 45, 165, handle, panel, {240, 45}, SliderOriginBottom);
    frame->appendView(slider);
    frame->appendView(new Slider({16, 115, 155, 142}, listener, 6, 16, 141, handle, panel, {16, 115}, SliderHorizontal));
    frame->appendView(new ToggleButton({179, 51, 210, 64}, listener, 7, button));
    display = new ValueDisplay({65, 141, 102, 152}, nullptr, DisplayShadowText | DisplaySunkenEdge);
    frame->appendView(display);
    frame->appendView(new SplashOverlay({10, 5, 20, 15}, listener, 2001, about, aboutRect, {0, 150}));
    overlay = new CaptionedSplashOverlay({228, 7, 303, 27}, listener, 2000, about, aboutRect, {0, 150}, {0, 10}, "Version 1.0");
    frame->appendView(overlay);
    for (Bitmap* bitmap : {panel, strip, handle, button, about}) bitmap->release();
  }

  LayeredStripKnob* knob;
  Slider* slider;
  ValueDisplay* display;
  CaptionedSplashOverlay* overlay;
};
