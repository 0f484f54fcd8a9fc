#pragma once
#include <cstdint>

#include "core/Parameters.h"
#include "platform/Geometry.h"

// The editor's panel as editor/PanelLayout.def lays it out.
namespace panel {

#define PANEL_SIZE(panelWidth, panelHeight) \
  constexpr int32_t width = panelWidth;       \
  constexpr int32_t height = panelHeight;
#define PANEL_KNOB_FRAMES(count) constexpr int32_t knobFrames = count;
#define PANEL_BITMAP(name, id) constexpr int32_t name = id;
#define PANEL_ITEM(kind, name, left, top, right, bottom, bitmap, tag, parameter)
#include "editor/PanelLayout.def"
#undef PANEL_ITEM
#undef PANEL_BITMAP
#undef PANEL_KNOB_FRAMES
#undef PANEL_SIZE

enum class Kind { CurveDisplay, Knob, Readout, Slider, Button, About, NoteMenu };

// What a panel entry names where it names nothing: no bitmap, no parameter.
constexpr int32_t None = -1;

struct Item {
  Kind kind;
  const char* name;
  Rect bounds;
  int32_t bitmap;
  int32_t tag;
  int32_t parameter;
};

extern const Item items[];
extern const int32_t itemCount;

// The order Tab takes through the panel, as a player reads it: the curves, the switches, each knob
// and its read-out from left to right, each slider and its read-out. A stop names a kind and the
// parameter its entry shows (None for the curves).
struct FocusStop {
  Kind kind;
  int32_t parameter;
};
extern const FocusStop focusOrder[];
extern const int32_t focusStopCount;

// The entry of a kind that shows the parameter; null when the panel has none.
const Item* find(Kind kind, int32_t parameter);
// The entry whose tag this is; null when none has it.
const Item* withTag(int32_t tag);

}  // namespace panel
