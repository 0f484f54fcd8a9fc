/*
 * Implements the checks the editor fuzz runs after its steps, and the host it drives the effect
 * through. FuzzHost keeps only the first bad callback in fault_ and counts open edits per
 * parameter. requireNoFault hands that fault over once and clears it; requireEditsClosed lists
 * every edit still open. requirePanelShowsHeldValues starts a twin effect on a plain host, gives
 * it the effect's program number and parameter values, and captures a fresh editor on a display of
 * the same size. It then compares those pixels with the panel under test. settleEditor lets an
 * editor finish pending idle work before its screen is read.
 */
#include "checks/EditorFuzzChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "checks/Validation.h"
#include "plugin/Opcodes.h"

namespace {

// NaN, the infinities, -0.5 and 1.5 all fail here, while -0.0 passes because it compares equal to
// 0.
bool isHostValue(float value) { return std::isfinite(value) && value >= 0.0f && value <= 1.0f; }

std::string numberText(float value) {
  char text[32];
  snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// A second effect of the module in the same program, then given every parameter value of the first,
// as a host restores a session: each value must read back as it was.
std::unique_ptr<HostedEffect> twinOf(ValidationContext& context, HostedEffect& effect, ToolHost& host) {
  auto twin = createEffect(context.module, host, context.modulePath);
  // The effect's current program number goes to start, so the twin is on the same program before
  // any value is copied.
  twin->start(44100.0f, 512, static_cast<int32_t>(effect.dispatch(OP_GET_PROGRAM)));
  for (int32_t param = 0; param < effect.record()->paramCount; param++) twin->setParam(param, effect.param(param));
  // Reading back starts only after every value is set, and it uses exact float equality.
  for (int32_t param = 0; param < effect.record()->paramCount; param++) {
    if (twin->param(param) == effect.param(param)) continue;
    throw CheckFailure("parameter " + std::to_string(param) + " set to the " + numberText(effect.param(param)) +
                       " it reported reads back as " + numberText(twin->param(param)));
  }
  return twin;
}

// Long enough for an editor's idle work to run once.
constexpr uint32_t settleIdleMillis = 200;

std::vector<uint32_t> freshPanel(HostedEffect& twin, const headless::Display& shape) {
  headless::Display display(shape.width(), shape.height());
  // The twin's editor opens on a display of its own with the shape's size, so the panel under test
  // is never touched.
  twin.dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  settleEditor(twin, display);
  std::vector<uint32_t> pixels = screenOf(display);
  // The editor is closed after the capture, so the twin has no editor open when the caller drops
  // it.
  twin.dispatch(OP_EDITOR_CLOSE);
  return pixels;
}

// "412 pixels differ, within x 65..101, y 141..151": enough to find the view on the panel.
std::string differenceText(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int32_t width) {
  // left starts at width and right at -1, so the first differing pixel sets both. Indices run in
  // row order, so top comes from the first difference and bottom from the last. With width 100 and
  // differences at 205 and 310, the text reads x 5..10, y 2..3.
  int32_t count = 0;
  int32_t left = width, right = -1, top = -1, bottom = -1;
  for (size_t i = 0; i < got.size(); i++) {
    if (got[i] == want[i]) continue;
    int32_t x = static_cast<int32_t>(i % static_cast<size_t>(width));
    int32_t y = static_cast<int32_t>(i / static_cast<size_t>(width));
    count++;
    left = std::min(left, x);
    right = std::max(right, x);
    if (top < 0) top = y;
    bottom = y;
  }
  // Empty text means the panels match, which is what the caller tests for.
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, within x " + std::to_string(left) + ".." + std::to_string(right) +
         ", y " + std::to_string(top) + ".." + std::to_string(bottom);
}

std::string heldValues(HostedEffect& effect) {
  std::string values = "program " + std::to_string(effect.dispatch(OP_GET_PROGRAM)) + ", values";
  for (int32_t param = 0; param < effect.record()->paramCount; param++) values += " " + numberText(effect.param(param));
  return values;
}

}  // namespace

void settleEditor(HostedEffect& effect, headless::Display& display) {
  display.advanceTicks(settleIdleMillis);
  effect.dispatch(OP_EDITOR_IDLE);
  display.paintAll();
}

void FuzzHost::noteFault(const std::string& fault) {
  // Later faults are dropped until requireNoFault clears this one.
  if (fault_.empty()) fault_ = fault;
}

void FuzzHost::automate(int32_t index, float value) {
  automations_++;
  // A bad value is still counted and still reaches onEditCall.
  if (!isHostValue(value)) noteFault("the editor automated parameter " + std::to_string(index) + " with " + numberText(value));
  tookEditCall(EditCall::Automate);
}

void FuzzHost::beginEdit(int32_t index) {
  // Edits nest: two begins need two ends. operator[] starts a parameter it has not seen at zero.
  openEdits_[index]++;
  tookEditCall(EditCall::BeginEdit);
}

void FuzzHost::endEdit(int32_t index) {
  // An unmatched end is a fault and leaves the count at zero rather than below it.
  if (openEdits_[index] == 0) {
    noteFault("the editor ended an edit of parameter " + std::to_string(index) + " it never began");
  } else {
    openEdits_[index]--;
  }
  tookEditCall(EditCall::EndEdit);
}

void FuzzHost::tookEditCall(EditCall call) {
  editCalls_++;
  // The count is raised before onEditCall runs, so a handler reading editCallCount sees this call
  // included.
  if (onEditCall) onEditCall(call);
}

void FuzzHost::idle() {
  if (onIdle) onIdle();
}

void FuzzHost::requireNoFault() {
  // exchange empties fault_ before the throw, so the next check starts without it.
  if (!fault_.empty()) throw CheckFailure(std::exchange(fault_, ""));
}

void FuzzHost::requireEditsClosed() const {
  std::string open;
  for (const auto& [param, count] : openEdits_) {
    // std::map visits parameters in ascending order, so the list reads like "2, 5".
    if (count > 0) open += (open.empty() ? "" : ", ") + std::to_string(param);
  }
  if (!open.empty()) throw CheckFailure("the editor closed with the edits of parameters " + open + " still open");
}

void requireHostValues(HostedEffect& effect) {
  for (int32_t param = 0; param < effect.record()->paramCount; param++) {
    float value = effect.param(param);
    if (!isHostValue(value)) throw CheckFailure("parameter " + std::to_string(param) + " reports " + numberText(value));
  }
}

void requirePanelShowsHeldValues(ValidationContext& context, HostedEffect& effect, const headless::Display& display) {
  // The twin answers to a plain ToolHost, so its callbacks reach none of the fuzz host's counters
  // or handlers.
  ToolHost quietHost;
  auto twin = twinOf(context, effect, quietHost);
  std::vector<uint32_t> fresh = freshPanel(*twin, display);
  std::string difference = differenceText(screenOf(display), fresh, display.width());
  if (!difference.empty()) {
    throw CheckFailure("the panel is not what a fresh editor shows for the values held (" + heldValues(effect) +
                       "): " + difference);
  }
}
