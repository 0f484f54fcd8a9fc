#pragma once
#include <string>

#include "platform/headless/Screen.h"
#include "platform/headless/HeadlessObjects.h"
#include "platform/headless/LineEditor.h"

// What the screen keeps for each of its windows; shared by the files of the screen.
namespace headless {

struct Screen::Window : platform::WindowTag {
  Window(DisplayServer* server, DisplayProbe* probe, Rect rect, const char* title, platform::WindowEvents* events,
         Rect pendingPaint)
      : WindowTag{server, probe}, rect(rect), title(title), events(events), pendingPaint(pendingPaint) {}

  Rect rect;  // on the display
  std::string title;
  platform::WindowEvents* events;
  Rect pendingPaint;  // empty when nothing needs painting
  bool alive = true;
  // An edit control's state; editEvents is none for every other window.
  platform::EditControlEvents* editEvents = nullptr;
  LineEditor editor;
  platform::TextPlacement alignment = platform::TextPlaceLeft;
  platform::FontDescription font{};
  std::string fontFace;
  platform::DropEvents* dropEvents = nullptr;  // none while the window takes no drops
};

}  // namespace headless
