#include "platform/win32/DropTarget.h"
#include "platform/win32/Win32Handles.h"

namespace platform {

namespace {

// Each frame window keeps its own target here, to disconnect it when drop is revoked.
const char dropTargetProperty[] = "DravenholDropTarget";

}  // namespace

bool registerDropTarget(NativeWindow window, DropEvents* events) {
  auto* target = new DropTarget(hwnd(window), events);
  target->AddRef();
  bool registered = RegisterDragDrop(hwnd(window), target) == S_OK;
  if (registered) SetPropA(hwnd(window), dropTargetProperty, target);
  target->Release();
  return registered;
}

void revokeDropTarget(NativeWindow window) {
  auto* target = static_cast<DropTarget*>(RemovePropA(hwnd(window), dropTargetProperty));
  if (target == nullptr) return;
  target->disconnect();
  RevokeDragDrop(hwnd(window));
}

}  // namespace platform
