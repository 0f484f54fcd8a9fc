#pragma once
#include <cstdint>

#include "core/Parameters.h"
#include "platform/Geometry.h"

// The editor's panel as editor/PanelLayout.def lays it out.
namespace panel {

constexpr int32_t width = 322;
constexpr int32_t height = 214;

enum BitmapId : int32_t {
#define PANEL_BITMAP(name, id) name = id,
#define PANEL_ITEM(kind, name, left, top, right, bottom, bitmap, tag, parameter)
#include "editor/PanelLayout.def"
#undef PANEL_ITEM
#undef PANEL_BITMAP
};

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

// The entry of a kind that shows the parameter; null when the panel has none.
const Item* find(Kind kind, int32_t parameter);
// The entry whose tag this is; null when none has it.
const Item* withTag(int32_t tag);

}  // namespace panel
