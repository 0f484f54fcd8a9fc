#pragma once
#include <ole2.h>

#include "platform/Platform.h"

namespace platform {

// The OLE drop target of a frame window. It tells a dragging program that text or a file list
// would be copied, and hands a dropped text or file list to the window's drop events. It lives as
// long as anyone holds a reference: OLE holds one while the window is registered.
class DropTarget final : public IDropTarget {
 public:
  // `window` is the frame window the target is registered for, whose pixels the drop lands in.
  DropTarget(HWND window, DropEvents* events);
  DropTarget(const DropTarget&) = delete;
  DropTarget& operator=(const DropTarget&) = delete;

  // Drops from now on reach nobody, although OLE may hold the target a little longer.
  void disconnect() { events_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  ~DropTarget();
  bool deliver(IDataObject* data, Point where, int32_t state);

  LONG refCount_ = 0;
  bool acceptable_ = false;
  HWND window_;
  DropEvents* events_;
};

}  // namespace platform
