#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "lv2/ui/PortBoundEffect.h"
#include "x11panel/PanelHost.h"

// What a host offers a UI instance, read from its features.
struct UiHostFeatures {
  // The host's window to live in; 0 when the host wants a top-level window it shows through the
  // show interface.
  x11::WindowId parent = 0;
  // The host's write function and its controller.
  void (*write)(void* controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) = nullptr;
  void* controller = nullptr;
  // ui:touch, when offered.
  void (*touch)(void* handle, uint32_t port, bool grabbed) = nullptr;
  void* touchHandle = nullptr;
  // ui:resize, when offered: the panel's size in device pixels is announced through it.
  int (*resize)(void* handle, int width, int height) = nullptr;
  void* resizeHandle = nullptr;
  // The host's ui:scaleFactor, when it gives one.
  std::optional<double> scaleFactor;
};

// One UI instance: the panel in an X window of its own connection, bound to the plug-in's ports.
// Inside a host's window the panel opens with the instance; as a top-level window it opens on
// show() and closes on hide().
class PanelUi final : private PortBoundEffect::PortWriter {
 public:
  explicit PanelUi(const UiHostFeatures& host);
  ~PanelUi();
  PanelUi(const PanelUi&) = delete;
  PanelUi& operator=(const PanelUi&) = delete;

  // True while the panel is open (after show() for a top-level window).
  bool isOpen() const { return panel_ != nullptr; }
  bool embedded() const { return host_.parent != 0; }
  // The X window the host embeds; 0 while closed.
  x11::WindowId widget() const;

  void portChanged(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);
  // The host's new ui:scaleFactor: an open panel that lands on another scale opens again at it.
  void scaleFactorChanged(double factor);
  // The host's idle: input, host changes and painting. False once the window is gone.
  bool idle();
  bool show();
  void hide();

 private:
  void writePort(PortIndex port, float value) override;
  void touchPort(PortIndex port, bool grabbed) override;
  bool open();
  // Tells the host the window's size.
  void announceSize();

  UiHostFeatures host_;
  PortBoundEffect effect_;
  std::unique_ptr<x11panel::PanelHost> panel_;
};
