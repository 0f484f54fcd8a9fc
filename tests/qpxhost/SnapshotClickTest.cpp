#include <gtest/gtest.h>

#include "support/ToolRun.h"

namespace {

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
