// The application in a session manager's session, against a session manager of the tests' own: it
// announces itself, takes the client id as its JACK name, keeps its state in the session and
// nowhere else, saves when asked and says so, switches sessions, answers a save it cannot do with
// an error while keeping the state, and passes over messages of another shape.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "JackApplicationFixture.h"
#include "NsmTestServer.h"
#include "core/FactoryPrograms.h"
#include "jack/SavedState.h"

namespace {

class JackSession : public JackApplicationFixture {
 protected:
  void SetUp() override {
    JackApplicationFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(startServer(256));
    setenv("NSM_URL", manager.url().c_str(), 1);
    // No window, so the tests need no display; whether one would show is still told.
    setenv("DISPLAY", ":9999", 1);
  }
  void TearDown() override {
    JackApplicationFixture::TearDown();
    unsetenv("NSM_URL");
  }

  // Started by the session manager and announced, then opened on the session's path.
  void startInSession(const std::vector<std::string>& arguments, const std::string& clientId) {
    startApplication(arguments, false);
    std::optional<NsmTestServer::Message> announce = manager.waitFor("/nsm/server/announce");
    ASSERT_TRUE(announce) << "no announce";
    EXPECT_EQ(announce->arguments,
              (std::vector<std::string>{"Dravenhol", ":switch:optional-gui:", "dravenhol", "1", "2",
                                        announce->arguments.back()}));
    manager.sendStrings("/reply", {"/nsm/server/announce", "welcome", "test manager", ":server-control:"});
    ASSERT_NO_FATAL_FAILURE(open(clientId));
    EXPECT_TRUE(manager.waitFor("/nsm/client/gui_is_hidden")) << "the window's state was not told";
  }

  void open(const std::string& clientId) {
    manager.sendStrings("/nsm/client/open", {sessionPath(clientId), "Session", clientId});
    std::optional<NsmTestServer::Message> reply = manager.waitFor("/reply", "/nsm/client/open");
    ASSERT_TRUE(reply) << "the open was not answered";
    ASSERT_TRUE(client->waitForPorts(clientId)) << "no JACK client named " << clientId;
  }

  void save() {
    manager.sendStrings("/nsm/client/save", {});
    ASSERT_TRUE(manager.waitFor("/reply", "/nsm/client/save")) << "the save was not answered";
  }

  std::string sessionPath(const std::string& clientId) const { return session.path(clientId); }
  std::optional<SavedState> kept(const std::string& clientId) const {
    std::string why;
    return readStateFile(sessionPath(clientId) + ".state", why);
  }

  NsmTestServer manager;
  ScratchFolder session;
};

constexpr float editedFeedback = 0.4f;
constexpr const char* first = "dravenhol.nABCD";
constexpr const char* second = "dravenhol.nEFGH";

TEST_F(JackSession, ItKeepsItsStateInTheSessionSavesWhenAskedAndComesBackWithIt) {
  ASSERT_NO_FATAL_FAILURE(startInSession({"--program", "3", "--set", "Feedback=40"}, first));
  EXPECT_FALSE(kept(first)) << "saved before being asked";
  // Asked to show a window it cannot open (there is no display), it says the window is hidden.
  manager.sendStrings("/nsm/client/show_optional_gui", {});
  EXPECT_TRUE(manager.waitFor("/nsm/client/gui_is_hidden"));
  ASSERT_NO_FATAL_FAILURE(save());
  ASSERT_TRUE(kept(first));
  EXPECT_EQ(kept(first)->program, 3);
  EXPECT_NEAR(kept(first)->current().values[ParamFeedback], editedFeedback, 1e-6f);
  // Quitting as the session manager ends a session: cleanly, and nothing in the user's own folder.
  ToolRun run = stopApplication();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(config.names().empty());
  // The session opened again: the edit is what it saves.
  ASSERT_NO_FATAL_FAILURE(startInSession({}, first));
  std::filesystem::remove(sessionPath(first) + ".state.keep");
  std::filesystem::rename(sessionPath(first) + ".state", sessionPath(first) + ".state.keep");
  ASSERT_NO_FATAL_FAILURE(save());
  EXPECT_EQ(fileContents(sessionPath(first) + ".state"), fileContents(sessionPath(first) + ".state.keep"));
}

TEST_F(JackSession, ItSwitchesSessionsWithoutRestarting) {
  ASSERT_NO_FATAL_FAILURE(startInSession({"--set", "Feedback=40"}, first));
  ASSERT_NO_FATAL_FAILURE(save());
  // A session it has no state in starts from the factory programs, under the new name.
  ASSERT_NO_FATAL_FAILURE(open(second));
  ASSERT_NO_FATAL_FAILURE(save());
  ASSERT_TRUE(kept(second));
  EXPECT_EQ(kept(second)->current().values[ParamFeedback], factoryPrograms[0].values[ParamFeedback]);
  ASSERT_NO_FATAL_FAILURE(open(first));
  std::filesystem::remove(sessionPath(first) + ".state");
  ASSERT_NO_FATAL_FAILURE(save());
  ASSERT_TRUE(kept(first));
  EXPECT_NEAR(kept(first)->current().values[ParamFeedback], editedFeedback, 1e-6f);
  EXPECT_EQ(stopApplication().exitCode, 0);
}

TEST_F(JackSession, ASaveItCannotDoIsAnsweredWithAnErrorAndTheStateStays) {
  ASSERT_NO_FATAL_FAILURE(startInSession({"--set", "Feedback=40"}, first));
  // The new file cannot be made where a folder takes its name (whoever runs the test).
  std::string blocker = sessionPath(first) + ".state.new";
  ASSERT_EQ(mkdir(blocker.c_str(), 0755), 0);
  manager.sendStrings("/nsm/client/save", {});
  std::optional<NsmTestServer::Message> error = manager.waitFor("/error", "/nsm/client/save");
  ASSERT_TRUE(error) << "the failed save was not answered with an error";
  ASSERT_EQ(error->arguments.size(), 3u);
  EXPECT_EQ(error->arguments[1], "-1");
  EXPECT_NE(error->arguments[2].find(sessionPath(first)), std::string::npos) << error->arguments[2];
  ASSERT_EQ(rmdir(blocker.c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(save());
  EXPECT_NEAR(kept(first)->current().values[ParamFeedback], editedFeedback, 1e-6f);
}

TEST_F(JackSession, MessagesOfAnotherShapeArePassedOver) {
  ASSERT_NO_FATAL_FAILURE(startInSession({}, first));
  manager.sendBytes("not OSC at all");
  manager.sendBytes(std::string("/nsm/client/open\0\0\0\0,sss\0\0\0\0", 24));
  manager.sendStrings("/nsm/client/open", {"/only/a/path"});
  lo_message wrongTypes = lo_message_new();
  lo_message_add_int32(wrongTypes, 7);
  manager.send(wrongTypes, "/nsm/client/open");
  manager.sendStrings("/nsm/client/save", {"unexpected"});
  manager.sendStrings("/error", {"/nsm/server/announce"});
  manager.sendStrings("/nsm/client/nonsense", {});
  // Still in the session, answering, under its name.
  ASSERT_NO_FATAL_FAILURE(save());
  EXPECT_TRUE(client->waitForPorts(first));
  EXPECT_EQ(stopApplication().exitCode, 0);
}

TEST_F(JackSession, AnAnnounceTheManagerRefusesEndsIt) {
  startApplication({}, false);
  ASSERT_TRUE(manager.waitFor("/nsm/server/announce"));
  lo_message refusal = lo_message_new();
  lo_message_add_string(refusal, "/nsm/server/announce");
  lo_message_add_int32(refusal, -2);
  lo_message_add_string(refusal, "incompatible API version");
  manager.send(refusal, "/error");
  ToolRun run = application->finish();
  application.reset();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("dravenhol: the session manager refused it: incompatible API version"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("not saved"), std::string::npos) << run.err;
}

}  // namespace
