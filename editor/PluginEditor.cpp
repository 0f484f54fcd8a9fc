#include "editor/PluginEditor.h"

#include <cstdio>
#include <map>
#include <new>
#include <utility>

#include "core/NoteTable.h"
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

// One wheel notch moves the Speed knob by about one note.
constexpr float speedWheelStep = 1.0f / noteCount;
constexpr const char* versionText = "1.0";
// The note menu's style: draws nothing itself, checks the current note, opens over the read-out.
constexpr int32_t noteMenuStyle = DisplayHidden | MenuCheckCurrent | MenuAtTop;
// The note menu starts a new group before the triplets and before the dotted notes.
constexpr int32_t firstTriplet = 6;
constexpr int32_t firstDotted = 12;
// Where the about picture puts its version caption.
constexpr Point aboutCaptionOrigin{0, 160};
// A slider's handle travels from the top of its rectangle (value 1) down to its bottom less the
// handle's height (value 0); a click without a drag sends it home to 1.
constexpr float sliderHomeValue = 1.0f;

// The panel's bitmaps, shared by every editor of the process: the first attach loads them, each
// attach holds a reference, the last detach lets them go.
Bitmap* sharedBackground = nullptr;
Bitmap* sharedAboutPicture = nullptr;

Bitmap* holdShared(Bitmap*& shared, int32_t id) {
  if (shared) {
    shared->retain();
  } else {
    shared = new (std::nothrow) Bitmap(id);
  }
  return shared;
}

void letGoOfShared(Bitmap*& shared) {
  if (shared == nullptr) return;
  bool last = shared->refCount <= 1;
  shared->release();
  if (last) shared = nullptr;
}

int32_t bitmapHeight(Bitmap* bitmap) { return bitmap ? bitmap->height() : 0; }

// The order in which attach pulls the values: Sync before Speed and Tone before Sharpness, so the
// Speed read-out and the curves end in their final state.
constexpr int32_t pullOrder[ParamCount] = {ParamEnableSpeed, ParamMonoStereo, ParamSync,        ParamTone,     ParamSharpness,
                                           ParamSpeed,       ParamFeedback,   ParamOutputLevel, ParamMixLevel};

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
  Bitmap* background = holdShared(sharedBackground, panel::Background);
  bool drawn = background && background->width() > 0;
  Rect area{0, 0, drawn ? background->width() : panel::width, drawn ? background->height() : panel::height};
  frame = new (std::nothrow) Frame(area, static_cast<platform::NativeWindow>(parent), this);
  if (frame == nullptr) {
    letGoOfShared(sharedBackground);
    return 1;
  }
  frame->setBackgroundBitmap(background);
  buildLayout(background);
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
  if (knob && parameterTable[item.parameter].kind == ParamKind::Speed) knob->setWheelStep(speedWheelStep);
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
  Bitmap* picture = holdShared(sharedAboutPicture, item.bitmap);
  Rect overlay{0, 0, picture ? picture->width() : 0, picture ? picture->height() : 0};
  char caption[32];
  std::snprintf(caption, sizeof caption, "Version %s", versionText);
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
    if (i == firstTriplet || i == firstDotted) noteMenu->appendSeparator();
    noteMenu->appendItem(noteTable[i].name, -1);
  }
}

bool PluginEditor::adopt(Control* control) {
  if (control == nullptr) return false;
  if (frame->appendView(control)) return true;
  control->release();
  return false;
}

// The frame holds every control but the note menu, which the editor owns and moves in and out of
// the frame; the shared bitmaps go after the frame, which holds references of its own. Only an
// attached editor holds references to let go of. The editor counts as closed before the frame goes:
// the frame ends the gestures still open, and a host that closes the editor again on hearing one
// end finds nothing left to close.
void PluginEditor::detachWindow() {
  if (frame == nullptr) return;
  placeNoteMenu(false);
  if (noteMenu) noteMenu->release();
  noteMenu = nullptr;
  delete std::exchange(frame, nullptr);
  letGoOfShared(sharedBackground);
  letGoOfShared(sharedAboutPicture);
  forgetControls();
}

void PluginEditor::forgetControls() {
  for (int32_t i = 0; i < ParamCount; ++i) {
    controls_[i] = nullptr;
    readouts_[i] = nullptr;
  }
  curveDisplay = nullptr;
}

void PluginEditor::pullParameters() {
  if (frame == nullptr || ownerEffect == nullptr) return;
  for (int32_t index : pullOrder) parameterChanged(index, ownerEffect->parameterValue(index));
}

bool PluginEditor::syncIsOn() const {
  Control* sync = controls_[ParamSync];
  return sync && isOn(sync->controlValue());
}

void PluginEditor::parameterChanged(int32_t index, float value) {
  if (frame == nullptr || !isParam(index)) return;
  value = clampToUnit(value);
  showParameter(index, value);
  followParameter(index, value);
  requestRefresh();
}

// The parameter's own control and read-out.
void PluginEditor::showParameter(int32_t index, float value) {
  if (Control* c = controls_[index]) c->setControlValue(controlPosition(index, value));
  if (TextField* r = readouts_[index]) {
    char text[DisplayText::capacity];
    formatDisplayValue(index, value, syncIsOn(), text, sizeof text);
    r->setFieldText(text);
  }
}

// What else a parameter moves: the curves, the Speed read-out's mode and the note menu.
void PluginEditor::followParameter(int32_t index, float value) {
  switch (index) {
    case ParamFeedback:
      if (curveDisplay) curveDisplay->setCurveColor(1, curves::feedbackColor(value));
      break;
    case ParamSharpness:
      if (curveDisplay) curveDisplay->setValueX(value);
      rebuildCurves(value);
      break;
    case ParamTone:
      if (curveDisplay) curveDisplay->setValueY(value);
      if (Control* sharpness = controls_[ParamSharpness]) parameterChanged(ParamSharpness, sharpness->controlValue());
      break;
    case ParamSync:
      if (Control* speed = controls_[ParamSpeed]) parameterChanged(ParamSpeed, speed->controlValue());
      placeNoteMenu(isOn(value));
      break;
    case ParamSpeed:
      if (noteMenu) noteMenu->selectItem(noteIndexForSpeed(value), false);
      break;
    default:
      break;
  }
}

void PluginEditor::rebuildCurves(float sharpness) {
  if (curveDisplay == nullptr) return;
  Control* toneKnob = controls_[ParamTone];
  float tone = toneKnob ? toneKnob->controlValue() : 0.0f;
  curves::Curve pulse = curves::pulseFromSharpness(sharpness);
  curves::Curve ripple = curves::rippleFromTone(pulse, tone, cosineTable);
  curveDisplay->setCurve(0, pulse.data(), curves::curveLength);
  curveDisplay->setCurve(1, ripple.data(), curves::curveLength);
}

// With Sync on the note menu lies over the Speed read-out, so a click there picks a note. While in
// the frame, the frame holds a reference of its own; the editor keeps the one it made the menu with.
void PluginEditor::placeNoteMenu(bool syncOn) {
  if (noteMenu == nullptr) return;
  bool inFrame = frame->holdsView(noteMenu);
  if (syncOn && !inFrame) {
    noteMenu->retain();
    if (!frame->appendView(noteMenu)) noteMenu->release();
  } else if (!syncOn && inFrame) {
    frame->detachView(noteMenu, true);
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
    // Both values are stored before either is shown: showing Tone re-shows Sharpness from its knob.
    // A host that closes the editor on hearing Tone has ended the drag: Sharpness is not sent.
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
