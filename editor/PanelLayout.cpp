/*
 * Expands editor/PanelLayout.def twice. The first pass checks each entry at compile time, and the
 * second fills the item table in file order. The focus order is a separate fixed list that names
 * each stop by kind and parameter. find and withTag scan the table linearly, and the first match
 * wins.
 */
#include "editor/PanelLayout.h"

namespace panel {

namespace {

// A dragged control names its tag to the host as the parameter it edits, so for the controls a user
// drags, the two columns must agree.
constexpr bool tagNamesItsParameter(Kind kind, int32_t tag, int32_t parameter) {
  // Curves, read-outs, the about screen and the note menu may carry a tag that differs from their
  // parameter.
  bool dragged = kind == Kind::Knob || kind == Kind::Slider || kind == Kind::Button;
  return !dragged || tag == parameter;
}

// In this pass, only PANEL_ITEM expands, and each entry becomes one static_assert.
#define PANEL_SIZE(width, height)
#define PANEL_KNOB_FRAMES(count)
#define PANEL_BITMAP(name, id)
#define PANEL_ITEM(kind, name, left, top, right, bottom, bitmap, tag, parameter) \
  static_assert(tagNamesItsParameter(Kind::kind, tag, parameter), #kind " " #name ": its tag must be its parameter");
#include "editor/PanelLayout.def"
#undef PANEL_ITEM
#undef PANEL_BITMAP
#undef PANEL_KNOB_FRAMES
#undef PANEL_SIZE

}  // namespace

// Each PANEL_ITEM becomes one Item, in the order the .def lists them, and the other macros expand
// to nothing.
const Item items[] = {
#define PANEL_SIZE(width, height)
#define PANEL_KNOB_FRAMES(count)
#define PANEL_BITMAP(name, id)
#define PANEL_ITEM(kind, name, left, top, right, bottom, bitmap, tag, parameter) \
  {Kind::kind, #name, {left, top, right, bottom}, bitmap, tag, parameter},
#include "editor/PanelLayout.def"
#undef PANEL_ITEM
#undef PANEL_BITMAP
#undef PANEL_KNOB_FRAMES
#undef PANEL_SIZE
};

// Derived from the array, so the count follows the .def without a separate edit.
const int32_t itemCount = sizeof items / sizeof items[0];

// Each knob and slider is followed by its read-out, so Tab goes from a control to its number.
const FocusStop focusOrder[] = {
    {Kind::CurveDisplay, None},          {Kind::Button, ParamEnableSpeed},   {Kind::Button, ParamMonoStereo},
    {Kind::Button, ParamSync},           {Kind::Knob, ParamFeedback},        {Kind::Readout, ParamFeedback},
    {Kind::Knob, ParamSharpness},        {Kind::Readout, ParamSharpness},    {Kind::Knob, ParamTone},
    {Kind::Readout, ParamTone},          {Kind::Knob, ParamSpeed},           {Kind::Readout, ParamSpeed},
    {Kind::Slider, ParamOutputLevel},    {Kind::Readout, ParamOutputLevel},  {Kind::Slider, ParamMixLevel},
    {Kind::Readout, ParamMixLevel},
};

const int32_t focusStopCount = sizeof focusOrder / sizeof focusOrder[0];

// When several entries share a kind and parameter, the earliest in the .def is returned.
const Item* find(Kind kind, int32_t parameter) {
  for (const Item& item : items) {
    if (item.kind == kind && item.parameter == parameter) return &item;
  }
  return nullptr;
}

// Any kind may match, so for a shared tag the earliest entry wins.
const Item* withTag(int32_t tag) {
  for (const Item& item : items) {
    if (item.tag == tag) return &item;
  }
  return nullptr;
}

}  // namespace panel
