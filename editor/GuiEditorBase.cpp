#include "editor/GuiEditorBase.h"

#include "platform/Platform.h"
#include "toolkit/Frame.h"

GuiEditorBase::GuiEditorBase(EditedEffect* effect) : EditorBase(effect) {
  parentWindow = nullptr;
  platform::initializeOle(nullptr);
}

GuiEditorBase::~GuiEditorBase() { platform::uninitializeOle(nullptr); }

// Hosts size the editor's window by this rectangle, so it is in the device pixels of the scale the
// panel shows at: the open frame's, or while closed the screen's (the host's window of an earlier
// opening may be gone).
int32_t GuiEditorBase::reportBounds(EditorRect** rect) {
  platform::DisplayScale scale = frame ? frame->displayScale : platform::displayScaleOf(nullptr);
  Rect device = platform::deviceRect({bounds.left, bounds.top, bounds.right, bounds.bottom}, scale);
  reportedBounds_ = {static_cast<int16_t>(device.top), static_cast<int16_t>(device.left),
                     static_cast<int16_t>(device.bottom), static_cast<int16_t>(device.right)};
  if (rect) *rect = &reportedBounds_;
  return 1;
}

int32_t GuiEditorBase::attachWindow(void* parent) {
  requestRefresh();
  parentWindow = parent;
  return 0;
}

void GuiEditorBase::idleTick() {
  EditorBase::idleTick();
  if (frame) frame->idleRefresh();
}

int32_t GuiEditorBase::chooseKnobMode(int32_t mode) {
  knobMode_ = mode;
  return 1;
}

bool GuiEditorBase::wheelMoved(float distance) {
  if (frame == nullptr) return false;
  return frame->onWheelTurn(nullptr, {0, 0}, distance);
}

void GuiEditorBase::drawNow(EditorRect*) {
  if (frame) frame->repaint(nullptr);
}


uint32_t GuiEditorBase::currentTicks() { return platform::tickCount(systemWindow()); }

platform::NativeWindow GuiEditorBase::systemWindow() const {
  if (frame && frame->window) return frame->window;
  return static_cast<platform::NativeWindow>(parentWindow);
}

int32_t GuiEditorBase::knobMode() { return knobMode_; }

void GuiEditorBase::beginParameterEdit(int32_t index) {
  if (ownerEffect) ownerEffect->beginEdit(index);
}

void GuiEditorBase::endParameterEdit(int32_t index) {
  if (ownerEffect) ownerEffect->endEdit(index);
}
