// The canvas and bitmap cases of the drawing table, the check every case of the table passes on
// both backends, and where text lands.
#include <sstream>

#include "DrawingTable.h"
#include "TestBitmaps.h"
#include "toolkit/Bitmap.h"
#include "platform/Fonts.h"
#include "toolkit/OffscreenCanvas.h"

namespace drawingtable {
namespace {

// Rounds each channel to the nearest value. For example, source 255 over 30 at alpha 128 gives
// (32640 + 3810 + 127) / 255 = 143.
Color blendedOver(Color source, Color dest, int32_t alpha) {
  auto channel = [alpha](int32_t s, int32_t d) { return static_cast<uint8_t>((s * alpha + d * (255 - alpha) + 127) / 255); };
  return {channel(source.red, dest.red), channel(source.green, dest.green), channel(source.blue, dest.blue), 0};
}

// The pattern drawn with its top-left corner at (left, top), or the background where it is not.
Color patternAt(int32_t x, int32_t y, int32_t left, int32_t top, bool keyed) {
  // The 6 x 4 pattern spans left..left+5 and top..top+3 inclusive. When `keyed` is set, only
  // pixels equal to ColorKeyDefault fall back to the background.
  if (!inBox(x, y, left, top, left + 5, top + 3)) return background;
  Color c = testbitmaps::pattern(x - left, y - top);
  return keyed && c == ColorKeyDefault ? background : c;
}

// Hands a fresh bitmap to `draw`, then drops the creator's reference, so a case keeps no reference
// of its own once it finishes.
void drawBitmap(int32_t id, const std::function<void(Bitmap&)>& draw) {
  Bitmap* bitmap = new Bitmap(id);
  draw(*bitmap);
  bitmap->release();
}

// Strokes, lines and interior fills take rectangles that include their right and bottom edges.
// Blit destinations do not include them: {4,4,7,7} paints 4 to 6.
const DrawingCase drawingCases[] = {
    {"strokeRect paints the border of (0,0,9,9) with all four corners",
     [](Canvas& c) {
       c.setPenColor(ColorRed);
       c.strokeRect({0, 0, 9, 9});
     },
     [](int32_t x, int32_t y) {
       // Both edges are inclusive, so x = 9 and y = 9 are painted, including the corner (9,9).
       bool border = inBox(x, y, 0, 0, 9, 9) && (x == 0 || x == 9 || y == 0 || y == 9);
       return border ? ColorRed : background;
     }},
    {"fillInterior of (0,0,9,9) paints (1,1) to (8,8)",
     [](Canvas& c) {
       c.setBrushColor(ColorGreen);
       // Only the strict interior is painted: 1 to 8 on both axes.
       c.fillInterior({0, 0, 9, 9});
     },
     [](int32_t x, int32_t y) { return inBox(x, y, 1, 1, 8, 8) ? ColorGreen : background; }},
    {"a line leaves its end point unpainted, in every direction",
     [](Canvas& c) {
       c.setPenColor(ColorYellow);
       c.movePenTo({0, 0});
       // Each of the four lines stops one pixel short. (0,0) to (5,0) paints x = 0 to 4, and
       // (12,4) to (7,4) paints x = 12 down to 8.
       c.drawLineTo({5, 0});
       c.movePenTo({2, 2});
       c.drawLineTo({2, 7});
       c.movePenTo({12, 4});
       c.drawLineTo({7, 4});
       c.movePenTo({14, 10});
       c.drawLineTo({14, 6});
     },
     [](int32_t x, int32_t y) {
       bool painted = inBox(x, y, 0, 0, 4, 0) || inBox(x, y, 2, 2, 2, 6) || inBox(x, y, 8, 4, 12, 4) ||
                      inBox(x, y, 14, 7, 14, 10);
       return painted ? ColorYellow : background;
     }},
    {"a diagonal line paints one pixel per step up to its end point",
     [](Canvas& c) {
       c.setPenColor(ColorCyan);
       c.movePenTo({1, 1});
       // Paints (1,1) through (5,5); (6,6) is left out.
       c.drawLineTo({6, 6});
     },
     [](int32_t x, int32_t y) { return x == y && x >= 1 && x <= 5 ? ColorCyan : background; },
     // A logical pixel wide across its slant, from the first pixel's block up to the end's.
     [](int32_t x, int32_t y, platform::DisplayScale scale) {
       // `across` measures how far a pixel lies below the main diagonal. A pixel is on the line
       // when it is within one logical pixel's width of device pixels below that diagonal, between
       // the device columns of logical columns 1 and 6.
       int32_t across = y - x;
       bool onLine = x >= platform::devicePixels(1, scale) && x < platform::devicePixels(6, scale) && across >= 0 &&
                     across < platform::devicePixels(1, scale);
       return onLine ? ColorCyan : background;
     }},
    {"the offset moves every drawing coordinate",
     [](Canvas& c) {
       // With offset (10,5), the line from (-5,0) to (0,0) lands on (5,5) to (10,5), painting x =
       // 5 to 9. The fill (-10,0,-6,4) becomes (0,5,4,9), whose interior is x = 1 to 3 and y = 6
       // to 8.
       c.offset = {10, 5};
       c.setPenColor(ColorMagenta);
       c.movePenTo({-5, 0});
       c.drawLineTo({0, 0});
       c.setBrushColor(ColorWhite);
       c.fillInterior({-10, 0, -6, 4});
     },
     [](int32_t x, int32_t y) {
       if (inBox(x, y, 5, 5, 9, 5)) return ColorMagenta;
       return inBox(x, y, 1, 6, 3, 8) ? ColorWhite : background;
     }},
    {"an opaque draw of a strip frame picks it by source origin",
     [](Canvas& c) {
       // Source origin (0,3) starts at the strip's fourth row, which is frame 1 of the three
       // stacked 3 x 3 frames.
       drawBitmap(testbitmaps::stripId, [&](Bitmap& b) { b.blit(&c, {4, 4, 7, 7}, {0, 3}); });
     },
     [](int32_t x, int32_t y) { return inBox(x, y, 4, 4, 6, 6) ? testbitmaps::stripFrame(1) : background; }},
    {"a keyed draw leaves out exactly the key colour",
     [](Canvas& c) {
       // The 6 x 4 destination takes the whole pattern with its corner at (2,3).
       drawBitmap(testbitmaps::patternId, [&](Bitmap& b) { b.blitKeyed(&c, {2, 3, 8, 7}, {0, 0}); });
     },
     [](int32_t x, int32_t y) { return patternAt(x, y, 2, 3, true); }},
    {"a keyed draw of an all-key image changes nothing",
     [](Canvas& c) {
       // Nothing may change, so every pixel of the 2 x 2 white image has to match the key.
       drawBitmap(testbitmaps::whiteId, [&](Bitmap& b) { b.blitKeyed(&c, {1, 1, 3, 3}, {0, 0}); });
     },
     unchanged},
    {"the key colour is fixed by the first keyed draw",
     [](Canvas& c) {
       drawBitmap(testbitmaps::patternId, [&](Bitmap& b) {
         b.blitKeyed(&c, {0, 0, 6, 4}, {0, 0});
         // The expectation keys the second draw on ColorKeyDefault as well, so changing the key
         // after a keyed draw must have no effect.
         b.setKeyColor(testbitmaps::pattern(0, 0));
         b.blitKeyed(&c, {8, 6, 14, 10}, {0, 0});
       });
     },
     [](int32_t x, int32_t y) {
       return x < 8 ? patternAt(x, y, 0, 0, true) : patternAt(x, y, 8, 6, true);
     }},
    {"a keyed draw by source origin keys the part it copies",
     [](Canvas& c) {
       // Destination (5,5) starts at pattern pixel (1,1), so destination x maps to pattern x - 4.
       // For example, (6,5) shows pattern(2,1).
       drawBitmap(testbitmaps::patternId, [&](Bitmap& b) { b.blitKeyed(&c, {5, 5, 9, 7}, {1, 1}); });
     },
     [](int32_t x, int32_t y) {
       if (!inBox(x, y, 5, 5, 8, 6)) return background;
       Color c = testbitmaps::pattern(x - 4, y - 4);
       return c == ColorKeyDefault ? background : c;
     }},
    {"blended draws at alpha 0, 128 and 255",
     [](Canvas& c) {
       drawBitmap(testbitmaps::patternId, [&](Bitmap& b) {
         // Alpha 0 must leave the top-left area untouched, and alpha 255 must equal an unkeyed
         // copy.
         b.blitBlended(&c, {0, 0, 6, 4}, {0, 0}, 0);
         b.blitBlended(&c, {0, 5, 6, 9}, {0, 0}, 128);
         b.blitBlended(&c, {8, 5, 14, 9}, {0, 0}, 255);
       });
     },
     [](int32_t x, int32_t y) {
       // Rows 5 to 8 of the left half are the only blended pixels. Everything else comes from the
       // alpha-255 copy at (8,5), or is background.
       if (inBox(x, y, 0, 5, 5, 8)) return blendedOver(testbitmaps::pattern(x, y - 5), background, 128);
       return patternAt(x, y, 8, 5, false);
     }},
    {"a missing bitmap draws nothing in any of the three ways",
     [](Canvas& c) {
       // Each of the three draw methods must leave the surface unchanged when its bitmap could not
       // be loaded.
       drawBitmap(testbitmaps::missingId, [&](Bitmap& b) {
         b.blit(&c, {0, 0, 6, 4}, {0, 0});
         b.blitKeyed(&c, {0, 0, 6, 4}, {0, 0});
         b.blitBlended(&c, {0, 0, 6, 4}, {0, 0}, 255);
       });
     },
     unchanged},
    {"a new off-screen canvas holds only its background colour",
     [](Canvas& c) {
       // The 4 x 3 canvas lands on x = 5 to 8 and y = 5 to 7.
       OffscreenCanvas offscreen(c.scale, 4, 3, ColorRed);
       offscreen.blitTo(&c, {5, 5, 9, 8}, {0, 0});
     },
     [](int32_t x, int32_t y) { return inBox(x, y, 5, 5, 8, 7) ? ColorRed : background; }},
    {"an off-screen canvas copies by source origin to the destination's offset",
     [](Canvas& c) {
       OffscreenCanvas offscreen(c.scale, 6, 6, ColorBlue);
       offscreen.setPenColor(ColorYellow);
       offscreen.strokeRect({1, 1, 4, 4});
       c.offset = {2, 1};
       // The offset (2,1) shifts the destination, and source origin (1,1) skips the unstroked
       // outer ring. As a result, the yellow border covers the destination's outer edge from (2,1)
       // to (5,4).
       offscreen.blitTo(&c, {0, 0, 4, 4}, {1, 1});
     },
     [](int32_t x, int32_t y) {
       if (!inBox(x, y, 2, 1, 5, 4)) return background;
       return x == 2 || x == 5 || y == 1 || y == 4 ? ColorYellow : ColorBlue;
     }},
};

// Widens each channel with int{} so that it prints as a number rather than as a character.
std::string colorText(Color c) {
  std::ostringstream text;
  text << "(" << int{c.red} << "," << int{c.green} << "," << int{c.blue} << ")";
  return text.str();
}

Color expectedOnDevice(const DrawingCase& drawing, int32_t x, int32_t y, platform::DisplayScale scale) {
  // At the normal scale the logical expectation always applies. At larger scales a case's own
  // device function is used when it has one; otherwise each device pixel takes the colour expected
  // of the logical pixel covering it.
  if (drawing.expectedOnDevice && scale != platform::DisplayScale::Normal) return drawing.expectedOnDevice(x, y, scale);
  return drawing.expected(platform::logicalPixels(x, scale), platform::logicalPixels(y, scale));
}

TEST_P(DrawingTable, PaintsExactlyTheExpectedPixels) {
  const auto& [drawing, scale] = GetParam();
  // The surface is given in logical pixels, but the loops below walk its device pixels.
  PixelSurface surface(surfaceWidth, surfaceHeight, background, scale);
  drawing.draw(surface.canvas());
  int32_t wrong = 0;
  for (int32_t y = 0; y < surface.height; y++) {
    for (int32_t x = 0; x < surface.width; x++) {
      Color got = surface.pixel(x, y);
      Color want = expectedOnDevice(drawing, x, y, scale);
      // Every mismatch is counted, but only the first eight are reported. The final check gives
      // the total.
      if (got != want && wrong++ < 8) {
        ADD_FAILURE() << drawing.name << ": pixel (" << x << "," << y << ") is " << colorText(got) << ", expected "
                      << colorText(want);
      }
    }
  }
  EXPECT_EQ(wrong, 0) << drawing.name;
}

// Runs every case at every scale in `tableScales`, which is the normal scale alone on Windows.
INSTANTIATE_TEST_SUITE_P(BothBackends, DrawingTable,
                         testing::Combine(testing::ValuesIn(drawingCases), testing::ValuesIn(tableScales)));

// At 1.5 a logical pixel covers one or two device pixels; areas and lines that meet in logical
// pixels still meet on the device, with neither a gap nor an overlap between them.
TEST(OneAndAHalf, NeighbouringAreasAndLinesShareEveryEdge) {
  constexpr auto scale = platform::DisplayScale::OneAndAHalf;
  const Color colours[] = {ColorRed, ColorGreen, ColorBlue};
  PixelSurface surface(surfaceWidth, surfaceHeight, background, scale);
  Canvas& c = surface.canvas();
  for (int32_t column = 0; column < surfaceWidth; column++) {
    c.setBrushColor(colours[column % 3]);
    // The fill's interior is exactly this column, rows 0 to 4.
    c.fillInterior({column - 1, -1, column + 1, 5});
    c.setPenColor(colours[column % 3]);
    c.movePenTo({column, 5});
    // The line paints rows 5 to 7. The next line paints rows 11 down to 8, so every row is covered
    // exactly once.
    c.drawLineTo({column, 8});
    c.movePenTo({column, 11});
    c.drawLineTo({column, 7});
  }
  for (int32_t y = 0; y < surface.height; y++) {
    for (int32_t x = 0; x < surface.width; x++) {
      // Neighbouring columns differ in colour. A gap would show the background, and an overlap
      // would show the neighbour's colour.
      int32_t column = platform::logicalPixels(x, scale);
      EXPECT_EQ(surface.pixel(x, y), colours[column % 3]) << x << "," << y;
    }
  }
}

InkBox drawnText(int32_t alignment, Rect r, const char* text = "Hx") {
  // The surface is black at the normal scale, so any non-black pixel counts as ink.
  PixelSurface surface(64, 32, ColorBlack);
  surface.canvas().selectFont(FontRegular, 0, 0);
  surface.canvas().drawTextLine(text, r, false, alignment);
  return inkOf(surface);
}

TEST(TextPlacement, CentredTextIsCentredBothWays) {
  InkBox ink = drawnText(AlignCenter, {4, 4, 60, 28});
  ASSERT_FALSE(ink.empty());
  // The rectangle excludes x = 60 and y = 28, so the last pixels inside are 59 and 27. Margins may
  // differ by 2 horizontally and 3 vertically.
  EXPECT_NEAR(ink.left - 4, 59 - ink.right, 2);
  EXPECT_NEAR(ink.top - 4, 27 - ink.bottom, 3);
}

TEST(TextPlacement, LeftTextStartsOnePixelInAndUnknownAlignmentsAreLeft) {
  // Each alignment value must start its ink one to three pixels inside the left edge at 10.
  for (int32_t alignment : {0, 5, -1}) {
    InkBox ink = drawnText(alignment, {10, 4, 60, 28});
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 11) << alignment;
    EXPECT_LE(ink.left, 13) << alignment;
  }
}

TEST(TextPlacement, RightTextEndsAtTheRightEdge) {
  InkBox ink = drawnText(AlignRight, {4, 4, 50, 28});
  ASSERT_FALSE(ink.empty());
  // The rectangle's right edge at 50 is exclusive, so the ink must end within the last four
  // columns inside it.
  EXPECT_LE(ink.right, 49);
  EXPECT_GE(ink.right, 46);
}

TEST(TextPlacement, TextIsClippedToItsRectangle) {
  // Eight Ws are wider than the 10-pixel rectangle. The ink must stay within x = 2 to 11 and y =
  // 10 to 15.
  InkBox ink = drawnText(AlignLeft, {2, 10, 12, 16}, "WWWWWWWW");
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 2);
  EXPECT_LE(ink.right, 11);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 15);
}

TEST(TextPlacement, OpaqueTextFillsItsCellWithTheBrushColourWithinTheRectangle) {
  PixelSurface surface(64, 32, ColorBlack);
  surface.canvas().selectFont(FontRegular, 0, 0);
  surface.canvas().setBrushColor(ColorBlue);
  surface.canvas().drawTextLine("Hx", {4, 4, 60, 28}, true, AlignCenter);
  int32_t filled = 0;
  for (int32_t y = 0; y < surface.height; y++) {
    for (int32_t x = 0; x < surface.width; x++) {
      // Only blue pixels are checked: each must lie inside the rectangle, and there must be more
      // than 20 of them so that a fill is known to have happened.
      if (surface.pixel(x, y) != ColorBlue) continue;
      filled++;
      EXPECT_TRUE(inBox(x, y, 4, 4, 59, 27)) << x << "," << y;
    }
  }
  EXPECT_GT(filled, 20);
}

}  // namespace
}  // namespace drawingtable
