/*
 * Builds the fuzz session's steps. Each maker draws all its arguments from the seeded generator at
 * once, writes the finding text from them, and returns a closure that does the work later. That
 * way the description always matches what runs. next chooses between opening the editor, user
 * input while it is open, and host calls. hostOperation and userOperation weight their choices by
 * listing a maker more than once. Arguments mix plausible values with out-of-range, non-finite and
 * extreme ones from the tables below. Pointer positions come from somewhere, which favours points
 * near earlier hot points.
 */
#include <algorithm>
#include <cstdio>
#include <limits>

#include "checks/EditorFuzzSession.h"
#include "platform/InputFlags.h"
#include "plugin/Opcodes.h"

// The step generator: which host call or user input comes next, and with what values.
namespace {

// huge is finite but far outside any 0..1 value, next to the true infinities and NaN.
constexpr float huge = 1e30f;
constexpr float infinity = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t largest = std::numeric_limits<int32_t>::max();
constexpr int32_t smallest = std::numeric_limits<int32_t>::min();

// Values a host may send however wrong they are, and texts a user or host may type.
const float hostileValues[] = {0.0f, 1.0f, -0.5f, 1.5f, 5.0f, -1e10f, 1e7f, huge, -huge, infinity, -infinity, notANumber};
const float wheelDistances[] = {1.0f, -1.0f, 0.5f, -3.0f, 120.0f, -120.0f, huge, notANumber, infinity, -infinity};
// Used for host typing, typing into a field, dropped text, and text left unentered when the effect
// closes.
const char* const typedTexts[] = {"0",    "100", "-5",   "50%", "1e30", "-1e30", "nan",  "inf", "-inf",
                                  "",     "abc", " 42 ", "1/8", "0x10", "99999999999999999999", "12.5 Hz", "1/4T", "--"};
const int32_t knobModes[] = {0, 1, 2, -1, largest};
// A negative index and the two ends of the int32 range.
const int32_t strangeIndices[] = {-1, largest, smallest};
struct NamedEditKey {
  headless::EditKey key;
  const char* name;
};
const NamedEditKey editKeys[] = {{headless::EditKey::Backspace, "Backspace"}, {headless::EditKey::Delete, "Delete"},
                                 {headless::EditKey::Left, "Left"},           {headless::EditKey::Right, "Right"},
                                 {headless::EditKey::Home, "Home"},           {headless::EditKey::End, "End"}};
// Most sit just below 0xFFFFFFFF, so a later advance of 100 ms or more takes the 32-bit tick count
// past its top.
const uint32_t clockJumps[] = {0u, 0xFFFFFFFFu - 100u, 0xFFFFFFFFu - 1000u, 0xFFFFFFFFu, 0x80000000u};

// count comes from the array type, so each table's length never has to be written out; each entry
// is equally likely.
template <class T, size_t count>
const T& pick(std::mt19937& random, const T (&choices)[count]) {
  return choices[std::uniform_int_distribution<size_t>(0, count - 1)(random)];
}

// %g keeps six significant digits and writes non-finite values as text, so findings read "1e+30"
// or "nan".
std::string numberText(double value) {
  char text[32];
  snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string pointText(Point at) { return std::to_string(at.x) + "," + std::to_string(at.y); }

// A left press adds nothing, so "click at 3,4" with no words after it is a plain left click.
std::string modifierText(int32_t buttons) {
  std::string text;
  if (buttons & ButtonRight) text += " right";
  if (buttons & KeyShift) text += " shift";
  if (buttons & KeyControl) text += " control";
  if (buttons & KeyAlt) text += " alt";
  return text;
}

// A coordinate moved, stopping at the ends of the range.
int32_t movedBy(int32_t coordinate, int32_t distance) {
  // Adding in 64 bits cannot overflow: 2147483600 + 1000 is clamped to 2147483647.
  int64_t moved = static_cast<int64_t>(coordinate) + distance;
  return static_cast<int32_t>(std::clamp<int64_t>(moved, smallest, largest));
}

}  // namespace

Point FuzzSession::somewhere() {
  // Half the time, when any hot point is known, the result is within 2 pixels of one on each axis,
  // since below(5) - 2 gives -2..2.
  if (!hotPoints_.empty() && chance(0.5)) {
    Point hot = hotPoints_[static_cast<size_t>(below(static_cast<int32_t>(hotPoints_.size())))];
    return {hot.x + below(5) - 2, hot.y + below(5) - 2};
  }
  // below needs a count of at least 1, so the display must be at least one pixel wide and high.
  return {below(display_.width()), below(display_.height())};
}

int32_t FuzzSession::heldButtons() {
  // The right button is chosen 10% of the time and the left otherwise; each modifier is drawn
  // independently.
  int32_t buttons = chance(0.1) ? ButtonRight : ButtonLeft;
  if (chance(0.15)) buttons |= KeyShift;
  if (chance(0.1)) buttons |= KeyControl;
  if (chance(0.1)) buttons |= KeyAlt;
  return buttons;
}

// Small moves, now and then a leap far outside the window or to the ends of the coordinate range.
std::vector<headless::PointerStep> FuzzSession::dragPath(Point from, int32_t buttons) {
  std::vector<headless::PointerStep> steps{{from, buttons}};
  Point at = from;
  // Between 1 and 12 moves, so a path holds 3 to 14 steps with its press and release.
  for (int32_t move = below(12) + 1; move > 0; move--) {
    if (chance(0.05)) {
      // 5% of moves jump to one of the four corners of the int32 coordinate range.
      at = {chance(0.5) ? largest : smallest, chance(0.5) ? largest : smallest};
    } else {
      // Otherwise each axis moves up to ±40, or up to ±1000 with a 15% chance, clamped by movedBy.
      int32_t reach = chance(0.15) ? 1000 : 40;
      at = {movedBy(at.x, below(2 * reach + 1) - reach), movedBy(at.y, below(2 * reach + 1) - reach)};
    }
    steps.push_back({at, buttons});
  }
  // The release comes with no buttons held, at the last position reached.
  steps.push_back({at, 0});
  return steps;
}

Operation FuzzSession::setHostValue() {
  // 5% of calls name a parameter that does not exist: -1, or paramCount, one past the last. below
  // requires paramCount to be at least 1.
  int32_t param = chance(0.05) ? (chance(0.5) ? -1 : effect_->record()->paramCount) : below(effect_->record()->paramCount);
  // Half the values are uniform in 0..1; the rest come from the hostile table, which also holds
  // exact 0 and 1.
  float value = chance(0.5) ? std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) : pick(random_, hostileValues);
  return {"set parameter " + std::to_string(param) + " to " + numberText(value),
          [this, param, value] { effect_->setParam(param, value); }};
}

Operation FuzzSession::changeProgram() {
  int32_t count = effect_->record()->programCount;
  // 90% of changes pick a real program, which needs programCount to be at least 1.
  int32_t program = chance(0.9) ? below(count) : pick(random_, strangeIndices);
  return {"program " + std::to_string(program), [this, program] { effect_->dispatch(OP_SET_PROGRAM, 0, program); }};
}

Operation FuzzSession::typeHostValue() {
  int32_t param = below(effect_->record()->paramCount);
  std::string text = chance(0.5) ? numberText(std::uniform_real_distribution<double>(-2000.0, 2000.0)(random_))
                                 : pick(random_, typedTexts);
  return {"host types \"" + text + "\" into parameter " + std::to_string(param), [this, param, text] {
            // A writable NUL-terminated copy, so the call gets a char buffer of its own rather
            // than the string's storage.
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back('\0');
            effect_->dispatch(OP_PARAM_FROM_TEXT, param, 0, buffer.data());
          }};
}

Operation FuzzSession::sendKey() {
  int32_t opcode = chance(0.5) ? OP_EDITOR_KEY_DOWN : OP_EDITOR_KEY_UP;
  // Mostly ASCII codes 0..127, otherwise one of the strange indices.
  int32_t character = chance(0.8) ? below(128) : pick(random_, strangeIndices);
  int32_t virtualKey = below(256);
  // The modifiers go as a float: mostly whole numbers 0..15, sometimes hostile values such as NaN.
  float modifiers = chance(0.9) ? static_cast<float>(below(16)) : pick(random_, hostileValues);
  return {std::string(opcode == OP_EDITOR_KEY_DOWN ? "key down " : "key up ") + std::to_string(character) + "/" +
              std::to_string(virtualKey) + " modifiers " + numberText(modifiers),
          [this, opcode, character, virtualKey, modifiers] {
            effect_->dispatch(opcode, character, virtualKey, nullptr, modifiers);
          }};
}

Operation FuzzSession::chooseKnobMode() {
  int32_t mode = pick(random_, knobModes);
  return {"knob mode " + std::to_string(mode), [this, mode] { effect_->dispatch(OP_EDITOR_KNOB_MODE, 0, mode); }};
}

Operation FuzzSession::turnWheel() {
  Point at = somewhere();
  float distance = pick(random_, wheelDistances);
  return {"wheel " + numberText(distance) + " at " + pointText(at), [this, at, distance] {
            // The pointer is placed first so the wheel lands where the description says; the
            // distance rides in the float argument of the vendor extension.
            display_.placePointer(at);
            effect_->dispatch(OP_VENDOR_EXTENSION, wheelExtensionIndex, wheelExtensionValue, nullptr, distance);
          }};
}

Operation FuzzSession::idle() {
  uint32_t millis = static_cast<uint32_t>(below(300));
  return {"idle after " + std::to_string(millis) + " ms", [this, millis] {
            display_.advanceTicks(millis);
            effect_->dispatch(OP_EDITOR_IDLE);
            display_.paintAll();
          }};
}

Operation FuzzSession::jumpClock() {
  // Half the jumps come from the table, the rest are any 32-bit value from the generator.
  uint32_t ticks = chance(0.5) ? pick(random_, clockJumps) : static_cast<uint32_t>(random_());
  return {"clock jumps to " + std::to_string(ticks), [this, ticks] { display_.setTicks(ticks); }};
}

Operation FuzzSession::closeOrOpenEditor() {
  if (!editorOpen_) return {"open the editor", [this] { openEditor(); }};
  return {"close the editor", [this] { closeEditor(); }};
}

Operation FuzzSession::click() {
  Point at = somewhere();
  int32_t buttons = heldButtons();
  return {"click at " + pointText(at) + modifierText(buttons),
          [this, at, buttons] { gesture({{at, buttons}, {at, 0}}); }};
}

Operation FuzzSession::drag() {
  int32_t buttons = heldButtons();
  std::vector<headless::PointerStep> path = dragPath(somewhere(), buttons);
  return {"drag from " + pointText(path.front().position) + " to " + pointText(path.back().position) + modifierText(buttons),
          [this, path] { gesture(path); }};
}

// A host that closes the editor from inside its idle, in the middle of a drag.
Operation FuzzSession::dragWhileHostClosesEditor() {
  std::vector<headless::PointerStep> path = dragPath(somewhere(), ButtonLeft);
  // idles runs from 0 to one less than the step count; an arming of 0 is reported as "idle 1", the
  // first.
  int32_t idles = below(static_cast<int32_t>(path.size()));
  return {"drag from " + pointText(path.front().position) + " while the host closes the editor at its idle " +
              std::to_string(idles + 1),
          [this, path, idles] {
            idlesBeforeClose_ = idles;
            gesture(path);
            // Disarmed after the gesture, so a close that never came due does not carry into a
            // later step.
            idlesBeforeClose_ = -1;
          }};
}

// A host that closes the editor from inside a call the panel makes to it, as the user drags, clicks
// or ends typing: the editor must call it no more once the close returned.
Operation FuzzSession::closeEditorInEditCall() {
  struct NamedCall {
    FuzzHost::EditCall call;
    const char* name;
  };
  static const NamedCall calls[] = {{FuzzHost::EditCall::BeginEdit, "begin-edit"},
                                    {FuzzHost::EditCall::Automate, "automation"},
                                    {FuzzHost::EditCall::EndEdit, "end-edit"}};
  NamedCall closing = pick(random_, calls);
  // The user input is drawn here, before the closure exists, so its arguments belong to this step.
  // It types when a field is in edit, otherwise clicks 30% of the time and drags the rest.
  Operation user = display_.editControl() != nullptr ? typeIntoField() : (chance(0.3) ? click() : drag());
  return {user.what + " while the host closes the editor in its " + closing.name, [this, closing, user] {
            closingCall_ = closing.call;
            // Cleared first, so a close from an earlier step cannot be counted.
            editCallsAtClose_.reset();
            user.run();
            closingCall_.reset();
            // The check applies only when the host did close during the input. Any edit call after
            // the close is a finding: 7 calls at the close and 9 now reports 2 times.
            if (editCallsAtClose_ && host_.editCallCount() != *editCallsAtClose_) {
              throw CheckFailure("the editor called the host " + std::to_string(host_.editCallCount() - *editCallsAtClose_) +
                                 " times after the host closed it in its " + closing.name);
            }
          }};
}

// A host that removes the effect with its editor open (a track deleted with its window up), while
// the user holds a drag or has typed into a read-out without ending it.
Operation FuzzSession::closeEffectWithEditorOpen() {
  // With a field in edit, the text is typed and the effect is removed before Enter or a focus
  // change.
  if (display_.editControl() != nullptr) {
    std::string text = pick(random_, typedTexts);
    return {"type \"" + text + "\" and close the effect before it is entered", [this, text] {
              display_.typeText(text);
              closeEffect();
            }};
  }
  std::vector<headless::PointerStep> path = dragPath(somewhere(), ButtonLeft);
  Point letGo = path.back().position;
  // The release is dropped from the path, so the button is still down when the effect closes.
  path.pop_back();
  return {"hold a drag from " + pointText(path.front().position) + " to " + pointText(letGo) + " and close the effect",
          [this, path, letGo] {
            holdPointer(path);
            closeEffect();
            // The release then goes to the display alone, so the next gesture does not begin with
            // the button held.
            display_.placePointer(letGo, 0);
          }};
}

Operation FuzzSession::doubleClick() {
  Point at = somewhere();
  // Pauses from 0 to 699 ms, so second presses come both quick and slow.
  uint32_t pause = static_cast<uint32_t>(below(700));
  return {"double-click at " + pointText(at) + ", " + std::to_string(pause) + " ms apart", [this, at, pause] {
            gesture({{at, ButtonLeft}, {at, 0}});
            display_.advanceTicks(pause);
            // The first click can close the editor, so the second is sent only while it is still
            // open.
            if (editorOpen_) gesture({{at, ButtonLeft}, {at, 0}});
          }};
}

Operation FuzzSession::typeIntoField() {
  std::string text = chance(0.5) ? numberText(std::uniform_real_distribution<double>(-500.0, 500.0)(random_))
                                 : pick(random_, typedTexts);
  NamedEditKey key = pick(random_, editKeys);
  // Ending 3 adds nothing: the text and the key stay in the field, neither entered nor left.
  int32_t ending = below(4);
  const char* const endings[] = {" then Enter", " then focus elsewhere", " then Escape", ""};
  return {"type \"" + text + "\", " + key.name + endings[ending], [this, text, key, ending] {
            display_.typeText(text);
            display_.pressEditKey(key.key);
            if (ending == 0) display_.pressEnter();
            if (ending == 1) display_.moveKeyboardFocusAway();
            if (ending == 2) display_.pressEscape();
          }};
}

Operation FuzzSession::drop() {
  Point at = somewhere();
  if (chance(0.5)) {
    std::string text = pick(random_, typedTexts);
    return {"drop text \"" + text + "\" at " + pointText(at), [this, at, text] { display_.dropText(at, text); }};
  }
  std::vector<std::string> paths = {context_.modulePath, "/nonexistent/program.fxp", "/dev/null", "/"};
  // One to four paths are taken from the front of the list, so the module's own file is always
  // among them.
  std::vector<std::string> dropped(paths.begin(), paths.begin() + 1 + below(static_cast<int32_t>(paths.size())));
  return {"drop " + std::to_string(dropped.size()) + " files at " + pointText(at),
          [this, at, dropped] { display_.dropFiles(at, dropped); }};
}

Operation FuzzSession::hostOperation() {
  using Maker = Operation (FuzzSession::*)();
  // Fifteen entries set the weights: 3 each for setting values and idling, 2 each for typed values
  // and the wheel, 1 each for the rest.
  static const Maker makers[] = {&FuzzSession::setHostValue,  &FuzzSession::setHostValue,  &FuzzSession::setHostValue,
                                 &FuzzSession::typeHostValue, &FuzzSession::typeHostValue, &FuzzSession::changeProgram,
                                 &FuzzSession::sendKey,       &FuzzSession::chooseKnobMode, &FuzzSession::turnWheel,
                                 &FuzzSession::turnWheel,     &FuzzSession::idle,          &FuzzSession::idle,
                                 &FuzzSession::idle,          &FuzzSession::jumpClock,     &FuzzSession::closeOrOpenEditor};
  return (this->*pick(random_, makers))();
}

Operation FuzzSession::userOperation() {
  using Maker = Operation (FuzzSession::*)();
  // Eleven entries: 3 drags, 2 clicks, 2 double-clicks, and 1 each for dropping and for the three
  // host-interference cases.
  static const Maker makers[] = {&FuzzSession::click,       &FuzzSession::click,       &FuzzSession::drag,
                                 &FuzzSession::drag,        &FuzzSession::drag,        &FuzzSession::doubleClick,
                                 &FuzzSession::doubleClick, &FuzzSession::drop,        &FuzzSession::dragWhileHostClosesEditor,
                                 &FuzzSession::closeEditorInEditCall, &FuzzSession::closeEffectWithEditorOpen};
  // While a field is in edit, half the user steps type into it.
  if (display_.editControl() != nullptr && chance(0.5)) return typeIntoField();
  return (this->*pick(random_, makers))();
}

Operation FuzzSession::next() {
  // With the editor closed, 30% of steps open it and the rest are host calls. With it open, user
  // input and host calls are even, and the host calls can close it.
  if (!editorOpen_ && chance(0.3)) return closeOrOpenEditor();
  return editorOpen_ && chance(0.5) ? userOperation() : hostOperation();
}
