/*
 * Gives every editor operation a default that does nothing or declines. At idle, the editor takes
 * the host's changed parameters and passes each one to parameterChanged, which by default only
 * requests a refresh. refreshControls then runs at most once per idle.
 */
#include "editor/EditorBase.h"

EditorBase::EditorBase(EditedEffect* effect) : ownerEffect(effect) {}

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
  // The changes are taken first, so a refresh they request is done in the same tick.
  takeHostChanges();
  if (refreshPending == 0) return;
  refreshPending = 0;
  refreshControls();
}

void EditorBase::takeHostChanges() {
  if (ownerEffect == nullptr) return;
  uint32_t changed = ownerEffect->takeHostChanges();
  // Lowest index first: changed = 0b101 reports 0, then 2, and the loop stops once every bit is
  // cleared.
  for (int32_t index = 0; changed != 0; ++index) {
    uint32_t bit = 1u << index;
    if ((changed & bit) == 0) continue;
    changed &= ~bit;
    parameterChanged(index, ownerEffect->parameterValue(index));
  }
}

void EditorBase::refreshControls() {}
void EditorBase::requestRefresh() { refreshPending = 1; }
void EditorBase::parameterChanged(int32_t, float) { requestRefresh(); }
int32_t EditorBase::handleKeyPress(KeyStroke&) { return -1; }
int32_t EditorBase::handleKeyRelease(KeyStroke&) { return -1; }
int32_t EditorBase::chooseKnobMode(int32_t) { return 0; }
bool EditorBase::wheelMoved(float) { return false; }
