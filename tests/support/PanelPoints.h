#pragma once
#include <cstdint>

#include "editor/PanelLayout.h"
#include "platform/Geometry.h"

// Where a test presses a control of the panel: the middle of the view of `kind` that shows
// `parameter`, as editor/PanelLayout.def places it.
inline Point middleOf(panel::Kind kind, int32_t parameter) {
  const Rect& bounds = panel::find(kind, parameter)->bounds;
  return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}
