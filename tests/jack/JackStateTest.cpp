// The application between runs and under faults: its state kept across a quit, a corrupt state
// reported and passed over, the server going away or never there, and no display to show on.
#include <gtest/gtest.h>

#include <filesystem>

#include "JackApplicationFixture.h"
#include "core/FactoryPrograms.h"
#include "hosting/LoadedModule.h"
#include "jack/SavedState.h"

namespace {

class JackApplicationLife : public JackApplicationFixture {
 protected:
  void SetUp() override {
    JackApplicationFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(startServer(256));
  }

  // A run of its own: started, its ports seen (so it is up), stopped by SIGTERM.
  ToolRun runOnce(const std::vector<std::string>& arguments) {
    startApplication(arguments, false);
    EXPECT_TRUE(client->waitForPorts("dravenhol"));
    return stopApplication();
  }

  std::optional<SavedState> saved() const {
    std::string why;
    return readStateFile(statePath(), why);
  }
};

TEST_F(JackApplicationLife, QuittingAndStartingAgainKeepsTheProgramAndItsValues) {
  ToolRun first = runOnce({"--no-gui", "--program", "Light Vibrato", "--set", "Feedback=40", "--set", "Mono/Stereo=0"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::optional<SavedState> afterFirst = saved();
  ASSERT_TRUE(afterFirst);
  EXPECT_EQ(afterFirst->program, 4);
  EXPECT_NEAR(afterFirst->current().values[ParamFeedback], 0.4f, 1e-6f);
  EXPECT_EQ(afterFirst->current().values[ParamMonoStereo], 0.0f);
  // The second run changes nothing, so what it saves is what it restored.
  ToolRun second = runOnce({"--no-gui"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  std::optional<SavedState> afterSecond = saved();
  ASSERT_TRUE(afterSecond);
  EXPECT_EQ(formatState(*afterSecond), formatState(*afterFirst));
  // --fresh starts from the factory programs.
  ASSERT_EQ(runOnce({"--no-gui", "--fresh"}).exitCode, 0);
  EXPECT_EQ(saved()->program, 0);
  EXPECT_EQ(saved()->current().values[ParamFeedback], factoryPrograms[0].values[ParamFeedback]);
}

TEST_F(JackApplicationLife, ACorruptStateIsReportedAndTheFactoryProgramsTakeItsPlace) {
  std::filesystem::create_directories(config.path("dravenhol"));
  writeFileContents(statePath(), "program = 4\nFeedback = 0.4\nTone = 0.");
  ToolRun run = runOnce({"--no-gui"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("dravenhol: ignoring the saved state, starting from the factory programs: " + statePath() +
                         ": it ends before its last line: cut short"),
            std::string::npos)
      << run.err;
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->program, 0);
}

TEST_F(JackApplicationLife, TheServerGoingAwaySavesTheStateAndEndsWithAMessage) {
  startApplication({"--no-gui", "--program", "6"}, false);
  ASSERT_TRUE(client->waitForPorts("dravenhol"));
  stopServer();
  ToolRun run = application->finish();
  application.reset();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("dravenhol: the JACK server went away"), std::string::npos) << run.err;
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->program, 6);
}

TEST_F(JackApplicationLife, WithoutAServerItSaysSoAndEnds) {
  stopServer();
  ToolRun run = runProgram(pathBesideExecutable("dravenhol"), {"--no-gui"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("dravenhol: cannot open the JACK client: no JACK server is running"), std::string::npos)
      << run.err;
}

TEST_F(JackApplicationLife, WithoutADisplayItRunsWithoutAWindow) {
  setenv("DISPLAY", ":9999", 1);
  ToolRun run = runOnce({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("dravenhol: no window (cannot connect to the X server); running without one"),
            std::string::npos)
      << run.err;
}

}  // namespace
