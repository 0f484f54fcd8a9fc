#include "jack/Application.h"

#include <signal.h>
#include <time.h>

#include <cstdio>
#include <memory>

#include "jack/JackClient.h"
#include "jack/PanelWindow.h"
#include "jack/SavedState.h"
#include "jack/StartingValues.h"

namespace {

// How often the main loop looks at the window, the signals and the server: often enough for the
// panel to follow a drag smoothly.
constexpr long idleNanoseconds = 15'000'000;
constexpr int serverGoneExit = 1;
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

}  // namespace

int runApplication(const ApplicationOptions& options) {
  auto instance = std::make_unique<EffectInstance>(rateUntilTheServerTells);
  EffectState* state = &instance->state();
  std::string statePath = stateFilePath(options.clientName);
  if (!options.fresh) loadState(*state, statePath);
  applyStartingValues(*state, options);

  catchQuitSignals();
  JackClient client(options.clientName, options.startServer, *instance);
  if (options.connect) client.connectToSystem();
  std::unique_ptr<PanelWindow> panel = options.noGui ? nullptr : openPanel(*state);
  std::fprintf(stderr, "dravenhol: running as JACK client \"%s\" at %g Hz\n", client.name().c_str(),
               static_cast<double>(client.sampleRate()));

  int status = 0;
  while (!quitRequested) {
    if (client.serverGone()) {
      std::fprintf(stderr, "dravenhol: the JACK server went away (%s); quitting\n", client.goneReason().c_str());
      status = serverGoneExit;
      break;
    }
    if (panel && !panel->idle()) break;
    waitForNextIdle();
  }
  panel.reset();
  saveState(*state, statePath);
  return status;
}
