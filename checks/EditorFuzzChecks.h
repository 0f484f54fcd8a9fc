#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "hosting/EffectLoading.h"
#include "platform/scripted/ScriptedDisplay.h"

struct ValidationContext;

// The host the editor fuzz drives its effect through: it remembers the first thing the effect did
// wrong through the host callback (automation that is not a host value, an edit ended that never
// began), keeps count of the edits open per parameter, and does at its idle, and on each call the
// editor's controls make, what the fuzz tells it.
class FuzzHost : public ToolHost {
 public:
  enum class EditCall { BeginEdit, Automate, EndEdit };

  void automate(int32_t index, float value) override;
  void beginEdit(int32_t index) override;
  void endEdit(int32_t index) override;
  void idle() override;

  // Throws CheckFailure with the first fault the effect made since the last call.
  void requireNoFault();
  // Throws CheckFailure naming every parameter whose edit is still open.
  void requireEditsClosed() const;
  int32_t automationCount() const { return automations_; }
  // Every begin, automation and end the effect sent.
  int32_t editCallCount() const { return editCalls_; }

  // What the host does when the effect asks for its idle, and after it has taken an edit call.
  std::function<void()> onIdle;
  std::function<void(EditCall)> onEditCall;

 private:
  void noteFault(const std::string& fault);
  void tookEditCall(EditCall call);

  std::string fault_;
  std::map<int32_t, int32_t> openEdits_;
  int32_t automations_ = 0;
  int32_t editCalls_ = 0;
};

// Gives the editor the time and the idle call its pending work needs, then paints what it marked.
void settleEditor(HostedEffect& effect, headless::Display& display);

// Throws CheckFailure when a parameter the effect reports is not a finite value within 0..1.
void requireHostValues(HostedEffect& effect);

// Throws CheckFailure unless the panel on `display` looks exactly as a fresh editor does for a
// second effect of the same module that holds the same program and parameter values: the panel
// shows what the module holds, whatever path the values took.
void requirePanelShowsHeldValues(ValidationContext& context, HostedEffect& effect, const headless::Display& display);
