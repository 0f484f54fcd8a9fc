/*
 * Drives the module's editor on a headless display through opcode dispatches and judges it by what
 * reaches that display: child windows, pixels, live native objects and the edit events the host
 * hears. runEditorChecks skips everything when the record lacks the editor flag. Otherwise the
 * checks run in order on one shared instance, except the two-editor and drag checks, which make
 * their own. Each check sizes its display from editorRectangle.
 */
#include <string>
#include <vector>

#include "checks/Validation.h"
#include "hosting/EditLog.h"
#include "platform/InputFlags.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "plugin/EditorRect.h"
#include "plugin/Opcodes.h"

namespace {

// Each object left behind per round adds 100 to the difference checkOpenCloseCycles reports.
constexpr int32_t openCloseCycles = 100;
// Long enough for an editor's idle work to run between two steps of the user's.
constexpr uint32_t idleStepMillis = 200;
// Drag starts lie on an 8-pixel grid: a 400 by 300 panel gives 50 columns by 38 rows, at most 1900
// drags.
constexpr int32_t dragProbeSpacing = 8;
constexpr int32_t dragDistance = 24;

// Hears the edit gestures and automation an editor sends, in the edit log's entries.
class GestureHost : public ToolHost {
 public:
  void automate(int32_t index, float) override { events.push_back(edit_log::automate(index)); }
  void beginEdit(int32_t index) override { events.push_back(edit_log::begin(index)); }
  void endEdit(int32_t index) override { events.push_back(edit_log::end(index)); }
  // Kept in arrival order; checkDragGesture clears it before each probe.
  std::vector<std::string> events;
};

}  // namespace

// The opcode hands back a pointer to the module's rectangle. A zero answer or a null pointer
// counts as no rectangle, and a zero or negative width or height counts as empty. A copy is
// returned.
EditorRect editorRectangle(HostedEffect& effect) {
  EditorRect* rectangle = nullptr;
  if (effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &rectangle) == 0 || rectangle == nullptr) {
    throw CheckFailure("the rectangle opcode gave no rectangle");
  }
  if (rectangle->bottom <= rectangle->top || rectangle->right <= rectangle->left) {
    throw CheckFailure("the rectangle is empty");
  }
  return *rectangle;
}

// Copied row by row, so two screens compare equal only when every pixel matches.
std::vector<uint32_t> screenOf(const headless::Display& display) {
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < display.height(); y++) {
    for (int32_t x = 0; x < display.width(); x++) pixels.push_back(display.pixel(x, y));
  }
  return pixels;
}

namespace {

// Advances the display's ticks before the idle opcode and paints after it, so a screen read next
// shows whatever the idle changed.
void idleAndPaint(HostedEffect& effect, headless::Display& display) {
  display.advanceTicks(idleStepMillis);
  effect.dispatch(OP_EDITOR_IDLE);
  display.paintAll();
}

// A parameter the host changes shows on the panel at the editor's next idle.
void checkHostChangeReachesPixels(HostedEffect& effect) {
  EditorRect r = editorRectangle(effect);
  headless::Display display(r.right - r.left, r.bottom - r.top);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  idleAndPaint(effect, display);
  bool shown = false;
  for (int32_t param = 0; param < effect.record()->paramCount && !shown; param++) {
    std::vector<uint32_t> before = screenOf(display);
    float value = effect.param(param);
    // Jumps to the far end from the current value, e.g. 0.3 to 1 and 0.7 to 0, so the change is at
    // least 0.5.
    effect.setParam(param, value > 0.5f ? 0.0f : 1.0f);
    idleAndPaint(effect, display);
    shown = screenOf(display) != before;
    // Put back and repainted before the next parameter, so each `before` screen shows every
    // parameter at its own value.
    effect.setParam(param, value);
    idleAndPaint(effect, display);
  }
  effect.dispatch(OP_EDITOR_CLOSE);
  if (!shown) throw CheckFailure("no parameter change from the host changed the panel");
}

// A drag upwards from `from`, one pointer poll per pixel row, released at the end.
void dragUp(headless::Display& display, Point from) {
  std::vector<headless::PointerStep> steps;
  // dy runs 0, 4, ..., 24: seven held positions with the left button down, then a release at the
  // top.
  for (int32_t dy = 0; dy <= dragDistance; dy += 4) steps.push_back({{from.x, from.y - dy}, ButtonLeft});
  steps.push_back({{from.x, from.y - dragDistance}, 0});
  display.scriptPointer(steps);
  // The steps are queued before the press, so they play as the pointer moves on from `from`. The
  // pointer is then parked at (0, 0) with no button held.
  display.press(from);
  display.placePointer({0, 0}, 0);
}

// Somewhere on the panel a drag moves a parameter: the host must hear its edit begin, then only its
// automation, then its edit end.
void checkDragGesture(ValidationContext& context) {
  // A fresh instance whose host only this editor talks to, so the events heard come from its drags
  // alone.
  GestureHost host;
  auto effect = createEffect(context.module, host, context.modulePath);
  effect->start(44100.0f, 512);
  EditorRect r = editorRectangle(*effect);
  headless::Display display(r.right - r.left, r.bottom - r.top);
  effect->dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  idleAndPaint(*effect, display);
  std::vector<std::string> gesture;
  // Probes from the bottom row upwards and left to right, stopping at the first drag whose events
  // open with an edit begin.
  for (int32_t y = display.height() - 1; y >= 0 && gesture.empty(); y -= dragProbeSpacing) {
    for (int32_t x = 0; x < display.width() && gesture.empty(); x += dragProbeSpacing) {
      host.events.clear();
      dragUp(display, {x, y});
      idleAndPaint(*effect, display);
      // A drag whose first event is automation, or that sends nothing, is passed over.
      bool began = !host.events.empty() && edit_log::begun(host.events.front()) >= 0;
      if (began) gesture = host.events;
    }
  }
  effect->dispatch(OP_EDITOR_CLOSE);
  if (gesture.empty()) throw CheckFailure("no drag on the panel began an edit gesture");
  int32_t param = edit_log::begun(gesture.front());
  std::string index = std::to_string(param);
  bool automated = false;
  // Every entry strictly between the first and last must automate the begun parameter. Begin 3,
  // automate 3, end 3 passes, while a list of one or two entries holds no automation and fails
  // below.
  for (size_t i = 1; i + 1 < gesture.size(); i++) {
    if (gesture[i] != edit_log::automate(param)) throw CheckFailure("inside the gesture of " + index + " came " + gesture[i]);
    automated = true;
  }
  if (!automated) throw CheckFailure("the drag's gesture of parameter " + index + " held no automation");
  if (gesture.back() != edit_log::end(param)) throw CheckFailure("the gesture of parameter " + index + " ended with " + gesture.back());
}

int64_t litPixels(const headless::Display& display) {
  int64_t lit = 0;
  for (int32_t y = 0; y < display.height(); y++) {
    for (int32_t x = 0; x < display.width(); x++) lit += display.pixel(x, y) != 0 ? 1 : 0;
  }
  return lit;
}

void checkOpenPaintIdleClose(HostedEffect& effect) {
  EditorRect r = editorRectangle(effect);
  headless::Display display(r.right - r.left, r.bottom - r.top);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  // Opening alone must add a child window, before anything is painted.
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
  int32_t before = display.watchedLiveObjects();
  for (int32_t cycle = 0; cycle < openCloseCycles; cycle++) {
    effect.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
    display.paintAll();
    effect.dispatch(OP_EDITOR_IDLE);
    effect.dispatch(OP_EDITOR_CLOSE);
  }
  int32_t after = display.watchedLiveObjects();
  // Fewer objects fail as well as more; one object kept per round reports 100 more.
  if (after != before) {
    throw CheckFailure(std::to_string(after - before) + " native objects more after " +
                       std::to_string(openCloseCycles) + " cycles");
  }
}

void checkTwoEditorsOnOneDisplay(ValidationContext& context) {
  CheckedEffect first(context, 44100.0f, 512);
  CheckedEffect second(context, 44100.0f, 512);
  EditorRect r = editorRectangle(*first);
  // The display is twice as wide as the first editor's rectangle, and both editors take the same
  // window as parent.
  headless::Display display(2 * (r.right - r.left), r.bottom - r.top);
  first->dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  second->dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  if (display.children().size() != 2) throw CheckFailure("two editors did not make two windows");
  display.paintAll();
  first->dispatch(OP_EDITOR_CLOSE);
  // The second editor idles and repaints the whole display after the first has closed, so it must
  // keep drawing once the other's window is gone.
  second->dispatch(OP_EDITOR_IDLE);
  display.invalidate({0, 0, display.width(), display.height()});
  display.paintAll();
  second->dispatch(OP_EDITOR_CLOSE);
  if (!display.children().empty()) throw CheckFailure("a window stayed after both editors closed");
}

}  // namespace

void runEditorChecks(ValidationContext& context, ValidationReport& report) {
  // Shared by the checks that take an effect, so each finds the editor as the checks before it
  // left it.
  CheckedEffect effect(context, 44100.0f, 512);
  // Without the flag no editor opcode is sent, and the one skip line stands for every editor
  // check.
  if ((effect->record()->flags & EFFECT_FLAG_HAS_EDITOR) == 0) {
    report.skip("editor", "the module has no editor (flag 0x01 clear)");
    return;
  }
  report.run("editor reports its rectangle", [&] { editorRectangle(*effect); });
  report.run("editor opens on a display, paints, idles and closes", [&] { checkOpenPaintIdleClose(*effect); });
  report.run("editor opens and closes " + std::to_string(openCloseCycles) + " times without leaking",
             [&] { checkOpenCloseCycles(*effect); });
  report.run("two editors share one display", [&] { checkTwoEditorsOnOneDisplay(context); });
  report.run("a parameter the host changes shows on the panel", [&] { checkHostChangeReachesPixels(*effect); });
  report.run("a drag on the panel is one edit gesture: begin, automation, end", [&] { checkDragGesture(context); });
}
