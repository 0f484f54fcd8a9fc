#pragma once
#include <cstdint>

#include "editor/CurveShapes.h"
#include "editor/GuiEditorBase.h"
#include "toolkit/controls/ValueListener.h"

class Bitmap;
class Control;
class CurveDisplay;
class LayeredStripKnob;
class PopupMenu;
class TextField;
class ToggleButton;
class VerticalSlider;

// The editor of the Dravenhol effect: the 322 x 214 panel with four knobs, two sliders, three
// buttons, six read-outs that take typed values, the note menu, the curve display and the about
// screen, kept in step with the nine parameters both ways. A control moved by the user sets its
// parameter through the effect, which tells the host; a parameter stored by anyone reaches the
// controls through parameterChanged, which never calls back.
class PluginEditor : public GuiEditorBase, public ValueListener {
 public:
  explicit PluginEditor(ExtendedEffectBase* effect);
  ~PluginEditor() override;

  int32_t attachWindow(void* parent) override;
  void detachWindow() override;
  void parameterChanged(int32_t index, float value) override;
  void controlChanged(Canvas* canvas, Control* control) override;

  static constexpr int32_t panelWidth = 322;
  static constexpr int32_t panelHeight = 214;

  curves::Curve cosineTable;
  LayeredStripKnob* sharpnessKnob = nullptr;
  LayeredStripKnob* toneKnob = nullptr;
  LayeredStripKnob* feedbackKnob = nullptr;
  LayeredStripKnob* speedKnob = nullptr;
  PopupMenu* noteMenu = nullptr;
  VerticalSlider* mixSlider = nullptr;
  VerticalSlider* outputSlider = nullptr;
  TextField* sharpnessReadout = nullptr;
  TextField* toneReadout = nullptr;
  TextField* feedbackReadout = nullptr;
  TextField* speedReadout = nullptr;
  TextField* mixReadout = nullptr;
  TextField* outputReadout = nullptr;
  ToggleButton* speedOnButton = nullptr;
  ToggleButton* monoButton = nullptr;
  ToggleButton* syncButton = nullptr;
  CurveDisplay* curveDisplay = nullptr;

 private:
  // How a parameter's value shows on its control and read-out, and how a typed text reads back.
  enum class Reading { Percent, Speed, Switch, InvertedSwitch };
  struct Binding {
    Control* control;
    TextField* readout;
    Reading reading;
  };
  Binding binding(int32_t index) const;

  void buildLayout(Bitmap* background);
  void buildKnobs(Bitmap* background);
  void buildSliders(Bitmap* background);
  void buildButtons();
  void buildNoteMenu();
  void buildAboutScreen();
  // Appends a control to the frame; false (and nothing appended) when it could not be made.
  bool adopt(Control* control);
  TextField* addReadout(Rect bounds, int32_t tag);

  void showParameter(int32_t index, float value);
  void followParameter(int32_t index, float value);
  void rebuildCurves(float sharpness);
  void placeNoteMenu(bool syncOn);
  void pullParameters();
  bool syncIsOn() const;
  // The value a typed read-out text stands for.
  float typedValue(int32_t index, const char* text) const;
  void writeReadout(TextField* readout, Reading reading, float value);
};
