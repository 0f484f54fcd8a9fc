/*
 * Plays, for tests, the program that drags data onto an editor. DraggedData wraps a hand-made
 * IDataObject whose handed-out media are counted through MediumOwner. RegisteredDropTarget takes
 * the IDropTarget that OLE stored for a window and calls it as OLE would during a drag.
 * dragWithPointer runs a real DoDragDrop while a UserInput script presses, moves and releases the
 * pointer from another thread. The file helpers make the paths a drag can offer.
 */
#include "platform/win32/testing/HostDragDrop.h"

#include <cstring>

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>
#include <wrl/client.h>

#include "platform/win32/testing/HostWindow.h"
#include "platform/win32/testing/UserInput.h"

#include "platform/win32/Win32Handles.h"

namespace win32 {

using Microsoft::WRL::ComPtr;
using platform::hwnd;

namespace {

// Owns one medium's memory block until the receiver releases it.
class MediumOwner final : public IUnknown {
 public:
  // Each owner adds one to the counter it shares with its data object and takes it off when
  // destroyed, so the counter is the number of media not yet released.
  MediumOwner(HGLOBAL block, int32_t& held) : block_(block), held_(held) { held_++; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The single starting reference is the one handed out in pUnkForRelease, so the receiver's one
  // Release frees both the block and the owner.
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~MediumOwner() {
    GlobalFree(block_);
    held_--;
  }
  HGLOBAL block_;
  int32_t& held_;
  ULONG references_ = 1;
};

// An empty offer still gets a block, with nothing copied into it; only a failed allocation gives
// null.
HGLOBAL blockHolding(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  if (size > 0) {
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
  }
  return block;
}

// A DROPFILES header followed by the ANSI paths, each ending in a zero, and one zero more.
HGLOBAL fileList(const std::vector<std::string>& paths) {
  std::string names;
  for (const std::string& path : paths) names.append(path).push_back('\0');
  names.push_back('\0');
  // pFiles puts the names right after the header, and the zeroed header leaves fWide false, so the
  // names are read as ANSI. For the paths C:\a and C:\bc the header is followed by 12 bytes: 5,
  // then 6, then the last zero.
  std::string bytes(sizeof(DROPFILES), '\0');
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  std::memcpy(&bytes[0], &header, sizeof header);
  bytes += names;
  return blockHolding(bytes.data(), bytes.size());
}

// A receiver that asks for any medium or aspect other than HGLOBAL content is refused.
bool asksFor(const FORMATETC* format, CLIPFORMAT clipboardFormat) {
  return format && format->cfFormat == clipboardFormat && (format->tymed & TYMED_HGLOBAL) &&
         format->dwAspect == DVASPECT_CONTENT;
}

}  // namespace

// Release only counts down and never deletes. DraggedData owns and deletes the object, and the
// count shows a test how many references others still hold.
struct DraggedData::Object final : public IDataObject {
  explicit Object(DragOffer offer) : offer(std::move(offer)) {}

  bool offers(const FORMATETC* format) const {
    return (offer.offersText && asksFor(format, CF_TEXT)) || (offer.offersFiles && asksFor(format, CF_HDROP));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject) ? this : nullptr;
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }

  // Every call builds a new block, so two reads of one format leave two media held. offers has
  // ruled out everything but text and files, so any format that is not text gets the file list.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!offers(format)) return DV_E_FORMATETC;
    HGLOBAL block = format->cfFormat == CF_TEXT ? blockHolding(offer.textBlock.data(), offer.textBlock.size())
                                                : fileList(offer.paths);
    if (block == nullptr) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = new MediumOwner(block, mediaHeld);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override { return offers(format) ? S_OK : DV_E_FORMATETC; }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

  DragOffer offer;
  ULONG references = 1;
  int32_t mediaHeld = 0;
};

DraggedData::DraggedData(DragOffer offer) : object_(new Object(std::move(offer))) {}
DraggedData::~DraggedData() { delete object_; }
int32_t DraggedData::mediaHeld() const { return object_->mediaHeld; }
int32_t DraggedData::referencesHeldByOthers() const { return static_cast<int32_t>(object_->references) - 1; }

// OLE keeps the target of a window of this process under this window property.
RegisteredDropTarget::RegisteredDropTarget(platform::NativeWindow window)
    : target_(static_cast<IDropTarget*>(GetPropA(hwnd(window), "OleDropTargetInterface"))) {
  // This object's own reference keeps the target alive if the window revokes it or is destroyed
  // while this object lives.
  if (target_) target_->AddRef();
}

RegisteredDropTarget::~RegisteredDropTarget() {
  if (target_) target_->Release();
}

namespace {

// OLE tells a target where the pointer is on the screen, as the dragging program last moved it.
POINTL pointerOnScreen() {
  POINT p{};
  GetCursorPos(&p);
  return {p.x, p.y};
}

}  // namespace

// effect goes in as what the dragging program permits and comes back as what the target chose; the
// HRESULT is not checked.
uint32_t RegisteredDropTarget::enter(DraggedData& data, uint32_t keys, uint32_t allowed) {
  DWORD effect = allowed;
  target_->DragEnter(data.object(), keys, pointerOnScreen(), &effect);
  return effect;
}

uint32_t RegisteredDropTarget::over(uint32_t keys, uint32_t allowed) {
  DWORD effect = allowed;
  target_->DragOver(keys, pointerOnScreen(), &effect);
  return effect;
}

void RegisteredDropTarget::leave() { target_->DragLeave(); }

uint32_t RegisteredDropTarget::drop(DraggedData& data, uint32_t keys, uint32_t allowed) {
  POINTL pointer = pointerOnScreen();
  return dropAt(data, {pointer.x, pointer.y}, keys, allowed);
}

uint32_t RegisteredDropTarget::dropAt(DraggedData& data, Point screen, uint32_t keys, uint32_t allowed) {
  DWORD effect = allowed;
  target_->Drop(data.object(), keys, POINTL{screen.x, screen.y}, &effect);
  return effect;
}

// Release returns the count left after it, which still includes this object's reference. With OLE
// holding one, Release returns 2 and the result is 1.
int32_t RegisteredDropTarget::referencesHeldByOthers() {
  target_->AddRef();
  return static_cast<int32_t>(target_->Release()) - 1;
}

namespace {

// Only asks: a target that takes the registration is revoked at once.
class ProbeTarget final : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed because the probe lives on the caller's stack, so no Release by OLE can
  // delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD*) override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return E_UNEXPECTED; }
};

}  // namespace

// Only a window that already has a target refuses with DRAGDROP_E_ALREADYREGISTERED. Success means
// the window had none, and revoking at once leaves it as it was. Any other failure reads as not
// registered.
bool isDropTargetRegistered(platform::NativeWindow window) {
  ProbeTarget probe;
  HRESULT result = RegisterDragDrop(hwnd(window), &probe);
  if (result == S_OK) RevokeDragDrop(hwnd(window));
  return result == DRAGDROP_E_ALREADYREGISTERED;
}

void placeCursor(Point screen) { SetCursorPos(screen.x, screen.y); }

std::string temporaryFolder() {
  char folder[MAX_PATH] = "";
  GetTempPathA(sizeof folder, folder);
  return folder;
}

bool writeFile(const std::string& path, const std::string& contents) {
  // CREATE_ALWAYS replaces any file already at the path.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL wrote = WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
  CloseHandle(file);
  return wrote && written == contents.size();
}

bool deleteFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool makeShortcut(const std::string& shortcutPath, const std::string& targetPath) {
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))) return false;
  ComPtr<IPersistFile> file;
  if (FAILED(link->SetPath(targetPath.c_str())) || FAILED(link.As(&file))) return false;
  wchar_t widePath[MAX_PATH];
  // IPersistFile::Save takes a wide path, so the ANSI path is first widened with the system code
  // page.
  MultiByteToWideChar(CP_ACP, 0, shortcutPath.c_str(), -1, widePath, MAX_PATH);
  return SUCCEEDED(file->Save(widePath, TRUE));
}

std::string shortPath(const std::string& path) {
  char shortened[MAX_PATH] = "";
  GetShortPathNameA(path.c_str(), shortened, sizeof shortened);
  return shortened;
}

namespace {

// Drops when the button comes up, gives up on Escape.
class ButtonDropSource final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Escape cancels. The drag goes on while the left button is down and drops at the first check
  // that finds it up.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// OLE reads the buttons from the thread's own key state, which changes as the thread takes its
// input messages.
bool leftButtonSeenDown() {
  // Checks every 10 ms for about half a second. If DoDragDrop began before the thread's key state
  // showed the button down, its first check would find the button up and drop at once.
  for (int attempt = 0; attempt < 50; attempt++) {
    pumpMessages();
    if (GetKeyState(VK_LBUTTON) & 0x8000) return true;
    Sleep(10);
  }
  return false;
}

}  // namespace

// The script thread presses at `from` and, 300 ms later, moves to `to` while this thread sits in
// DoDragDrop's loop. It lets go 200 ms after that, which ends the drag.
DragOutcome dragWithPointer(DraggedData& data, Point from, Point to) {
  UserInput hand;
  hand.moveTo(from).pause(50).press(Button::Left).pause(300).moveTo(to).pause(200).release(Button::Left);
  hand.start();
  if (!leftButtonSeenDown()) {
    hand.finish();
    return {false, false, DropEffectNone};
  }
  ButtonDropSource source;
  DWORD effect = DROPEFFECT_NONE;
  // effect stays none when the drag is cancelled.
  HRESULT result = DoDragDrop(data.object(), &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  hand.finish();
  return {true, result == DRAGDROP_S_DROP, effect};
}

}  // namespace win32
