/*
 * Checks a module's editor on headless displays: its rectangle, one open, paint, idle and close, a
 * hundred open and close cycles that must leave the display's count of live native objects
 * unchanged, and two editors sharing a display. Each check throws CheckFailure on the first
 * problem and runs under report.run; all are skipped when the module's flags say it has no editor.
 */
#include <string>

#include "Validation.h"
#include "platform/headless/HeadlessDisplay.h"
#include "plugin/EditorRect.h"
#include "plugin/Opcodes.h"

namespace {

constexpr int32_t openCloseCycles = 100;

EditorRect editorRectangle(HostedEffect& effect) {
  EditorRect* rectangle = nullptr;
  if (effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &rectangle) == 0 || rectangle == nullptr) {
    throw CheckFailure("the rectangle opcode gave no rectangle");
  }
  // Zero size counts as empty: top 10 and bottom 10 fail.
  if (rectangle->bottom <= rectangle->top || rectangle->right <= rectangle->left) {
    throw CheckFailure("the rectangle is empty");
  }
  // Returned by value, so later dispatches cannot change the copy the checks size their displays
  // by.
  return *rectangle;
}

int64_t litPixels(const headless::Display& display) {
  int64_t lit = 0;
  for (int32_t y = 0; y < display.height(); y++) {
    // Any non-zero pixel counts as lit, so an editor that paints only zero-valued pixels reads as
    // blank.
    for (int32_t x = 0; x < display.width(); x++) lit += display.pixel(x, y) != 0 ? 1 : 0;
  }
  return lit;
}

void checkOpenPaintIdleClose(HostedEffect& effect) {
  EditorRect r = editorRectangle(effect);
  headless::Display display(r.right - r.left, r.bottom - r.top);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  if (display.children().empty()) throw CheckFailure("opening made no window on the host's display");
  display.paintAll();
  if (litPixels(display) == 0) throw CheckFailure("the editor's first paint left the display blank");
  effect.dispatch(OP_EDITOR_IDLE);
  effect.dispatch(OP_EDITOR_CLOSE);
  if (!display.children().empty()) throw CheckFailure("closing left the editor's window on the display");
}

void checkOpenCloseCycles(HostedEffect& effect) {
  EditorRect r = editorRectangle(effect);
  headless::Display display(r.right - r.left, r.bottom - r.top);
  // The first round loads what the module keeps for later rounds; the count is taken after it.
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  display.paintAll();
  effect.dispatch(OP_EDITOR_CLOSE);
  // Taken after the first round, so what the module keeps from then on is not counted; any change,
  // up or down, fails.
  int32_t before = display.watchedLiveObjects();
  for (int32_t cycle = 0; cycle < openCloseCycles; cycle++) {
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
    display.paintAll();
    effect.dispatch(OP_EDITOR_IDLE);
    effect.dispatch(OP_EDITOR_CLOSE);
  }
  int32_t after = display.watchedLiveObjects();
  if (after != before) {
    throw CheckFailure(std::to_string(after - before) + " native objects more after " +
                       std::to_string(openCloseCycles) + " cycles");
  }
}

void checkTwoEditorsOnOneDisplay(ValidationContext& context) {
  CheckedEffect first(context, 44100.0f, 512);
  CheckedEffect second(context, 44100.0f, 512);
  EditorRect r = editorRectangle(*first);
  // Twice the first editor's width, since both windows open on it; the second editor's rectangle
  // is not asked for.
  headless::Display display(2 * (r.right - r.left), r.bottom - r.top);
  first->dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  second->dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  if (display.children().size() != 2) throw CheckFailure("two editors did not make two windows");
  display.paintAll();
  first->dispatch(OP_EDITOR_CLOSE);
  second->dispatch(OP_EDITOR_IDLE);
  // After the first editor closes, the whole display is invalidated and repainted with only the
  // second still open.
  display.invalidate({0, 0, display.width(), display.height()});
  display.paintAll();
  second->dispatch(OP_EDITOR_CLOSE);
  if (!display.children().empty()) throw CheckFailure("a window stayed after both editors closed");
}

}  // namespace

void runEditorChecks(ValidationContext& context, ValidationReport& report) {
  // This instance serves the first three checks; the two-editor check opens its own pair.
  CheckedEffect effect(context, 44100.0f, 512);
  if ((effect->record()->flags & EFFECT_FLAG_HAS_EDITOR) == 0) {
    report.skip("editor", "the module has no editor (flag 0x01 clear)");
    return;
  }
  report.run("editor reports its rectangle", [&] { editorRectangle(*effect); });
  report.run("editor opens on a display, paints, idles and closes", [&] { checkOpenPaintIdleClose(*effect); });
  report.run("editor opens and closes " + std::to_string(openCloseCycles) + " times without leaking",
             [&] { checkOpenCloseCycles(*effect); });
  report.run("two editors share one display", [&] { checkTwoEditorsOnOneDisplay(context); });
}
