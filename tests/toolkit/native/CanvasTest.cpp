/*
 * These tests check Canvas against the headless platform objects. Font selection turns a font id,
 * size and style into a platform font description: out-of-range ids fall back to id 0, and a
 * nonzero size overrides the table. Pointer queries come from the frame that owns the canvas:
 * buttons from the last event the frame heard, and position relative to the window. A canvas
 * without a native context keeps its state and creates no native objects. A canvas with a context
 * puts back the context's original pen, brush and font when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Fonts.h"
#include "platform/InputFlags.h"
#include "platform/NativeObjectCount.h"
#include "platform/headless/HeadlessObjects.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "toolkit/Canvas.h"
#include "toolkit/Frame.h"
#include "toolkit/OffscreenCanvas.h"

namespace {

// What selectFont handed the platform: face, character height, weight, italic, pitch and family.
struct FontRequest {
  std::string face;
  int32_t height;
  int32_t weight;
  bool italic;
  uint8_t pitchAndFamily;
  // The struct is compared field by field so a mismatch can print every field of the actual
  // request.
  bool operator==(const FontRequest& o) const {
    return face == o.face && height == o.height && weight == o.weight && italic == o.italic &&
           pitchAndFamily == o.pitchAndFamily;
  }
};

// Each case holds the inputs to selectFont (id, size, style) and then what the canvas should
// report: the resolved id, the resolved size and the platform request.
struct FontCase {
  int32_t id, size, style;
  int32_t wantId, wantSize;
  FontRequest want;
};

class CanvasFonts : public testing::TestWithParam<FontCase> {};

TEST_P(CanvasFonts, BuildFontsFromTheTable) {
  const FontCase& c = GetParam();
  headless::Display display(10, 10);
  platform::NativeContext context = platform::windowContext(nullptr);
  {
    Canvas canvas(nullptr, context, nullptr);
    canvas.selectFont(c.id, c.size, c.style);
    EXPECT_EQ(canvas.fontId, c.wantId);
    EXPECT_EQ(canvas.fontSize, c.wantSize);
    const platform::FontDescription& d = canvas.font->description;
    FontRequest got{d.faceName, d.height, d.weight, d.italic, d.pitchAndFamily};
    EXPECT_TRUE(got == c.want) << got.face << " " << got.height << " " << got.weight << " " << got.italic << " "
                               << int{got.pitchAndFamily};
  }
  platform::releaseWindowContext(nullptr, context);
}

// Ids 9 and -1 both resolve to id 0 with the same request as id 0, so ids outside the table fall
// back to the first entry. A size of 20 for id 0 replaces the table's 12 in both fontSize and
// height. The style flags turn on italic for id 3 and weight 700 for id 7.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasFonts,
    testing::Values(FontCase{9, 0, 0, 0, 12, {"Arial", -12, 700, false, 0x22}},
                    FontCase{3, 0, TextItalic, 3, 12, {"Arial", -12, 400, true, 0x22}},
                    FontCase{0, 20, 0, 0, 20, {"Arial", -20, 700, false, 0x22}},
                    FontCase{7, 0, TextBold, 7, 13, {"Symbol", -13, 700, false, 0x50}},
                    FontCase{-1, 0, 0, 0, 12, {"Arial", -12, 700, false, 0x22}},
                    FontCase{6, 0, 0, 6, 9, {"Arial", -9, 400, false, 0x22}}));

// The canvases of a frame answer the state of the pointer event the frame heard last, buttons and
// keys together, an off-screen canvas too.
TEST(Canvas, MouseButtonsAnswersTheStateThePressBrought) {
  headless::Display display(40, 40);
  // The view reads the button state twice inside its press handler: from the canvas it was given,
  // and from a new off-screen canvas on its owner frame.
  struct Pressed : View {
    using View::View;
    void onMouseDown(Canvas* canvas, Point) override {
      buttons = canvas->mouseButtons();
      offscreenButtons = OffscreenCanvas(ownerFrame, 4, 4, ColorBlack).mouseButtons();
    }
    int32_t buttons = -1;
    int32_t offscreenButtons = -1;
  };
  Frame frame({0, 0, 40, 40}, display.window(), nullptr);
  auto* view = new Pressed({0, 0, 40, 40});
  frame.appendView(view);
  display.scriptPointer({{{5, 5}, ButtonLeft | KeyControl}});
  display.press({5, 5});
  // 17 is the flag union scripted at the press (left button with Control), and both canvases
  // report it unchanged.
  EXPECT_EQ(view->buttons, 17);
  EXPECT_EQ(view->offscreenButtons, 17);
  // A canvas with no frame has no last event to answer from, so it reports no buttons.
  EXPECT_EQ(Canvas(nullptr, nullptr, display.window()).mouseButtons(), 0) << "no frame, no event";
}

TEST(Canvas, MousePositionIsWindowRelativeAndIgnoresTheOffset) {
  // The display is 100 × 80 and sits at screen position (300, 200).
  headless::Display display(100, 80, {300, 200});
  // The window needs an event sink, and this one ignores every event.
  struct NoEvents : platform::WindowEvents {
    void paintRequested(platform::NativeContext, const Rect&) override {}
    void buttonPressed(Point, int32_t) override {}
    void pointerMoved(Point, int32_t) override {}
    void buttonReleased(Point, int32_t) override {}
    bool wheelTurned(Point, float, int32_t) override { return false; }
    void pointerCaptureLost() override {}
    bool keyPressed(const platform::KeyEvent&) override { return false; }
    void windowDestroyed() override {}
    bool measureMenuItem(intptr_t, Point&) override { return false; }
    bool drawMenuItem(intptr_t, int32_t, int32_t, platform::NativeContext, const Rect&) override { return false; }
  } events;
  platform::NativeWindow window = platform::createFrameWindow(display.window(), 50, 40, &events);
  // Screen (330, 220) minus the window's screen position (300, 200) gives (30, 20). The canvas
  // offset of (10, 20) set below is not subtracted.
  display.placePointer({330, 220});
  {
    Canvas canvas(nullptr, nullptr, window);
    canvas.offset = {10, 20};
    Point where{};
    canvas.mousePosition(where);
    EXPECT_EQ(where.x, 30);
    EXPECT_EQ(where.y, 20);
  }
  // The window is destroyed after the canvas that used it has gone.
  platform::destroyFrameWindow(window);
}

TEST(Canvas, AnOffscreenCanvasAnswersThePointerInItsFramesWindow) {
  headless::Display display(100, 80, {300, 200});
  Frame frame({0, 0, 50, 40}, display.window(), nullptr);
  display.placePointer({330, 220});
  // The off-screen canvas is 10 × 10, but it answers the pointer in the frame's 50 × 40 window:
  // the same (30, 20) as the test above. Its windowOrigin is the window's screen x of 300.
  OffscreenCanvas canvas(&frame, 10, 10, ColorBlack);
  Point where{};
  canvas.mousePosition(where);
  EXPECT_EQ(where.x, 30);
  EXPECT_EQ(where.y, 20);
  EXPECT_EQ(canvas.windowOrigin.x, 300);
}

// Each setter and draw call runs with no context. The state still changes: pen colour, native pen
// style, and FontLarge's size of 14. The count of live native objects stays where it was.
TEST(Canvas, WithoutADeviceContextItKeepsStateAndMakesNothing) {
  int32_t before = platform::liveNativeObjects();
  Canvas canvas(nullptr, nullptr, nullptr);
  canvas.setPenColor(ColorRed);
  canvas.setBrushColor(ColorGreen);
  canvas.setPenStyle(PenDotted);
  canvas.selectFont(FontLarge, 0, 0);
  canvas.strokeRect({0, 0, 4, 4});
  canvas.drawTextLine("x", {0, 0, 4, 4}, true, AlignLeft);
  EXPECT_EQ(canvas.penColor, ColorRed);
  EXPECT_EQ(canvas.nativePenStyle, platform::NativePenDotted);
  EXPECT_EQ(canvas.fontSize, 14);
  EXPECT_EQ(platform::liveNativeObjects(), before);
}

// The context's current pen, brush and font are captured before the canvas selects its own, so
// they can be compared after the canvas is destroyed.
TEST(Canvas, GivesTheContextBackTheObjectsItHadAndTransparentBackground) {
  platform::NativeContext context = platform::windowContext(nullptr);
  platform::NativePen pen = platform::currentPen(context);
  platform::NativeBrush brush = platform::currentBrush(context);
  platform::NativeFont font = platform::currentFont(context);
  {
    Canvas canvas(nullptr, context, nullptr);
    canvas.selectFont(FontBold, 0, 0);
    canvas.drawTextLine("x", {0, 0, 4, 4}, true, AlignLeft);
    // Drawing text leaves the context's background mode transparent, and the canvas has put a pen
    // of its own into the context.
    EXPECT_TRUE(context->transparent);
    EXPECT_NE(platform::currentPen(context), pen);
  }
  EXPECT_EQ(platform::currentPen(context), pen);
  EXPECT_EQ(platform::currentBrush(context), brush);
  EXPECT_EQ(platform::currentFont(context), font);
  platform::releaseWindowContext(nullptr, context);
}

}  // namespace
