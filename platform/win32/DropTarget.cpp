#include "platform/win32/DropTarget.h"

#include <cstdint>

#include <shellapi.h>

#include "platform/DroppedItems.h"
#include "platform/InputFlags.h"
#include "platform/NativeObjectCount.h"
#include "platform/win32/Shortcut.h"

namespace platform {

namespace {

bool deliverText(HGLOBAL block, DropEvents* events, Point where, int32_t state) {
  auto* text = static_cast<const char*>(GlobalLock(block));
  if (text == nullptr) return false;
  SIZE_T size = GlobalSize(block);
  // The views are told the block's size as a signed 32-bit count.
  bool taken = size > 0 && size < INT32_MAX && DroppedText(text, size).deliverTo(events, where, state);
  GlobalUnlock(block);
  return taken;
}

bool deliverFiles(HGLOBAL list, DropEvents* events, Point where, int32_t state) {
  auto drop = static_cast<HDROP>(list);
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  DroppedFiles files;
  for (UINT i = 0; i < count; i++) {
    char path[shortcutPathSize];
    if (DragQueryFileA(drop, i, path, sizeof path) == 0) continue;
    resolveShortcut(path);
    files.add(path);
  }
  return files.deliverTo(events, where, state);
}

// What the target asks of dragged data, in order of preference: text wins over a file list.
const struct {
  CLIPFORMAT clipboardFormat;
  bool (*deliver)(HGLOBAL, DropEvents*, Point, int32_t);
} acceptedFormats[] = {{CF_TEXT, deliverText}, {CF_HDROP, deliverFiles}};

FORMATETC inGlobalMemory(CLIPFORMAT clipboardFormat) {
  return {clipboardFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool offersAcceptedFormat(IDataObject* data) {
  if (data == nullptr) return false;
  for (const auto& format : acceptedFormats) {
    FORMATETC wanted = inGlobalMemory(format.clipboardFormat);
    if (data->QueryGetData(&wanted) == S_OK) return true;
  }
  return false;
}

// A drop here only ever copies: "move" would tell the dragging program that the data now belongs to
// this window, and a text editor would then delete the dragged text although no view kept it. The
// answer is one of the effects the program allows.
HRESULT announce(DWORD* effect, bool copies) {
  if (effect == nullptr) return E_INVALIDARG;
  *effect = copies ? (*effect & DROPEFFECT_COPY) : DROPEFFECT_NONE;
  return S_OK;
}

// OLE's key state has Alt of its own, where a mouse message's word holds another button.
int32_t dropState(DWORD keyState) {
  const struct {
    DWORD oleBit;
    int32_t flag;
  } bits[] = {{MK_LBUTTON, ButtonLeft}, {MK_MBUTTON, ButtonMiddle}, {MK_RBUTTON, ButtonRight},
              {MK_SHIFT, KeyShift},     {MK_CONTROL, KeyControl},   {MK_ALT, KeyAlt}};
  int32_t state = 0;
  for (const auto& bit : bits) {
    if (keyState & bit.oleBit) state |= bit.flag;
  }
  return state;
}

}  // namespace

DropTarget::DropTarget(HWND window, DropEvents* events) : window_(window), events_(events) { countNativeObjectMade(); }

DropTarget::~DropTarget() { countNativeObjectFreed(); }

HRESULT DropTarget::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IDropTarget) || IsEqualIID(iid, IID_IUnknown)) {
    *out = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG DropTarget::AddRef() { return static_cast<ULONG>(++refCount_); }

ULONG DropTarget::Release() {
  LONG count = --refCount_;
  if (count <= 0) {
    delete this;
    return 0;
  }
  return static_cast<ULONG>(count);
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  acceptable_ = offersAcceptedFormat(data);
  return DragOver(keyState, point, effect);
}

// The whole window answers alike, with or without Control held.
HRESULT DropTarget::DragOver(DWORD, POINTL, DWORD* effect) { return announce(effect, acceptable_); }

HRESULT DropTarget::DragLeave() { return S_OK; }

// OLE passes the pointer's screen position at the drop, which the views want in the window's pixels.
HRESULT DropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  POINT local{point.x, point.y};
  ScreenToClient(window_, &local);
  bool taken = events_ && data && deliver(data, {local.x, local.y}, dropState(keyState));
  HRESULT result = announce(effect, taken);
  DragLeave();
  return result;
}

// The first format the data can hand over decides; its medium goes back to the data's owner
// whatever became of the drop.
bool DropTarget::deliver(IDataObject* data, Point where, int32_t state) {
  for (const auto& format : acceptedFormats) {
    FORMATETC wanted = inGlobalMemory(format.clipboardFormat);
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&wanted, &medium))) continue;
    bool taken = medium.tymed == TYMED_HGLOBAL && medium.hGlobal && format.deliver(medium.hGlobal, events_, where, state);
    ReleaseStgMedium(&medium);
    return taken;
  }
  return false;
}

}  // namespace platform
