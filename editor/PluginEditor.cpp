#include "editor/PluginEditor.h"

#include <cstdio>
#include <new>

#include "editor/CurveDisplay.h"
#include "editor/ReadoutText.h"
#include "effect/NoteTable.h"
#include "effect/Parameters.h"
#include "platform/Fonts.h"
#include "plugin/EffectBase.h"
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

constexpr int32_t ReadoutTagBase = 100;
constexpr int32_t TagAboutScreen = 2000;
constexpr int32_t TagNoteMenu = 2001;
constexpr int32_t TagCurveDisplay = 9999;

enum BitmapId : int32_t {
  BackgroundId = 1001,
  SliderHandleId = 1003,
  OnButtonId = 1006,
  MonoButtonId = 1007,
  SyncButtonId = 1008,
  AboutPictureId = 1010,
  KnobStripId = 1020,
};

constexpr int32_t knobFrames = 63;
constexpr float speedWheelStep = 0.055555556f;
constexpr float perNote = 0.05882353f;
constexpr const char* versionText = "1.0";
// The note menu's style: draws nothing itself, checks the current note, opens over the read-out.
constexpr int32_t noteMenuStyle = DisplayHidden | MenuCheckCurrent | MenuAtTop;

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

// A bitmap the editor holds only until the first control that uses it has taken its own reference.
class LoanedBitmap {
 public:
  explicit LoanedBitmap(int32_t id) : bitmap_(new (std::nothrow) Bitmap(id)) {}
  ~LoanedBitmap() {
    if (bitmap_) bitmap_->release();
  }
  LoanedBitmap(const LoanedBitmap&) = delete;
  LoanedBitmap& operator=(const LoanedBitmap&) = delete;

  Bitmap* get() const { return bitmap_; }
  int32_t width() const { return bitmap_ ? bitmap_->width() : 0; }
  int32_t height() const { return bitmap_ ? bitmap_->height() : 0; }

 private:
  Bitmap* bitmap_;
};

// The order in which attach pulls the values: Sync before Speed and Tone before Sharpness, so the
// Speed read-out and the curves end in their final state.
constexpr int32_t pullOrder[ParamCount] = {ParamEnableSpeed, ParamMonoStereo, ParamSync,        ParamTone,     ParamSharpness,
                                           ParamSpeed,       ParamFeedback,   ParamOutputLevel, ParamMixLevel};

}  // namespace

PluginEditor::PluginEditor(ExtendedEffectBase* effect) : GuiEditorBase(effect), cosineTable(curves::cosineTable()) {
  bounds = {0, 0, panelHeight, panelWidth};
}

// A host that never closes the editor still gets its frame freed with the effect.
PluginEditor::~PluginEditor() { detachWindow(); }

PluginEditor::Binding PluginEditor::binding(int32_t index) const {
  switch (index) {
    case ParamFeedback: return {feedbackKnob, feedbackReadout, Reading::Percent};
    case ParamSharpness: return {sharpnessKnob, sharpnessReadout, Reading::Percent};
    case ParamTone: return {toneKnob, toneReadout, Reading::Percent};
    case ParamSync: return {syncButton, nullptr, Reading::Switch};
    case ParamSpeed: return {speedKnob, speedReadout, Reading::Speed};
    case ParamOutputLevel: return {outputSlider, outputReadout, Reading::Percent};
    case ParamMixLevel: return {mixSlider, mixReadout, Reading::Percent};
    case ParamEnableSpeed: return {speedOnButton, nullptr, Reading::Switch};
    case ParamMonoStereo: return {monoButton, nullptr, Reading::InvertedSwitch};
    default: return {nullptr, nullptr, Reading::Percent};
  }
}

int32_t PluginEditor::attachWindow(void* parent) {
  GuiEditorBase::attachWindow(parent);
  detachWindow();
  Bitmap* background = holdShared(sharedBackground, BackgroundId);
  bool drawn = background && background->width() > 0;
  Rect panel{0, 0, drawn ? background->width() : panelWidth, drawn ? background->height() : panelHeight};
  frame = new (std::nothrow) Frame(panel, static_cast<platform::NativeWindow>(parent), this);
  if (frame == nullptr) {
    letGoOfShared(sharedBackground);
    return 1;
  }
  frame->setBackgroundBitmap(background);
  buildLayout(background);
  pullParameters();
  return 1;
}

// The layout in drawing order; presses go to the last view that holds the point.
void PluginEditor::buildLayout(Bitmap* background) {
  curveDisplay = new (std::nothrow) CurveDisplay({16, 33, 155, 111}, this, TagCurveDisplay, background,
                                                 DrawCurve0 | DrawCurve1);
  if (adopt(curveDisplay)) curveDisplay->setGestureIndices(ParamSharpness, ParamTone);
  buildKnobs(background);
  buildSliders(background);
  buildButtons();
  buildAboutScreen();
}

void PluginEditor::buildKnobs(Bitmap* background) {
  LoanedBitmap strip(KnobStripId);
  auto knob = [&](Rect bounds, int32_t tag) {
    auto* made = new (std::nothrow)
        LayeredStripKnob(bounds, this, tag, knobFrames, strip.height() / knobFrames, strip.get(), {0, 0}, background);
    return adopt(made) ? made : nullptr;
  };
  sharpnessKnob = knob({69, 160, 101, 192}, ParamSharpness);
  sharpnessReadout = addReadout({65, 141, 102, 152}, ReadoutTagBase + ParamSharpness);
  toneKnob = knob({119, 160, 151, 192}, ParamTone);
  toneReadout = addReadout({115, 141, 152, 152}, ReadoutTagBase + ParamTone);
  feedbackKnob = knob({19, 160, 51, 192}, ParamFeedback);
  feedbackReadout = addReadout({15, 141, 52, 152}, ReadoutTagBase + ParamFeedback);
  speedKnob = knob({179, 160, 211, 192}, ParamSpeed);
  if (speedKnob) speedKnob->setWheelStep(speedWheelStep);
  speedReadout = addReadout({173, 141, 200, 152}, ReadoutTagBase + ParamSpeed);
  buildNoteMenu();
}

void PluginEditor::buildNoteMenu() {
  noteMenu = new (std::nothrow) PopupMenu({173, 141, 200, 152}, this, TagNoteMenu, nullptr, nullptr, 0);
  if (noteMenu == nullptr) return;
  noteMenu->setDisplayStyle(noteMenuStyle);
  for (int32_t i = 0; i < noteCount; i++) {
    if (i == 6 || i == 12) noteMenu->appendItem("-", -1);
    noteMenu->appendItem(noteTable[i].name, -1);
  }
}

void PluginEditor::buildSliders(Bitmap* background) {
  LoanedBitmap handle(SliderHandleId);
  auto slider = [&](Rect bounds, int32_t tag) {
    auto* made = new (std::nothrow) VerticalSlider(bounds, this, tag, bounds.top, bounds.bottom - handle.height(),
                                                   handle.get(), background, {bounds.left, bounds.top}, 64);
    if (!adopt(made)) return static_cast<VerticalSlider*>(nullptr);
    made->setHomeValue(1.0f);
    return made;
  };
  outputSlider = slider({240, 45, 240 + handle.width(), 192}, ParamOutputLevel);
  outputReadout = addReadout({231, 31, 264, 42}, ReadoutTagBase + ParamOutputLevel);
  mixSlider = slider({280, 45, 306, 192}, ParamMixLevel);
  mixReadout = addReadout({271, 31, 304, 42}, ReadoutTagBase + ParamMixLevel);
}

void PluginEditor::buildButtons() {
  auto button = [&](Point corner, int32_t bitmapId, int32_t tag) {
    LoanedBitmap look(bitmapId);
    Rect bounds{corner.x, corner.y, corner.x + look.width(), corner.y + look.height() / 2};
    auto* made = new (std::nothrow) ToggleButton(bounds, this, tag, look.get());
    return adopt(made) ? made : nullptr;
  };
  speedOnButton = button({179, 51}, OnButtonId, ParamEnableSpeed);
  monoButton = button({179, 91}, MonoButtonId, ParamMonoStereo);
  syncButton = button({204, 142}, SyncButtonId, ParamSync);
}

void PluginEditor::buildAboutScreen() {
  Bitmap* picture = holdShared(sharedAboutPicture, AboutPictureId);
  Rect overlay{0, 0, picture ? picture->width() : 0, picture ? picture->height() : 0};
  char caption[32];
  std::snprintf(caption, sizeof caption, "Version %s", versionText);
  auto* about = new (std::nothrow)
      CaptionedSplashOverlay({228, 7, 303, 27}, this, TagAboutScreen, picture, overlay, {0, 0}, {0, 160}, caption);
  if (adopt(about)) about->captionColor = ColorReadoutText;
}

bool PluginEditor::adopt(Control* control) {
  if (control == nullptr) return false;
  if (frame->appendView(control)) return true;
  control->release();
  return false;
}

TextField* PluginEditor::addReadout(Rect bounds, int32_t tag) {
  auto* readout = new (std::nothrow) TextField(bounds, this, tag, nullptr, nullptr, 0);
  if (readout == nullptr) return nullptr;
  readout->setFontId(FontTiny);
  readout->setInkColor(ColorReadoutText);
  readout->setBorderColor(ColorReadoutBack);
  readout->setPaperColor(ColorReadoutBack);
  readout->setAlignment(AlignCenter);
  return adopt(readout) ? readout : nullptr;
}

// The frame holds every control but the note menu, which the editor owns and moves in and out of
// the frame; the shared bitmaps go after the frame, which holds references of its own. Only an
// attached editor holds references to let go of.
void PluginEditor::detachWindow() {
  if (frame == nullptr) return;
  placeNoteMenu(false);
  if (noteMenu) noteMenu->release();
  noteMenu = nullptr;
  delete frame;
  frame = nullptr;
  letGoOfShared(sharedBackground);
  letGoOfShared(sharedAboutPicture);
  sharpnessKnob = toneKnob = feedbackKnob = speedKnob = nullptr;
  mixSlider = outputSlider = nullptr;
  sharpnessReadout = toneReadout = feedbackReadout = speedReadout = mixReadout = outputReadout = nullptr;
  speedOnButton = monoButton = syncButton = nullptr;
  curveDisplay = nullptr;
}

void PluginEditor::pullParameters() {
  if (frame == nullptr || ownerEffect == nullptr) return;
  for (int32_t index : pullOrder) parameterChanged(index, ownerEffect->paramValue(index));
}

bool PluginEditor::syncIsOn() const { return syncButton && isOn(syncButton->controlValue()); }

void PluginEditor::parameterChanged(int32_t index, float value) {
  if (frame == nullptr || speedOnButton == nullptr) return;
  int32_t shown = index >= ReadoutTagBase ? index - ReadoutTagBase : index;
  Binding typed = binding(shown);
  if (index >= ReadoutTagBase && typed.readout) {
    char text[DisplayText::capacity];
    typed.readout->fieldText(text);
    value = typedValue(shown, text);
    showParameter(shown, value);
    followParameter(shown, value);
  } else if (index >= 0 && index < ParamCount) {
    showParameter(index, value);
    followParameter(index, value);
  }
  requestRefresh();
}

// The parameter's own control and read-out.
void PluginEditor::showParameter(int32_t index, float value) {
  Binding b = binding(index);
  if (b.control) {
    float position = value;
    if (b.reading == Reading::Switch) position = isOn(value) ? 1.0f : 0.0f;
    if (b.reading == Reading::InvertedSwitch) position = isOn(value) ? 0.0f : 1.0f;
    b.control->setControlValue(position);
  }
  if (b.readout) writeReadout(b.readout, b.reading, value);
}

void PluginEditor::writeReadout(TextField* readout, Reading reading, float value) {
  char text[readout::textCapacity];
  if (reading != Reading::Speed) {
    readout::formatPercent(value, text);
  } else if (syncIsOn()) {
    readout::formatNoteName(value, text);
  } else {
    readout::formatSpeedHertz(value, text);
  }
  readout->setFieldText(text);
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
      if (sharpnessKnob) parameterChanged(ParamSharpness, sharpnessKnob->controlValue());
      break;
    case ParamSync:
      if (speedKnob) parameterChanged(ParamSpeed, speedKnob->controlValue());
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

float PluginEditor::typedValue(int32_t index, const char* text) const {
  if (index != ParamSpeed) return readout::percentFromText(text);
  return syncIsOn() ? readout::speedFromNoteText(text) : readout::speedFromHertzText(text);
}

void PluginEditor::controlChanged(Canvas*, Control* control) {
  if (ownerEffect == nullptr || control == nullptr) return;
  int32_t tag = control->tag;
  float value = control->controlValue();
  int32_t index = tag;
  if (tag == TagNoteMenu) {
    index = ParamSpeed;
    value = static_cast<float>(noteMenu->selectedItem(nullptr, false)) * perNote;
  } else if (tag == ParamMonoStereo) {
    value = 1.0f - value;
  } else if (tag == TagCurveDisplay) {
    ownerEffect->setParamValueNotifyHost(ParamTone, curveDisplay->valueY);
    ownerEffect->setParamValueNotifyHost(ParamSharpness, curveDisplay->valueX);
    return;
  } else if (TextField* readout = tag >= ReadoutTagBase ? binding(tag - ReadoutTagBase).readout : nullptr) {
    index = tag - ReadoutTagBase;
    char text[DisplayText::capacity];
    readout->fieldText(text);
    value = typedValue(index, text);
  } else if (tag < 0 || tag >= ReadoutTagBase) {
    return;
  }
  ownerEffect->setParamValueNotifyHost(index, value);
}
