#include <gtest/gtest.h>

#include "TestBitmaps.h"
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

}  // namespace
