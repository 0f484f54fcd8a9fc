#include "editor/GuiEditorBase.h"

#include "platform/Platform.h"
#include "toolkit/Frame.h"

int32_t currentKnobMode = 0;

namespace {

constexpr uint32_t earlyCallSleepMillis = 4;
// A call runs the idle work once no more than this remains before nextIdleTicks...
constexpr uint32_t idleWorkWindowMillis = 50;
// ...and each run pushes nextIdleTicks this far ahead.
constexpr uint32_t idleWorkPeriodMillis = 100;

}  // namespace

GuiEditorBase::GuiEditorBase(EditedEffect* effect) : EditorBase(effect) {
  parentWindow = nullptr;
  nextIdleTicks = currentTicks();
  platform::initializeOle(nullptr);
}

GuiEditorBase::~GuiEditorBase() { platform::uninitializeOle(nullptr); }

int32_t GuiEditorBase::reportBounds(EditorRect** rect) {
  if (rect) *rect = &bounds;
  return 1;
}

int32_t GuiEditorBase::attachWindow(void* parent) {
  requestRefresh();
  parentWindow = parent;
  return 0;
}

// The host may call the editor's idle from inside its own idle request; that nested call does nothing.
void GuiEditorBase::idleTick() {
  if (inHostIdle) return;
  EditorBase::idleTick();
  if (frame) frame->idleRefresh();
}

int32_t GuiEditorBase::chooseKnobMode(int32_t mode) {
  currentKnobMode = mode;
  return 1;
}

bool GuiEditorBase::wheelMoved(float distance) {
  if (frame == nullptr) return false;
  return frame->onWheelTurn(nullptr, {0, 0}, distance);
}

void GuiEditorBase::drawNow(EditorRect*) {
  if (frame) frame->repaint(nullptr);
}

// How long before the next idle run `now` lies, or 0 once that run is due. Measured as an unsigned
// difference, which stays right when the 32-bit tick count wraps (about every 49.7 days): a run is
// never scheduled more than one period ahead, so a larger difference means the time has passed.
uint32_t GuiEditorBase::millisBeforeIdleRun(uint32_t now) const {
  uint32_t ahead = nextIdleTicks - now;
  return ahead <= idleWorkPeriodMillis ? ahead : 0;
}

void GuiEditorBase::pumpIdle() {
  uint32_t now = currentTicks();
  if (millisBeforeIdleRun(now) > 0) {
    sleepMillis(earlyCallSleepMillis);
    now += earlyCallSleepMillis;
    if (millisBeforeIdleRun(now) > idleWorkWindowMillis) return;
  }
  idleTick();
  platform::dispatchOnePendingPaint(systemWindow());
  nextIdleTicks = now + idleWorkPeriodMillis;
  inHostIdle = true;
  if (ownerEffect) ownerEffect->requestHostIdle();
  inHostIdle = false;
}

void GuiEditorBase::sleepMillis(uint32_t millis) { platform::sleepMillis(systemWindow(), millis); }

uint32_t GuiEditorBase::currentTicks() { return platform::tickCount(systemWindow()); }

platform::NativeWindow GuiEditorBase::systemWindow() const {
  if (frame && frame->window) return frame->window;
  return static_cast<platform::NativeWindow>(parentWindow);
}

int32_t GuiEditorBase::knobMode() { return currentKnobMode; }

void GuiEditorBase::beginParameterEdit(int32_t index) {
  if (ownerEffect) ownerEffect->beginEdit(index);
}

void GuiEditorBase::endParameterEdit(int32_t index) {
  if (ownerEffect) ownerEffect->endEdit(index);
}
