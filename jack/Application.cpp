#include "jack/Application.h"

#include <signal.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "commandline/ToolError.h"
#include "core/Identity.h"
#include "jack/JackClient.h"
#include "jack/NsmClient.h"
#include "jack/PanelWindow.h"
#include "jack/SavedState.h"
#include "jack/StartingValues.h"

namespace {

// How often the main loop looks at the window, the signals and the server: often enough for the
// panel to follow a drag smoothly.
constexpr long idleNanoseconds = 15'000'000;
constexpr int serverGoneExit = 1;
constexpr int failureExit = 1;
// The instance and its state are made before the server is asked; its rate replaces this one before
// the first cycle.
constexpr float rateUntilTheServerTells = 48000.0f;

volatile sig_atomic_t quitRequested = 0;

// All a signal handler may do here: leave a mark for the main loop.
void requestQuit(int) { quitRequested = 1; }

void catchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = requestQuit;
  // libjack's calls on its sockets go on after the signal rather than fail half-way.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void waitForNextIdle() {
  timespec pause{0, idleNanoseconds};
  nanosleep(&pause, nullptr);
}

void loadState(EffectState& state, const std::string& path) {
  if (path.empty()) return;
  std::string why;
  std::optional<SavedState> saved = readStateFile(path, why);
  if (saved) {
    restoreState(state, *saved);
  } else if (!why.empty()) {
    std::fprintf(stderr, "dravenhol: ignoring the saved state, starting from the factory programs: %s\n", why.c_str());
  }
}

void saveState(const EffectState& state, const std::string& path) {
  std::string why;
  if (path.empty()) {
    std::fprintf(stderr, "dravenhol: the state is not saved: neither XDG_CONFIG_HOME nor HOME is set\n");
  } else if (!writeStateFile(path, captureState(state), why)) {
    std::fprintf(stderr, "dravenhol: the state is not saved: %s\n", why.c_str());
  }
}

std::unique_ptr<PanelWindow> openPanel(EffectState& state) {
  auto panel = std::make_unique<PanelWindow>(state);
  if (panel->isOpen()) return panel;
  std::fprintf(stderr, "dravenhol: no window (%s); running without one, as with --no-gui\n", panel->failure().c_str());
  return nullptr;
}

// The application's parts over one run: alone, with its state in the user's configuration, or in a
// session manager's session, which names the client, keeps the state and says when to save it.
class Studio final : public NsmClient::Listener {
 public:
  explicit Studio(const ApplicationOptions& options) : options_(options) {}

  int runAlone();
  int runInSession(const std::string& url);

 private:
  void openClient(const std::string& name);
  // Until a quit signal, the window's closing or the server's end: the exit status.
  int mainLoop();

  std::string openSession(const std::string& path, const std::string& clientId) override;
  std::string saveSession() override;
  bool showWindow(bool shown) override;

  const ApplicationOptions& options_;
  std::unique_ptr<EffectInstance> instance_ = std::make_unique<EffectInstance>(rateUntilTheServerTells);
  EffectState* state_ = &instance_->state();
  std::string statePath_;
  std::string clientName_;
  std::unique_ptr<JackClient> client_;
  std::unique_ptr<PanelWindow> panel_;
  std::unique_ptr<NsmClient> session_;
};

void Studio::openClient(const std::string& name) {
  client_.reset();
  client_ = std::make_unique<JackClient>(name, options_.startServer, *instance_, options_.midiChannel);
  clientName_ = name;
  if (options_.connect) client_->connectToSystem();
  std::fprintf(stderr, "dravenhol: running as JACK client \"%s\" at %g Hz\n", client_->name().c_str(),
               static_cast<double>(client_->sampleRate()));
}

int Studio::mainLoop() {
  while (!quitRequested) {
    if (session_) session_->poll();
    if (client_ && client_->serverGone()) {
      std::fprintf(stderr, "dravenhol: the JACK server went away (%s); quitting\n", client_->goneReason().c_str());
      return serverGoneExit;
    }
    if (panel_ && !panel_->idle()) {
      panel_.reset();
      // In a session the window is only hidden: the session manager decides when the program ends.
      if (!session_) break;
      session_->tellWindow(false);
    }
    if (session_ && session_->refused()) {
      std::fprintf(stderr, "dravenhol: the session manager refused it: %s\n", session_->refusal().c_str());
      return failureExit;
    }
    waitForNextIdle();
  }
  return 0;
}

int Studio::runAlone() {
  statePath_ = stateFilePath(options_.clientName);
  if (!options_.fresh) loadState(*state_, statePath_);
  applyStartingValues(*state_, options_);
  openClient(options_.clientName);
  if (!options_.noGui) panel_ = openPanel(*state_);
  int status = mainLoop();
  panel_.reset();
  saveState(*state_, statePath_);
  return status;
}

// The session manager asks for a save before it ends a session, so a quit saves nothing of its own
// but what the server's going away would lose.
int Studio::runInSession(const std::string& url) {
  session_ = std::make_unique<NsmClient>(url, *this);
  applyStartingValues(*state_, options_);
  session_->announce(productName, applicationName);
  int status = mainLoop();
  panel_.reset();
  if (client_ && client_->serverGone()) saveState(*state_, statePath_);
  return status;
}

// A session's state replaces what plays; a session without one starts from the factory programs.
// When the state cannot be read, what plays stays, and so does the session it came from.
std::string Studio::openSession(const std::string& path, const std::string& clientId) {
  std::string why;
  std::string sessionState = path + ".state";
  std::optional<SavedState> saved = readStateFile(sessionState, why);
  if (!why.empty()) return why;
  try {
    if (clientId != clientName_) openClient(clientId);
  } catch (const ToolError& error) {
    return error.what();
  }
  bool firstOpen = statePath_.empty();
  statePath_ = sessionState;
  if (saved) restoreState(*state_, *saved);
  else if (!firstOpen) restoreState(*state_, SavedState{});
  if (firstOpen) session_->tellWindow(showWindow(!options_.noGui));
  return "";
}

std::string Studio::saveSession() {
  std::string why;
  if (statePath_.empty()) return "no session is open";
  writeStateFile(statePath_, captureState(*state_), why);
  return why;
}

bool Studio::showWindow(bool shown) {
  if (!shown) panel_.reset();
  else if (!panel_) panel_ = openPanel(*state_);
  return panel_ != nullptr;
}

}  // namespace

int runApplication(const ApplicationOptions& options) {
  catchQuitSignals();
  Studio studio(options);
  const char* sessionUrl = std::getenv("NSM_URL");
  if (sessionUrl != nullptr && sessionUrl[0] != '\0') return studio.runInSession(sessionUrl);
  return studio.runAlone();
}
