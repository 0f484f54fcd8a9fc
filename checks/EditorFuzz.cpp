#include "checks/EditorFuzz.h"

#include <memory>
#include <string>
#include <vector>

#include "checks/EditorFuzzSession.h"
#include "platform/Platform.h"
#include "plugin/Opcodes.h"

namespace {

constexpr int32_t stepsPerSeed = 300;
// Far more than any step of a sound editor takes, even under the sanitizers.
constexpr int32_t stepLimitSeconds = 5;
// About how far apart a pointer's events come.
constexpr uint32_t eventMillis = 10;

// The one place that knows how the display takes a held pointer: pressed at the first step, moved
// through the others, let go at the end, however far outside the window the steps went.
void pressAndMove(headless::Display& display, const std::vector<headless::PointerStep>& steps) {
  display.scriptPointer(steps);
  display.press(steps.front().position);
}

void drivePointer(headless::Display& display, const std::vector<headless::PointerStep>& steps) {
  pressAndMove(display, steps);
  display.placePointer(steps.back().position, 0);
}

// A gesture that changes more than this share of the panel and nothing the module holds showed or
// hid an overlay (an about screen); controls and read-outs are far smaller.
constexpr size_t overlayShare = 4;

size_t countDifferences(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
  size_t count = 0;
  for (size_t i = 0; i < before.size(); i++) count += before[i] != after[i] ? 1 : 0;
  return count;
}

std::unique_ptr<HostedEffect> startedEffect(ValidationContext& context, FuzzHost& host) {
  auto effect = createEffect(context.module, host, context.modulePath);
  effect->start(44100.0f, 512);
  return effect;
}

int32_t editorWidth(HostedEffect& effect) {
  EditorRect r = editorRectangle(effect);
  return r.right - r.left;
}

int32_t editorHeight(HostedEffect& effect) {
  EditorRect r = editorRectangle(effect);
  return r.bottom - r.top;
}

}  // namespace

FuzzSession::FuzzSession(ValidationContext& context, uint32_t seed)
    : context_(context),
      seed_(seed),
      random_(seed),
      effect_(startedEffect(context, host_)),
      display_(editorWidth(*effect_), editorHeight(*effect_)) {
  host_.onIdle = [this] { closeWhenDue(); };
  host_.onEditCall = [this](FuzzHost::EditCall call) { closeInEditCall(call); };
  display_.setHostIdle([this] { idleBetweenEvents(); });
  // The first round loads what the module keeps for later editors; the count is taken after it.
  openEditor();
  closeEditor();
  baselineObjects_ = display_.watchedLiveObjects();
  openEditor();
}

void FuzzSession::openEditor() {
  effect_->dispatch(OP_EDITOR_OPEN, 0, 0, display_.window());
  editorOpen_ = true;
  overlaySuspected_ = false;
  display_.paintAll();
}

void FuzzSession::closeEditor() {
  effect_->dispatch(OP_EDITOR_CLOSE);
  editorOpen_ = false;
}

void FuzzSession::closeEffect() {
  int32_t automations = host_.automationCount();
  effect_->close();
  editorOpen_ = false;
  if (host_.automationCount() != automations) {
    throw CheckFailure("the editor automated " + std::to_string(host_.automationCount() - automations) +
                       " parameters while the host closed the effect");
  }
  host_.requireNoFault();
  requireEditorClosedCleanly();
  effect_ = startedEffect(context_, host_);
}

void FuzzSession::holdPointer(const std::vector<headless::PointerStep>& steps) { pressAndMove(display_, steps); }

void FuzzSession::closeInEditCall(FuzzHost::EditCall call) {
  if (closingCall_ != call || !editorOpen_) return;
  closingCall_.reset();
  closeEditor();
  editCallsAtClose_ = host_.editCallCount();
}

void FuzzSession::closeWhenDue() {
  if (idlesBeforeClose_ < 0) return;
  if (idlesBeforeClose_-- > 0 || !editorOpen_) return;
  closeEditor();
}

// A host's message loop may give the editor its idle between the user's events.
void FuzzSession::idleBetweenEvents() {
  display_.advanceTicks(eventMillis);
  closeWhenDue();
  if (editorOpen_ && editorIdlesBetweenEvents_) effect_->dispatch(OP_EDITOR_IDLE);
}

void FuzzSession::requireEditorClosedCleanly() {
  host_.requireEditsClosed();
  int32_t live = display_.watchedLiveObjects();
  if (live != baselineObjects_) {
    throw CheckFailure("closing the editor left " + std::to_string(live - baselineObjects_) + " native objects alive");
  }
}

PanelState FuzzSession::panelState() {
  PanelState state{screenOf(display_), {}, host_.automationCount(), display_.shownMenus().size()};
  for (int32_t param = 0; param < effect_->record()->paramCount; param++) state.values.push_back(effect_->param(param));
  return state;
}

// Menus answer with a command the editor offered before, or with none.
void FuzzSession::offerMenuChoice() {
  if (choiceQueued_ || menuCommands_.empty() || chance(0.2)) return;
  display_.queueMenuChoice(menuCommands_[static_cast<size_t>(below(static_cast<int32_t>(menuCommands_.size())))]);
  choiceQueued_ = true;
}

namespace {

void collectCommands(const std::vector<headless::ShownMenuItem>& items, std::vector<int32_t>& commands) {
  for (const headless::ShownMenuItem& item : items) {
    collectCommands(item.submenu, commands);
    bool choosable = (item.flags & (platform::MenuItemSeparator | platform::MenuItemDisabled |
                                    platform::MenuItemGrayed | platform::MenuItemPopup)) == 0;
    if (choosable) commands.push_back(item.command);
  }
}

}  // namespace

void FuzzSession::learnMenu(size_t shownBefore) {
  if (display_.shownMenus().size() == shownBefore) return;
  choiceQueued_ = false;
  menuCommands_.clear();
  collectCommands(display_.shownMenus().back().items, menuCommands_);
}

void FuzzSession::gesture(const std::vector<headless::PointerStep>& steps) {
  editorIdlesBetweenEvents_ = chance(0.5);
  offerMenuChoice();
  display_.paintAll();
  PanelState before = panelState();
  drivePointer(display_, steps);
  if (!editorOpen_) return;
  display_.paintAll();
  PanelState after = panelState();
  learnMenu(before.menus);
  size_t changedPixels = countDifferences(before.pixels, after.pixels);
  bool moduleChanged = after.values != before.values || after.automations != before.automations;
  bool opened = after.menus != before.menus || display_.editControl() != nullptr;
  if (changedPixels > 0 || moduleChanged || opened) hotPoints_.push_back(steps.front().position);
  if (changedPixels > after.pixels.size() / overlayShare && !moduleChanged && !opened) {
    overlaySuspected_ = !overlaySuspected_;
  }
}

void FuzzSession::checkStep(bool wasOpen) {
  host_.requireNoFault();
  requireHostValues(*effect_);
  if (wasOpen && !editorOpen_) requireEditorClosedCleanly();
  // Some steps follow others without an idle in between, as they do when a host is busy.
  if (settled() && chance(0.4)) {
    settleEditor(*effect_, display_);
    requirePanelShowsHeldValues(context_, *effect_, display_);
  }
}

void FuzzSession::run(IsolatedCheck& isolated) {
  for (int32_t step = 1; step <= stepsPerSeed; step++) {
    Operation operation = next();
    std::string where = "seed " + std::to_string(seed_) + ", step " + std::to_string(step) + ", " + operation.what;
    isolated.step(where);
    bool wasOpen = editorOpen_;
    try {
      operation.run();
      checkStep(wasOpen);
    } catch (const CheckFailure& failure) {
      throw CheckFailure(where + ": " + failure.what());
    }
  }
  std::string where = "seed " + std::to_string(seed_) + ", after the last step, closing the editor and the effect";
  isolated.step(where);
  try {
    if (editorOpen_) closeEditor();
    checkStep(true);
    effect_.reset();
    IsolatedCheck::requireNoLeaks();
  } catch (const CheckFailure& failure) {
    throw CheckFailure(where + ": " + failure.what());
  }
}

namespace {

void fuzzSeed(ValidationContext& context, uint32_t seed) {
  IsolatedCheck::run(
      [&](IsolatedCheck& isolated) {
        std::string where = "seed " + std::to_string(seed) + ", opening the editor";
        isolated.step(where);
        std::unique_ptr<FuzzSession> session;
        try {
          session = std::make_unique<FuzzSession>(context, seed);
        } catch (const CheckFailure& failure) {
          throw CheckFailure(where + ": " + failure.what());
        }
        session->run(isolated);
      },
      stepLimitSeconds);
}

// Whether opening the editor on a headless display makes a window there to draw in.
bool drawsOnHeadlessDisplay(HostedEffect& effect) {
  headless::Display display(editorWidth(effect), editorHeight(effect));
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  bool drawn = !display.children().empty();
  effect.dispatch(OP_EDITOR_CLOSE);
  return drawn;
}

}  // namespace

void runEditorFuzz(ValidationContext& context, uint32_t firstSeed, int32_t seedCount, ValidationReport& report) {
  CheckedEffect probe(context, 44100.0f, 512);
  if ((probe->record()->flags & EFFECT_FLAG_HAS_EDITOR) == 0) {
    report.skip("editor fuzz", "the module has no editor (flag 0x01 clear)");
    return;
  }
  if (!drawsOnHeadlessDisplay(*probe)) {
    report.skip("editor fuzz", "the editor opened no window on the headless display");
    return;
  }
  for (int32_t n = 0; n < seedCount; n++) {
    uint32_t seed = firstSeed + static_cast<uint32_t>(n);
    report.run("editor fuzz, seed " + std::to_string(seed), [&] { fuzzSeed(context, seed); });
  }
}
