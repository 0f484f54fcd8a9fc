#include <gtest/gtest.h>

#include <cmath>

#include "TestBitmaps.h"
#include "editor/PanelLayout.h"
#include "platform/DisplayScale.h"
#include "platform/NativeObjectCount.h"
#include "platform/Platform.h"
#include "toolkit/Bitmap.h"

namespace {

TEST(Bitmap, ReportsTheSizeOfTheResourceItLoaded) {
  Bitmap* pattern = new Bitmap(testbitmaps::patternId);
  EXPECT_EQ(pattern->width(), 6);
  EXPECT_EQ(pattern->height(), 4);
  pattern->release();
}

TEST(Bitmap, AMissingResourceIsZeroByZero) {
  int32_t before = platform::liveNativeObjects();
  Bitmap* missing = new Bitmap(testbitmaps::missingId);
  EXPECT_EQ(missing->width(), 0);
  EXPECT_EQ(missing->height(), 0);
  EXPECT_EQ(platform::liveNativeObjects(), before);
  missing->release();
}

TEST(Bitmap, AnIdAbove65535LoadsTheResourceOfItsLow16BitsAndKeepsTheFullId) {
  Bitmap* strip = new Bitmap(0x10000 + testbitmaps::stripId);
  EXPECT_EQ(strip->resourceId, 0x10000 + testbitmaps::stripId);
  EXPECT_EQ(strip->width(), 3);
  EXPECT_EQ(strip->height(), 9);
  strip->release();
}

TEST(Bitmap, TheLastOfTwoReleasesAfterARetainFreesTheImage) {
  int32_t before = platform::liveNativeObjects();
  Bitmap* bitmap = new Bitmap(testbitmaps::patternId);
  bitmap->retain();
  bitmap->release();
  EXPECT_EQ(bitmap->refCount, 1);
  EXPECT_EQ(platform::liveNativeObjects(), before + 1);
  bitmap->release();
  EXPECT_EQ(platform::liveNativeObjects(), before);
}

// Each scale's copy of a panel bitmap is drawn for that density: every frame of a strip (a button's
// two states, the knob's turned caps) is the normal frame's size times the scale, a part pixel
// rounded up to a whole one. A copy that is missing or does not decode has no size at all.
TEST(Bitmap, EveryPanelBitmapHasACopyForEveryScaleItsFramesScaledAndRoundedUp) {
  struct Art {
    int32_t id;
    int32_t frames;
  };
  const Art panelArt[] = {{panel::Background, 1}, {panel::SliderHandle, 1}, {panel::OnButton, 2},
                          {panel::MonoButton, 2}, {panel::SyncButton, 2},   {panel::AboutPicture, 1},
                          {panel::KnobStrip, panel::knobFrames}};
  for (const Art& art : panelArt) {
    Bitmap* normal = new Bitmap(art.id);
    ASSERT_GT(normal->width(), 0) << art.id;
    for (platform::DisplayScale scale : platform::displayScales) {
      double factor = platform::scaleFactor(scale);
      Bitmap* scaled = new Bitmap(platform::resourceIdAt(art.id, scale));
      EXPECT_EQ(scaled->width(), static_cast<int32_t>(std::ceil(normal->width() * factor))) << scaled->resourceId;
      int32_t frameHeight = static_cast<int32_t>(std::ceil(normal->height() / art.frames * factor));
      EXPECT_EQ(scaled->height(), art.frames * frameHeight) << scaled->resourceId;
      scaled->release();
    }
    normal->release();
  }
}

}  // namespace
