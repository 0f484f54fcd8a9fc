// The controls in the drawing table: each is painted as the frame paints it (attached, so the
// controls that compose off screen have their buffer) and must give the same pixels on both backends.
#include "DrawingTable.h"
#include "TestBitmaps.h"
#include "platform/Fonts.h"
#include "toolkit/Bitmap.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Knobs.h"
#include "toolkit/controls/Sliders.h"
#include "toolkit/controls/ValueDisplay.h"

namespace drawingtable {
namespace {

// Holds the creator's reference of a test bitmap while the controls made with it are painted.
class TestBitmap {
 public:
  // Holds the reference taken by `new`, and the destructor gives it back. Copying is deleted so
  // that the reference is released once. The conversion lets an instance be passed wherever a
  // control takes a Bitmap*.
  explicit TestBitmap(int32_t id) : bitmap_(new Bitmap(id)) {}
  ~TestBitmap() { bitmap_->release(); }
  TestBitmap(const TestBitmap&) = delete;
  TestBitmap& operator=(const TestBitmap&) = delete;
  operator Bitmap*() const { return bitmap_; }

 private:
  Bitmap* bitmap_;
};

// Paints the control as a member of the canvas's frame would be painted, then lets go of it.
void paintAttached(Control* control, float value, Canvas& canvas) {
  // The owner frame is set before `attachedTo`, so anything the control builds on attach is made
  // for the canvas's frame. That frame is null at the normal scale.
  control->setOwnerFrame(canvas.frame);
  control->attachedTo(nullptr);
  control->setControlValue(value);
  control->paint(&canvas);
  control->detachedFrom(nullptr);
  control->setOwnerFrame(nullptr);
  // Gives back the reference from `new`. Callers pass a freshly made control and do not use it
  // afterwards.
  control->release();
}

// Frames of the test knob strip, drawn keyed at (left, top) over the panel underlay.
Color knobAt(int32_t x, int32_t y, int32_t left, int32_t top, int32_t frame) {
  // Frame n starts at row 4n of the strip. Key pixels show the panel at the same canvas
  // coordinates.
  Color c = testbitmaps::knobStrip(x - left, y - top + 4 * frame);
  return c == ColorKeyDefault ? testbitmaps::panel(x, y) : c;
}

// A test slider's pixel: the panel behind it, and the handle keyed over it from (left, handleTop).
Color sliderAt(int32_t x, int32_t y, int32_t left, int32_t handleTop) {
  // The 4 x 3 handle sits at (left, handleTop). Elsewhere in the slider, and through the handle's
  // key corners, the panel shows.
  if (!inBox(x, y, left, handleTop, left + 3, handleTop + 2)) return testbitmaps::panel(x, y);
  Color c = testbitmaps::handle(x - left, y - handleTop);
  return c == ColorKeyDefault ? testbitmaps::panel(x, y) : c;
}

// A box as a value display draws it without text: filled with paper, framed or bevelled.
Color boxAt(int32_t x, int32_t y, Rect r, int32_t style, Color paper, Color border) {
  // Here the rectangle includes its right and bottom edges. With no edge style, every edge pixel
  // is the border colour.
  if (!inBox(x, y, r.left, r.top, r.right, r.bottom)) return background;
  bool sunken = style & DisplaySunkenEdge;
  bool raised = style & DisplayRaisedEdge;
  bool onEdge = x == r.left || x == r.right || y == r.top || y == r.bottom;
  if (!onEdge) return paper;
  if (!sunken && !raised) return border;
  // Sunken gives paper on the top and left edges and border on the bottom and right; raised swaps
  // them. For example, the sunken box's (8,1) is green and its (13,5) is magenta.
  Color light = sunken ? paper : border;
  Color dark = sunken ? border : paper;
  bool topOrLeft = x == r.left || y == r.top;
  return topOrLeft ? light : dark;
}

const DrawingCase controlCases[] = {
    {"a layered strip knob shows the frames for 0, 0.5 and 1 keyed over its part of the underlay",
     [](Canvas& c) {
       TestBitmap strip(testbitmaps::knobStripId), panel(testbitmaps::panelId);
       // Control rectangles exclude their right and bottom edges: {0,2,4,6} covers 0 to 3 by 2 to
       // 5. The third knob is one row lower, to show that the underlay follows canvas coordinates.
       const Rect places[] = {{0, 2, 4, 6}, {5, 2, 9, 6}, {10, 3, 14, 7}};
       const float values[] = {0.0f, 0.5f, 1.0f};
       for (int32_t i = 0; i < 3; i++) {
         paintAttached(new LayeredStripKnob(places[i], nullptr, 0, 3, 4, strip, {0, 0}, panel), values[i], c);
       }
     },
     [](int32_t x, int32_t y) {
       if (inBox(x, y, 0, 2, 3, 5)) return knobAt(x, y, 0, 2, 0);
       if (inBox(x, y, 5, 2, 8, 5)) return knobAt(x, y, 5, 2, 1);
       if (inBox(x, y, 10, 3, 13, 6)) return knobAt(x, y, 10, 3, 2);
       return background;
     }},
    {"a knob at its middle value draws its handle line over a shadow one pixel left and below",
     [](Canvas& c) {
       auto* knob = new Knob({2, 1, 14, 13}, nullptr, 0, nullptr, nullptr, {0, 0});
       knob->setShadeColor(ColorBlue);
       knob->setHandleColor(ColorYellow);
       paintAttached(knob, 0.5f, c);
     },
     [](int32_t x, int32_t y) {
       // The handle is column 8, rows 3 to 5. Its shadow is column 7, rows 4 to 6, one pixel left
       // and one below.
       if (inBox(x, y, 8, 3, 8, 5)) return ColorYellow;
       if (inBox(x, y, 7, 4, 7, 6)) return ColorBlue;
       return background;
     }},
    {"a vertical slider with value 0 at the bottom paints its handle at the top for 1 and the bottom for 0",
     [](Canvas& c) {
       TestBitmap handle(testbitmaps::handleId), panel(testbitmaps::panelId);
       // The panel offsets equal each slider's top-left. Value 1 puts the 3-row handle at y = 1;
       // value 0 puts it at y = 8, so it ends at the bottom row 10.
       paintAttached(new VerticalSlider({1, 1, 5, 11}, nullptr, 0, 1, 8, handle, panel, {1, 1}, SliderOriginBottom), 1.0f, c);
       paintAttached(new VerticalSlider({8, 1, 12, 11}, nullptr, 0, 1, 8, handle, panel, {8, 1}, SliderOriginBottom), 0.0f, c);
     },
     [](int32_t x, int32_t y) {
       if (inBox(x, y, 1, 1, 4, 10)) return sliderAt(x, y, 1, 1);
       if (inBox(x, y, 8, 1, 11, 10)) return sliderAt(x, y, 8, 8);
       return background;
     }},
    {"a toggle button shows the top half of its bitmap when off and the bottom half when on",
     [](Canvas& c) {
       TestBitmap button(testbitmaps::buttonId);
       // The 4 x 3 buttons each show one half of the 4 x 6 bitmap.
       paintAttached(new ToggleButton({2, 2, 6, 5}, nullptr, 0, button), 0.0f, c);
       paintAttached(new ToggleButton({8, 2, 12, 5}, nullptr, 0, button), 1.0f, c);
     },
     [](int32_t x, int32_t y) {
       if (inBox(x, y, 2, 2, 5, 4)) return testbitmaps::buttonOff;
       if (inBox(x, y, 8, 2, 11, 4)) return testbitmaps::buttonOn;
       return background;
     }},
    {"value displays draw a framed box, sunken edges and raised edges",
     [](Canvas& c) {
       const Rect places[] = {{1, 1, 6, 5}, {8, 1, 13, 5}, {1, 7, 6, 11}};
       const int32_t styles[] = {0, DisplaySunkenEdge, DisplayRaisedEdge};
       for (int32_t i = 0; i < 3; i++) {
         // DisplayNoText is combined with each style so that only the boxes are compared.
         auto* display = new ValueDisplay(places[i], nullptr, styles[i] | DisplayNoText);
         display->setPaperColor(ColorGreen);
         display->setBorderColor(ColorMagenta);
         paintAttached(display, 0.5f, c);
       }
     },
     [](int32_t x, int32_t y) {
       if (inBox(x, y, 1, 1, 6, 5)) return boxAt(x, y, {1, 1, 6, 5}, 0, ColorGreen, ColorMagenta);
       if (inBox(x, y, 8, 1, 13, 5)) return boxAt(x, y, {8, 1, 13, 5}, DisplaySunkenEdge, ColorGreen, ColorMagenta);
       return boxAt(x, y, {1, 7, 6, 11}, DisplayRaisedEdge, ColorGreen, ColorMagenta);
     }},
    {"a hidden value display draws nothing at all",
     [](Canvas& c) { paintAttached(new ValueDisplay({1, 1, 12, 9}, nullptr, DisplayHidden), 0.5f, c); },
     unchanged},
    {"a shown overlay draws its picture over its overlay rectangle, a hidden one nothing",
     [](Canvas& c) {
       TestBitmap picture(testbitmaps::patternId);
       // The control's own rectangle is not drawn. At value 1 the picture covers its overlay
       // rectangle, (4,4) to (9,7), unkeyed. Both value-0 overlays must draw nothing.
       paintAttached(new SplashOverlay({0, 0, 2, 2}, nullptr, 0, picture, {4, 4, 10, 8}, {0, 0}), 1.0f, c);
       paintAttached(new SplashOverlay({0, 0, 2, 2}, nullptr, 0, picture, {10, 8, 16, 12}, {0, 0}), 0.0f, c);
       paintAttached(new CaptionedSplashOverlay({0, 0, 2, 2}, nullptr, 0, picture, {10, 0, 16, 4}, {0, 0}, {0, 0}, "About"),
                     0.0f, c);
     },
     [](int32_t x, int32_t y) {
       if (inBox(x, y, 4, 4, 9, 7)) return testbitmaps::pattern(x - 4, y - 4);
       return background;
     }},
};

// The same parameterised test runs again, with each control case at each scale.
INSTANTIATE_TEST_SUITE_P(Controls, DrawingTable,
                         testing::Combine(testing::ValuesIn(controlCases), testing::ValuesIn(tableScales)));

InkBox displayedText(int32_t style, Color ink, Color shade) {
  PixelSurface surface(64, 32, ColorBlack);
  auto* display = new ValueDisplay({4, 4, 60, 28}, nullptr, style);
  // With a transparent display, only the text changes the black surface, so `inkOf` finds the text
  // alone.
  display->setTransparent(true);
  display->setInkColor(ink);
  display->setShadeColor(shade);
  paintAttached(display, 0.25f, surface.canvas());
  return inkOf(surface);
}

TEST(ValueDisplayText, IsCentredInTheDisplayByDefault) {
  InkBox ink = displayedText(0, ColorWhite, ColorRed);
  ASSERT_FALSE(ink.empty());
  EXPECT_NEAR(ink.left - 4, 59 - ink.right, 2);
  EXPECT_NEAR(ink.top - 4, 27 - ink.bottom, 3);
}

TEST(ValueDisplayText, TheShadowLiesOnePixelRightOfAndBelowTheText) {
  InkBox plain = displayedText(0, ColorWhite, ColorRed);
  // The shade is the same white as the ink, so shadow pixels count as ink. The box may grow only
  // to the right and downward.
  InkBox shadowed = displayedText(DisplayShadowText, ColorWhite, ColorWhite);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(shadowed.left, plain.left);
  EXPECT_EQ(shadowed.top, plain.top);
  EXPECT_EQ(shadowed.right, plain.right + 1);
  EXPECT_EQ(shadowed.bottom, plain.bottom + 1);
}

TEST(ValueDisplayText, NoTextDrawsOnlyTheBox) {
  PixelSurface surface(64, 32, ColorBlack);
  auto* display = new ValueDisplay({4, 4, 60, 28}, nullptr, DisplayNoText);
  // With paper and border in the same colour, the whole box must be solid blue, including its
  // right column at x = 60.
  display->setPaperColor(ColorBlue);
  display->setBorderColor(ColorBlue);
  paintAttached(display, 0.25f, surface.canvas());
  InkBox box = inkOf(surface);
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.right, 60);
  for (int32_t y = 4; y <= 28; y++) {
    for (int32_t x = 4; x <= 60; x++) ASSERT_EQ(surface.pixel(x, y), ColorBlue) << x << "," << y;
  }
}

TEST(CaptionedOverlayText, IsCentredInItsBoxBelowThePictureTop) {
  PixelSurface surface(64, 32, ColorBlack);
  // No picture is given. The caption's box starts 10 rows down, and the ink must sit centred
  // between rows 10 and 24 and across the full width.
  auto* about = new CaptionedSplashOverlay({0, 0, 64, 32}, nullptr, 0, nullptr, {0, 0, 64, 32}, {0, 0}, {0, 10}, "Hx");
  paintAttached(about, 1.0f, surface.canvas());
  InkBox ink = inkOf(surface);
  ASSERT_FALSE(ink.empty());
  EXPECT_NEAR(ink.left, 63 - ink.right, 2);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 24);
  EXPECT_NEAR(ink.top - 10, 24 - ink.bottom, 3);
}

}  // namespace
}  // namespace drawingtable
