#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/x11/EditorDisplay.h"

class EditedEffect;
class PluginEditor;

namespace x11panel {

// The editor's panel in an X window of its own connection, at the scale the desktop asks for: what
// the LV2 UI and the JACK application both show. It opens when made and closes when destroyed.
class PanelHost {
 public:
  // The panel on `effect` inside `parent` (0: a top-level window the window manager titles `title`),
  // at the host's factor when it gives a usable one, else at the desktop's (x11panel/ScaleChoice.h).
  // See isOpen() and failure().
  PanelHost(EditedEffect& effect, x11::WindowId parent, const char* title, std::optional<double> hostFactor);
  // The editor lets go of its windows before the display that holds them closes.
  ~PanelHost();
  PanelHost(const PanelHost&) = delete;
  PanelHost& operator=(const PanelHost&) = delete;

  bool isOpen() const { return editor_ != nullptr; }
  // Why the panel did not open; empty when it did.
  const std::string& failure() const { return failure_; }

  platform::DisplayScale scale() const { return scale_; }
  // The window's size, in device pixels.
  Rect deviceSize() const;
  // The X window a host embeds; 0 when the panel did not open.
  x11::WindowId widget() const;

  // The editor takes the effect's changes first, so the display shows them in the same idle.
  // False once the window is gone (its parent was destroyed or the user closed it) or never opened.
  bool idle();

  void setTitle(const char* title);
  std::vector<x11::SpareKey> takeSpareKeys();

 private:
  platform::DisplayScale scale_;
  std::unique_ptr<x11::EditorDisplay> display_;
  std::unique_ptr<PluginEditor> editor_;
  std::string failure_;
};

// The scale a panel opens at with the host's factor `hostFactor`, on this desktop.
platform::DisplayScale desktopScale(std::optional<double> hostFactor);

}  // namespace x11panel
