#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/ToolRun.h"

namespace {

struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const PictureSize& other) const { return width == other.width && height == other.height; }
};

// A PNG file's size as its header gives it; 0 by 0 when the file is no PNG.
PictureSize pngSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> head(24);
  if (!file.read(reinterpret_cast<char*>(head.data()), 24) || head[1] != 'P' || head[12] != 'I') return {};
  auto bigEndian = [&head](size_t at) {
    return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
  };
  return {bigEndian(16), bigEndian(20)};
}

struct ScaleCase {
  const char* scale;
  PictureSize size;  // 0 by 0: refused
};

// Any factor a screen may have is drawn at the nearest scale the art exists for; a factor no screen
// has is refused with a reason and no picture.
TEST(SnapshotScale, DrawsAtTheNearestScaleAndRefusesAbsurdFactors) {
  const ScaleCase cases[] = {
      {"1", {322, 214}},   {"2", {644, 428}}, {"1.4", {483, 321}}, {"3.9", {966, 642}},
      {"0.3", {322, 214}}, {"0", {}},         {"-2", {}},          {"nan", {}},
      {"9", {}},           {"two", {}},
  };
  for (const ScaleCase& c : cases) {
    ScratchFolder folder;
    std::string out = folder.path("panel.png");
    ToolRun run = runQpxhost({"snapshot", out, "--scale", c.scale});
    bool refused = c.size.width == 0;
    EXPECT_EQ(run.exitCode, refused ? 2 : 0) << c.scale << ": " << run.err;
    if (refused) {
      EXPECT_NE(run.err.find("--scale"), std::string::npos) << c.scale << ": " << run.err;
      EXPECT_FALSE(fileExists(out)) << c.scale;
    } else {
      EXPECT_EQ(pngSize(out), c.size) << c.scale;
    }
  }
}

// A click is a press and a release: one on a control that follows drags (a knob, a slider, the
// curve pad) ends its drag, and the snapshot is taken.
TEST(SnapshotClick, OnAControlThatDragsEndsAndTheSnapshotIsWritten) {
  for (const char* at : {"35,176", "247,100", "80,70"}) {
    ScratchFolder folder;
    std::string out = folder.path("panel.png");
    ToolRun run = runQpxhost({"snapshot", out, "--click", at});
    EXPECT_EQ(run.exitCode, 0) << at << ": " << run.err;
    EXPECT_TRUE(fileExists(out)) << at;
  }
}

}  // namespace
