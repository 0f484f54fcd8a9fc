#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "checks/EditorFuzzChecks.h"
#include "checks/IsolatedCheck.h"
#include "checks/Validation.h"

// One step of the editor fuzz: what it does, in the words a finding reports, and the doing.
struct Operation {
  std::string what;
  std::function<void()> run;
};

// What the user's last gesture did, to learn where the panel's controls are without its layout.
struct PanelState {
  std::vector<uint32_t> pixels;
  std::vector<float> values;
  int32_t automations;
  size_t menus;
};

// One seed's run: an effect with its editor on a display of its own, driven step by step.
class FuzzSession {
 public:
  FuzzSession(ValidationContext& context, uint32_t seed);
  // Throws CheckFailure naming the seed, the step and its operation.
  void run(IsolatedCheck& isolated);

 private:
  Operation next();
  Operation hostOperation();
  Operation userOperation();

  Operation setHostValue();
  Operation changeProgram();
  Operation typeHostValue();
  Operation sendKey();
  Operation chooseKnobMode();
  Operation turnWheel();
  Operation idle();
  Operation jumpClock();
  Operation closeOrOpenEditor();
  Operation click();
  Operation drag();
  Operation dragWhileHostClosesEditor();
  Operation closeEditorInEditCall();
  Operation closeEffectWithEditorOpen();
  Operation doubleClick();
  Operation typeIntoField();
  Operation drop();

  void openEditor();
  void closeEditor();
  // The host removes the effect, its editor open, and checks that the close automated nothing;
  // the seed goes on with a fresh effect, its editor closed.
  void closeEffect();
  // The host closes the editor when it takes the call armed, once, from inside the call.
  void closeInEditCall(FuzzHost::EditCall call);
  // The editor's close must have ended every edit and freed every native object it made.
  void requireEditorClosedCleanly();
  // The host's part between two of the user's pointer events, and when the effect asks for idle.
  void idleBetweenEvents();
  void closeWhenDue();
  void gesture(const std::vector<headless::PointerStep>& steps);
  // Presses and moves through the steps, the button still down at the last.
  void holdPointer(const std::vector<headless::PointerStep>& steps);
  void offerMenuChoice();
  void learnMenu(size_t shownBefore);
  PanelState panelState();
  Point somewhere();
  int32_t heldButtons();
  std::vector<headless::PointerStep> dragPath(Point from, int32_t buttons);

  void checkStep(bool wasOpen);
  bool settled() const { return editorOpen_ && display_.editControl() == nullptr && !overlaySuspected_; }

  int32_t below(int32_t count) { return std::uniform_int_distribution<int32_t>(0, count - 1)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  ValidationContext& context_;
  uint32_t seed_;
  std::mt19937 random_;
  FuzzHost host_;
  std::unique_ptr<HostedEffect> effect_;
  headless::Display display_;
  bool editorOpen_ = false;
  // How many more host idles pass before the host closes the editor; none armed below 0.
  int32_t idlesBeforeClose_ = -1;
  // The edit call inside which the host closes the editor, when armed.
  std::optional<FuzzHost::EditCall> closingCall_;
  // The host's count of edit calls when it closed the editor inside one; none otherwise.
  std::optional<int32_t> editCallsAtClose_;
  // Whether the host gives the editor its idle between the events of the current gesture: some
  // hosts do, others idle on a timer of their own.
  bool editorIdlesBetweenEvents_ = false;
  int32_t baselineObjects_ = 0;
  // Points where a gesture did something, and what the newest menu offered.
  std::vector<Point> hotPoints_;
  std::vector<int32_t> menuCommands_;
  bool choiceQueued_ = false;
  // An about screen or the like is open, which a fresh panel does not show.
  bool overlaySuspected_ = false;
};
