#pragma once
#include <cstdint>

#include "platform/Geometry.h"

class Canvas;

// Measures and draws the entries of a popup menu that wants them drawn by its owner.
enum MenuItemState : int32_t { ItemChecked = 1, ItemDisabled = 2, ItemSelected = 4 };

class MenuItemPainter {
 public:
  virtual ~MenuItemPainter() = default;
  // Width in size.x, height in size.y.
  virtual void measureItem(intptr_t itemData, Canvas* canvas, Point& size) = 0;
  virtual void drawItem(intptr_t itemData, int32_t itemIndex, int32_t stateFlags, Canvas* canvas, Rect itemRect) = 0;
};
