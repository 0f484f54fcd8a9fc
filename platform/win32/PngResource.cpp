#include "platform/win32/PngResource.h"

// The imaging component is reached through COM alone, so the module imports nothing beyond ole32;
// initguid.h defines here the few class and format ids this file names.
#include <initguid.h>
#include <wincodec.h>

#include "platform/win32/Win32Handles.h"

namespace platform {

namespace {

// Owns one COM interface pointer.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer) pointer->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;

  Interface** receive() { return &pointer; }
  Interface* get() const { return pointer; }
  Interface* operator->() const { return pointer; }

 private:
  Interface* pointer = nullptr;
};

// COM for as long as one decoding takes. A host thread that entered COM already keeps the model it
// chose (a second call in another model fails harmlessly) and is left as it was.
class ComOnThisThread {
 public:
  ComOnThisThread() : entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComOnThisThread() {
    if (entered) CoUninitialize();
  }
  ComOnThisThread(const ComOnThisThread&) = delete;
  ComOnThisThread& operator=(const ComOnThisThread&) = delete;

 private:
  bool entered;
};

struct ResourceBytes {
  BYTE* bytes = nullptr;
  DWORD size = 0;
};

ResourceBytes findPng(HINSTANCE module, int32_t id) {
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), "PNG");
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  if (!loaded) return {};
  return {static_cast<BYTE*>(LockResource(loaded)), SizeofResource(module, resource)};
}

// GDI takes the fourth byte of a 32-bit pixel as part of its colour, where the imaging component
// leaves it undefined: a keyed white would then not match white.
void clearUnusedBytes(BYTE* pixels, UINT count) {
  for (UINT i = 0; i < count; i++) pixels[i * 4 + 3] = 0;
}

// The image's pixels as 32-bit BGR into a new DIB section.
NativeBitmap copyPixels(IWICBitmapSource* image) {
  UINT width = 0;
  UINT height = 0;
  if (FAILED(image->GetSize(&width, &height))) return nullptr;
  NativeBitmap bitmap = createDibSection(static_cast<int32_t>(width), static_cast<int32_t>(height));
  DIBSECTION section{};
  UINT stride = width * 4;
  if (!bitmap || GetObjectA(hbitmap(bitmap), sizeof section, &section) == 0 ||
      FAILED(image->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(section.dsBm.bmBits)))) {
    deleteObject(bitmap);
    return nullptr;
  }
  clearUnusedBytes(static_cast<BYTE*>(section.dsBm.bmBits), width * height);
  return bitmap;
}

}  // namespace

NativeBitmap loadPngResource(HINSTANCE module, int32_t id) {
  ResourceBytes png = findPng(module, id);
  if (!png.bytes) return nullptr;
  // Declared first, so every interface below is released before COM is left.
  ComOnThisThread com;
  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapDecoder> decoder;
  ComPointer<IWICBitmapFrameDecode> frame;
  ComPointer<IWICFormatConverter> converter;
  bool decoded =
      SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                 reinterpret_cast<void**>(factory.receive()))) &&
      SUCCEEDED(factory->CreateStream(stream.receive())) &&
      SUCCEEDED(stream->InitializeFromMemory(png.bytes, png.size)) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                 decoder.receive())) &&
      SUCCEEDED(decoder->GetFrame(0, frame.receive())) &&
      SUCCEEDED(factory->CreateFormatConverter(converter.receive())) &&
      SUCCEEDED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr,
                                      0.0, WICBitmapPaletteTypeCustom));
  return decoded ? copyPixels(converter.get()) : nullptr;
}

}  // namespace platform
