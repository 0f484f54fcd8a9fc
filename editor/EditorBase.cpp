#include "editor/EditorBase.h"

#include "plugin/EffectBase.h"

EditorBase::EditorBase(EffectBase* effect) : ownerEffect(effect) {
  if (effect == nullptr) return;
  effect->editorObject = this;
  effect->record.flags |= EFFECT_FLAG_HAS_EDITOR;
}

EditorBase::~EditorBase() = default;

int32_t EditorBase::reportBounds(EditorRect** rect) {
  if (rect) *rect = nullptr;
  return 0;
}

int32_t EditorBase::attachWindow(void* parent) {
  parentWindow = parent;
  return 0;
}

void EditorBase::detachWindow() {}

void EditorBase::idleTick() {
  if (refreshPending == 0) return;
  refreshPending = 0;
  refreshControls();
}

void EditorBase::refreshControls() {}
void EditorBase::requestRefresh() { refreshPending = 1; }
int32_t EditorBase::handleKeyPress(KeyStroke&) { return -1; }
int32_t EditorBase::handleKeyRelease(KeyStroke&) { return -1; }
int32_t EditorBase::chooseKnobMode(int32_t) { return 0; }
bool EditorBase::wheelMoved(float) { return false; }
