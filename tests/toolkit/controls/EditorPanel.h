#pragma once
#include "editor/PanelLayout.h"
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
  static constexpr Rect bounds{0, 0, panel::width, panel::height};
  static constexpr Rect aboutRect{0, 150, panel::width, 180};

  static Rect where(panel::Kind kind, int32_t parameter) { return panel::find(kind, parameter)->bounds; }

  EditorPanel(Frame* frame, ValueListener* listener) {
    Bitmap* background = new Bitmap(panel::Background);
    Bitmap* strip = new Bitmap(panel::KnobStrip);
    Bitmap* handle = new Bitmap(panel::SliderHandle);
    Bitmap* button = new Bitmap(panel::OnButton);
    Bitmap* about = new Bitmap(panel::AboutPicture);
    Rect knobRect = where(panel::Kind::Knob, ParamSharpness);
    knob = new LayeredStripKnob(knobRect, listener, 1, panel::knobFrames, knobRect.height(), strip, {0, 0}, background);
    frame->appendView(knob);
    frame->appendView(new StripKnob(where(panel::Kind::Knob, ParamTone), listener, 2, panel::knobFrames, knobRect.height(), strip, {0, 0}));
    Rect plainKnob = where(panel::Kind::Knob, ParamFeedback);
    frame->appendView(new Knob(plainKnob, listener, 0, background, nullptr, {plainKnob.left, plainKnob.top}));
    Rect sliderRect = where(panel::Kind::Slider, ParamOutputLevel);
    slider = new VerticalSlider(sliderRect, listener, 5, sliderRect.top, sliderRect.bottom - handle->height(), handle,
                                background, {sliderRect.left, sliderRect.top}, SliderOriginBottom);
    frame->appendView(slider);
    frame->appendView(new Slider({16, 115, 155, 142}, listener, 6, 16, 141, handle, background, {16, 115}, SliderHorizontal));
    frame->appendView(new ToggleButton(where(panel::Kind::Button, ParamEnableSpeed), listener, 7, button));
    display = new ValueDisplay(where(panel::Kind::Readout, ParamSharpness), nullptr, DisplayShadowText | DisplaySunkenEdge);
    frame->appendView(display);
    frame->appendView(new SplashOverlay({10, 5, 20, 15}, listener, 2001, about, aboutRect, {0, 150}));
    overlay = new CaptionedSplashOverlay(panel::find(panel::Kind::About, panel::None)->bounds, listener, 2000, about, aboutRect, {0, 150}, {0, 10}, "Version 1.0");
    frame->appendView(overlay);
    for (Bitmap* bitmap : {background, strip, handle, button, about}) bitmap->release();
  }

  LayeredStripKnob* knob;
  Slider* slider;
  ValueDisplay* display;
  CaptionedSplashOverlay* overlay;
};
