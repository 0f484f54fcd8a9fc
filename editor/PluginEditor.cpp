#include "editor/PluginEditor.h"

#include <new>

#include "toolkit/Bitmap.h"
#include "toolkit/Frame.h"

PluginEditor::PluginEditor(ExtendedEffectBase* effect) : GuiEditorBase(effect) {
  bounds = {0, 0, panelHeight, panelWidth};
}

// A host that never closes the editor still gets its frame freed with the effect.
PluginEditor::~PluginEditor() { detachWindow(); }

int32_t PluginEditor::attachWindow(void* parent) {
  GuiEditorBase::attachWindow(parent);
  detachWindow();
  frame = new (std::nothrow) Frame({0, 0, panelWidth, panelHeight}, static_cast<platform::NativeWindow>(parent), this);
  if (frame == nullptr) return 0;
  if (Bitmap* background = new (std::nothrow) Bitmap(backgroundBitmapId)) {
    frame->setBackgroundBitmap(background);
    background->release();
  }
  return 1;
}

void PluginEditor::detachWindow() {
  delete frame;
  frame = nullptr;
}
