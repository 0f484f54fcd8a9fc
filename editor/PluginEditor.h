#pragma once
#include <cstdint>

#include "core/Parameters.h"
#include "editor/CurveShapes.h"
#include "editor/GuiEditorBase.h"
#include "editor/PanelLayout.h"
#include "toolkit/controls/ValueListener.h"

class Bitmap;
class LoanedBitmaps;
class Control;
class CurveDisplay;
class PopupMenu;
class TextField;
class View;

// The editor of the Dravenhol effect: the panel of editor/PanelLayout.def, kept in step with the
// nine parameters both ways. A control moved by the user sets its parameter through the effect,
// which tells the host, and shows the stored value at once; a host's change reaches the controls
// at the next idle.
class PluginEditor : public GuiEditorBase, public ValueListener {
 public:
  explicit PluginEditor(EditedEffect* effect);
  ~PluginEditor() override;

  int32_t attachWindow(void* parent) override;
  void detachWindow() override;
  void parameterChanged(int32_t index, float value) override;
  void controlChanged(Canvas* canvas, Control* control) override;

  // The control and the read-out of a parameter; null while detached or where the panel has none.
  Control* control(int32_t index) const { return isParam(index) ? controls_[index] : nullptr; }
  TextField* readout(int32_t index) const { return isParam(index) ? readouts_[index] : nullptr; }

  curves::Curve cosineTable;
  PopupMenu* noteMenu = nullptr;
  CurveDisplay* curveDisplay = nullptr;

 private:
  void buildLayout(Bitmap* background);
  void buildItem(const panel::Item& item, Bitmap* background, LoanedBitmaps& loans);
  Control* makeKnob(const panel::Item& item, Bitmap* background, LoanedBitmaps& loans);
  Control* makeSlider(const panel::Item& item, Bitmap* background, LoanedBitmaps& loans);
  Control* makeButton(const panel::Item& item, LoanedBitmaps& loans);
  Control* makeReadout(const panel::Item& item);
  Control* makeAboutScreen(const panel::Item& item);
  Control* makeCurveDisplay(const panel::Item& item, Bitmap* background);
  void makeNoteMenu(const panel::Item& item);
  // Appends a control to the frame; false (and the control freed) when it could not be made.
  bool adopt(Control* control);
  void forgetControls();

  // Stores a user's value through the effect and shows what was stored.
  void setByUser(int32_t index, float value);
  // What the panel shows of the values it keeps.
  void showParameter(int32_t index);
  void followParameter(int32_t index);
  void rebuildCurves();
  void placeNoteMenu(bool syncOn);
  // The frame's focus order, with the note menu in the Speed read-out's place while it lies over it.
  void orderFocus(bool syncOn);
  View* focusStop(const panel::FocusStop& stop, bool syncOn) const;
  // The Speed knob's keys step by one note while Sync is on.
  void setSpeedKeySteps(bool syncOn);
  void pullParameters();
  bool syncIsOn() const { return isOn(values_[ParamSync]); }
  // The parameter a control stands for, and the value its state means; false for other views.
  bool valueOfControl(Control* control, int32_t& index, float& value) const;

  // The effect's values as the panel last showed them; the controls only show them.
  float values_[ParamCount] = {};
  Control* controls_[ParamCount] = {};
  TextField* readouts_[ParamCount] = {};
  Bitmap* background_ = nullptr;
  Bitmap* aboutPicture_ = nullptr;
};
