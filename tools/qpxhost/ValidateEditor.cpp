#include "Validation.h"
#include "plugin/Opcodes.h"

void runEditorChecks(ValidationContext& context, ValidationReport& report) {
  CheckedEffect effect(context, 44100.0f, 512);
  if ((effect->record()->flags & EFFECT_FLAG_HAS_EDITOR) == 0) {
    report.skip("editor", "the module has no editor (flag 0x01 clear)");
    return;
  }
  report.run("editor reports its rectangle", [&] {
    struct EditorRectangle {
      int16_t top, left, bottom, right;
    }* rectangle = nullptr;
    if (effect->dispatch(OP_EDITOR_GET_RECT, 0, 0, &rectangle) == 0 || rectangle == nullptr) {
      throw CheckFailure("the rectangle opcode gave no rectangle");
    }
    if (rectangle->bottom <= rectangle->top || rectangle->right <= rectangle->left) {
      throw CheckFailure("the rectangle is empty");
    }
  });
  report.skip("editor opens on a headless parent, draws, and opens and closes 100 times",
              "this build has no headless display to parent it");
}
