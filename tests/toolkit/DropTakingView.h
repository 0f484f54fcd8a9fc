#pragma once
#include <string>
#include <vector>

#include "toolkit/View.h"

// A view that takes drops, or refuses them when told to, and keeps a copy of each it is offered,
// since the items live only during the call.
class DropTakingView : public View {
 public:
  struct Drop {
    int32_t kind;
    int32_t count;
    std::vector<std::string> items;
    Point where;
  };

  explicit DropTakingView(Rect bounds, bool takes = true) : View(bounds), takes(takes) {}

  bool onDropItems(void** items, int32_t count, int32_t kind, Point where) override {
    Drop drop{kind, count, {}, where};
    int32_t itemCount = kind == DropKindText ? 1 : count;
    for (int32_t i = 0; i < itemCount; i++) drop.items.emplace_back(static_cast<const char*>(items[i]));
    drops.push_back(drop);
    return takes;
  }

  bool takes;
  std::vector<Drop> drops;
};
