#include "editor/PluginEditor.h"

#include <cstdio>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "core/FactoryPrograms.h"
#include "core/NoteTable.h"
#include "core/Version.h"
#include "editor/CurveDisplay.h"
#include "platform/Fonts.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Frame.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Knobs.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/Sliders.h"
#include "toolkit/controls/TextField.h"

namespace {

constexpr Color ColorReadoutText{255, 255, 255, 0};
constexpr Color ColorReadoutBack{0, 15, 67, 0};

// The note menu's style: draws nothing itself, checks the current note, opens over the read-out.
constexpr int32_t noteMenuStyle = DisplayHidden | MenuCheckCurrent | MenuAtTop;
// Where the about picture puts its version caption.
constexpr Point aboutCaptionOrigin{0, 160};
// A slider's handle travels from the top of its rectangle (value 1) down to its bottom less the
// handle's height (value 0); a click without a drag sends it home to 1.
constexpr float sliderHomeValue = 1.0f;
// Page Up and Page Down move a synced Speed three notes at a time, as a wheel turn of three notches.
constexpr float notesPerCoarseKeyStep = 3.0f;

// Lets go of a bitmap the editor holds; the slot is empty afterwards.
void letGo(Bitmap*& bitmap) {
  if (bitmap) bitmap->release();
  bitmap = nullptr;
}

int32_t bitmapHeight(Bitmap* bitmap) { return bitmap ? bitmap->height() : 0; }

// Where a control's value of 0..1 sits for a stored value: a switch's button is 0 or 1, lit for
// the "off" value when the switch is inverted.
float controlPosition(int32_t index, float value) {
  switch (parameterTable[index].kind) {
    case ParamKind::Switch: return isOn(value) ? 1.0f : 0.0f;
    case ParamKind::InvertedSwitch: return isOn(value) ? 0.0f : 1.0f;
    default: return value;
  }
}

float storedValue(int32_t index, float position) {
  return parameterTable[index].kind == ParamKind::InvertedSwitch ? 1.0f - position : position;
}

}  // namespace

// The bitmaps the controls take their own references to, loaded once per build and let go of when
// the build is done.
class LoanedBitmaps {
 public:
  LoanedBitmaps() = default;
  ~LoanedBitmaps() {
    for (auto& entry : bitmaps_) {
      if (entry.second) entry.second->release();
    }
  }
  LoanedBitmaps(const LoanedBitmaps&) = delete;
  LoanedBitmaps& operator=(const LoanedBitmaps&) = delete;

  Bitmap* get(int32_t id) {
    auto found = bitmaps_.find(id);
    if (found != bitmaps_.end()) return found->second;
    Bitmap* bitmap = new (std::nothrow) Bitmap(id);
    bitmaps_[id] = bitmap;
    return bitmap;
  }

 private:
  std::map<int32_t, Bitmap*> bitmaps_;
};


PluginEditor::PluginEditor(EditedEffect* effect) : GuiEditorBase(effect), cosineTable(curves::cosineTable()) {
  bounds = {0, 0, panel::height, panel::width};
}

// A host that never closes the editor still gets its frame freed with the effect.
PluginEditor::~PluginEditor() { detachWindow(); }

int32_t PluginEditor::attachWindow(void* parent) {
  GuiEditorBase::attachWindow(parent);
  detachWindow();
  background_ = new (std::nothrow) Bitmap(panel::Background);
  bool drawn = background_ && background_->width() > 0;
  Rect area{0, 0, drawn ? background_->width() : panel::width, drawn ? background_->height() : panel::height};
  frame = new (std::nothrow) Frame(area, static_cast<platform::NativeWindow>(parent), this);
  if (frame == nullptr) {
    letGo(background_);
    return 1;
  }
  frame->setBackgroundBitmap(background_);
  buildLayout(background_);
  orderFocus(false);
  pullParameters();
  // What the host changed before the panel opened is shown by the pull.
  if (ownerEffect) ownerEffect->takeHostChanges();
  return 1;
}

void PluginEditor::buildLayout(Bitmap* background) {
  LoanedBitmaps loans;
  for (int32_t i = 0; i < panel::itemCount; ++i) buildItem(panel::items[i], background, loans);
}

void PluginEditor::buildItem(const panel::Item& item, Bitmap* background, LoanedBitmaps& loans) {
  Control* made = nullptr;
  switch (item.kind) {
    case panel::Kind::CurveDisplay: made = makeCurveDisplay(item, background); break;
    case panel::Kind::Knob: made = makeKnob(item, background, loans); break;
    case panel::Kind::Slider: made = makeSlider(item, background, loans); break;
    case panel::Kind::Button: made = makeButton(item, loans); break;
    case panel::Kind::Readout: made = makeReadout(item); break;
    case panel::Kind::About: made = makeAboutScreen(item); break;
    case panel::Kind::NoteMenu: return makeNoteMenu(item);
  }
  if (!adopt(made)) return;
  if (isParam(item.parameter)) {
    made->setEditIndex(item.parameter);
    made->setResetValue(controlPosition(item.parameter, defaultValue(item.parameter)));
  }
  if (item.kind == panel::Kind::Readout) {
    readouts_[item.parameter] = static_cast<TextField*>(made);
  } else if (isParam(item.parameter)) {
    controls_[item.parameter] = made;
  }
}

Control* PluginEditor::makeCurveDisplay(const panel::Item& item, Bitmap* background) {
  curveDisplay = new (std::nothrow) CurveDisplay(item.bounds, this, item.tag, background, DrawCurve0 | DrawCurve1);
  if (curveDisplay) curveDisplay->setGestureIndices(ParamSharpness, ParamTone);
  return curveDisplay;
}

Control* PluginEditor::makeKnob(const panel::Item& item, Bitmap* background, LoanedBitmaps& loans) {
  Bitmap* strip = loans.get(item.bitmap);
  auto* knob = new (std::nothrow) LayeredStripKnob(item.bounds, this, item.tag, panel::knobFrames,
                                                   bitmapHeight(strip) / panel::knobFrames, strip, {0, 0}, background);
  // One wheel notch moves the Speed knob by one note.
  if (knob && parameterTable[item.parameter].kind == ParamKind::Speed) knob->setWheelStep(speedPerNote());
  return knob;
}

Control* PluginEditor::makeSlider(const panel::Item& item, Bitmap* background, LoanedBitmaps& loans) {
  Bitmap* handle = loans.get(item.bitmap);
  const Rect& r = item.bounds;
  auto* slider = new (std::nothrow) VerticalSlider(r, this, item.tag, r.top, r.bottom - bitmapHeight(handle), handle,
                                                   background, {r.left, r.top}, SliderOriginBottom);
  if (slider) slider->setHomeValue(sliderHomeValue);
  return slider;
}

Control* PluginEditor::makeButton(const panel::Item& item, LoanedBitmaps& loans) {
  return new (std::nothrow) ToggleButton(item.bounds, this, item.tag, loans.get(item.bitmap));
}

Control* PluginEditor::makeReadout(const panel::Item& item) {
  auto* readout = new (std::nothrow) TextField(item.bounds, this, item.tag, nullptr, nullptr, 0);
  if (readout == nullptr) return nullptr;
  readout->setFontId(FontTiny);
  readout->setInkColor(ColorReadoutText);
  readout->setBorderColor(ColorReadoutBack);
  readout->setPaperColor(ColorReadoutBack);
  readout->setAlignment(AlignCenter);
  return readout;
}

Control* PluginEditor::makeAboutScreen(const panel::Item& item) {
  letGo(aboutPicture_);
  aboutPicture_ = new (std::nothrow) Bitmap(item.bitmap);
  Bitmap* picture = aboutPicture_;
  Rect overlay{0, 0, picture ? picture->width() : 0, picture ? picture->height() : 0};
  char caption[32];
  std::snprintf(caption, sizeof caption, "Version %s", releaseText);
  auto* about = new (std::nothrow)
      CaptionedSplashOverlay(item.bounds, this, item.tag, picture, overlay, {0, 0}, aboutCaptionOrigin, caption);
  if (about) about->captionColor = ColorReadoutText;
  return about;
}

// The editor keeps the note menu and moves it in and out of the frame as Sync says.
void PluginEditor::makeNoteMenu(const panel::Item& item) {
  noteMenu = new (std::nothrow) PopupMenu(item.bounds, this, item.tag, nullptr, nullptr, 0);
  if (noteMenu == nullptr) return;
  noteMenu->setDisplayStyle(noteMenuStyle);
  for (int32_t i = 0; i < noteCount; i++) {
    if (startsNoteGroup(i)) noteMenu->appendSeparator();
    noteMenu->appendItem(noteTable[i].name, -1);
  }
  noteMenu->setEditIndex(item.parameter);
}

bool PluginEditor::adopt(Control* control) {
  if (control == nullptr) return false;
  if (frame->appendView(control)) return true;
  control->release();
  return false;
}

// The frame holds every control but the note menu, which the editor owns and moves in and out of
// the frame; the editor's bitmaps go after the frame, which holds references of its own. Only an
// attached editor holds references to let go of. The editor counts as closed before the frame goes:
// the frame ends the gestures still open, and a host that closes the editor again on hearing one
// end finds nothing left to close.
void PluginEditor::detachWindow() {
  if (frame == nullptr) return;
  placeNoteMenu(false);
  if (noteMenu) noteMenu->release();
  noteMenu = nullptr;
  delete std::exchange(frame, nullptr);
  letGo(background_);
  letGo(aboutPicture_);
  forgetControls();
}

void PluginEditor::forgetControls() {
  for (int32_t i = 0; i < ParamCount; ++i) {
    controls_[i] = nullptr;
    readouts_[i] = nullptr;
  }
  curveDisplay = nullptr;
}

// Every value is taken before any is shown, since what one shows depends on others.
void PluginEditor::pullParameters() {
  if (frame == nullptr || ownerEffect == nullptr) return;
  for (int32_t index = 0; index < ParamCount; ++index) values_[index] = clampToUnit(ownerEffect->parameterValue(index));
  for (int32_t index = 0; index < ParamCount; ++index) parameterChanged(index, values_[index]);
}

void PluginEditor::parameterChanged(int32_t index, float value) {
  if (frame == nullptr || !isParam(index)) return;
  values_[index] = clampToUnit(value);
  showParameter(index);
  followParameter(index);
  requestRefresh();
}

// The parameter's own control and read-out.
void PluginEditor::showParameter(int32_t index) {
  float value = values_[index];
  if (Control* c = controls_[index]) c->setControlValue(controlPosition(index, value));
  if (TextField* r = readouts_[index]) {
    char text[DisplayText::capacity];
    formatDisplayValue(index, value, syncIsOn(), text, sizeof text);
    r->setFieldText(text);
  }
}

// What else a parameter moves: the curves, the Speed read-out's mode and the note menu.
void PluginEditor::followParameter(int32_t index) {
  float value = values_[index];
  switch (index) {
    case ParamFeedback:
      if (curveDisplay) curveDisplay->setCurveColor(1, curves::feedbackColor(value));
      break;
    case ParamSharpness:
      if (curveDisplay) curveDisplay->setValueX(value);
      rebuildCurves();
      break;
    case ParamTone:
      if (curveDisplay) curveDisplay->setValueY(value);
      rebuildCurves();
      break;
    case ParamSync:
      showParameter(ParamSpeed);
      placeNoteMenu(isOn(value));
      setSpeedKeySteps(isOn(value));
      break;
    case ParamSpeed:
      if (noteMenu) noteMenu->selectItem(noteIndexForSpeed(value), false);
      break;
    default:
      break;
  }
}

void PluginEditor::rebuildCurves() {
  if (curveDisplay == nullptr) return;
  curves::Curve pulse = curves::pulseFromSharpness(values_[ParamSharpness]);
  curves::Curve ripple = curves::rippleFromTone(pulse, values_[ParamTone], cosineTable);
  curveDisplay->setCurve(0, pulse.data(), curves::curveLength);
  curveDisplay->setCurve(1, ripple.data(), curves::curveLength);
}

// With Sync on the note menu lies over the Speed read-out, so a click there picks a note, and takes
// its place in the focus order. While in the frame, the frame holds a reference of its own; the
// editor keeps the one it made the menu with.
void PluginEditor::placeNoteMenu(bool syncOn) {
  if (noteMenu == nullptr) return;
  bool inFrame = frame->holdsView(noteMenu);
  if (syncOn && !inFrame) {
    noteMenu->retain();
    if (!frame->appendView(noteMenu)) noteMenu->release();
  }
  // Ordered while both are in the frame, so that a focus on one passes to the other.
  orderFocus(syncOn);
  if (!syncOn && inFrame) frame->detachView(noteMenu, true);
}

void PluginEditor::orderFocus(bool syncOn) {
  std::vector<View*> order;
  for (int32_t i = 0; i < panel::focusStopCount; i++) {
    if (View* view = focusStop(panel::focusOrder[i], syncOn)) order.push_back(view);
  }
  frame->setFocusOrder(std::move(order));
}

View* PluginEditor::focusStop(const panel::FocusStop& stop, bool syncOn) const {
  switch (stop.kind) {
    case panel::Kind::CurveDisplay: return curveDisplay;
    case panel::Kind::Readout:
      if (stop.parameter == ParamSpeed && syncOn && noteMenu) return noteMenu;
      return readouts_[stop.parameter];
    default: return controls_[stop.parameter];
  }
}

void PluginEditor::setSpeedKeySteps(bool syncOn) {
  Control* knob = controls_[ParamSpeed];
  if (knob == nullptr) return;
  if (syncOn) {
    knob->setKeySteps(speedPerNote(), speedPerNote(), speedPerNote() * notesPerCoarseKeyStep);
  } else {
    knob->setKeySteps(Control::defaultKeyStep * Control::fineKeyFactor, Control::defaultKeyStep,
                      Control::defaultKeyStep * Control::coarseKeyFactor);
  }
}

void PluginEditor::setByUser(int32_t index, float value) {
  ownerEffect->setParameterByUser(index, value);
  parameterChanged(index, ownerEffect->parameterValue(index));
}

bool PluginEditor::valueOfControl(Control* control, int32_t& index, float& value) const {
  const panel::Item* item = panel::withTag(control->tag);
  if (item == nullptr || !isParam(item->parameter)) return false;
  index = item->parameter;
  switch (item->kind) {
    case panel::Kind::NoteMenu: value = speedForNote(noteMenu->selectedItem(nullptr, false)); break;
    case panel::Kind::Readout: {
      char text[DisplayText::capacity];
      static_cast<TextField*>(control)->fieldText(text);
      value = valueFromTypedText(index, text, syncIsOn());
      break;
    }
    default: value = storedValue(index, control->controlValue()); break;
  }
  return true;
}

void PluginEditor::controlChanged(Canvas*, Control* control) {
  if (ownerEffect == nullptr || control == nullptr) return;
  if (control == curveDisplay) {
    // The host hears Tone, then Sharpness, as it always has. A host that closes the editor on hearing
    // Tone has ended the drag: Sharpness is not sent.
    float sharpness = curveDisplay->valueX, tone = curveDisplay->valueY;
    ownerEffect->setParameterByUser(ParamTone, tone);
    if (frame == nullptr) return;
    ownerEffect->setParameterByUser(ParamSharpness, sharpness);
    parameterChanged(ParamSharpness, ownerEffect->parameterValue(ParamSharpness));
    parameterChanged(ParamTone, ownerEffect->parameterValue(ParamTone));
    return;
  }
  int32_t index;
  float value;
  if (valueOfControl(control, index, value)) setByUser(index, value);
}
