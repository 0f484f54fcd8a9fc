// Opens the built module's editor as a host does, on this build's window system, and writes what the
// window shows as a binary PPM to the file named on the command line.
#include <cstdio>

#include "hosting/HostedEffect.h"
#include "plugin/EditorRect.h"
#include "plugin/Opcodes.h"
#include "tests/toolkit/TestParentWindow.h"

namespace {

class QuietHost : public HostServices {};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: panel_capture OUT.ppm\n");
    return 2;
  }
  LoadedModule module(pathBesideExecutable(moduleFileName));
  QuietHost host;
  HostedEffect effect(module.entry(), host);
  if (effect.record() == nullptr) {
    std::fprintf(stderr, "panel_capture: %s\n", module.error().c_str());
    return 1;
  }
  effect.start(44100.0f, 512);
  EditorRect* rect = nullptr;
  effect.dispatch(OP_EDITOR_GET_RECT, 0, 0, &rect);
  int32_t width = rect->right - rect->left;
  int32_t height = rect->bottom - rect->top;
  // Room for a frame and a title around the client area, whatever the window system draws.
  TestParentWindow parent(width + 64, height + 64);
  effect.dispatch(OP_EDITOR_OPEN, 0, 0, parent.handle());
  parent.deliverPaints();
  effect.dispatch(OP_EDITOR_IDLE);
  parent.deliverPaints();
  FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", width, height);
  for (int32_t y = 0; y < height; y++) {
    for (int32_t x = 0; x < width; x++) {
      uint32_t colour = parent.pixel(x, y);
      unsigned char rgb[3] = {static_cast<unsigned char>(colour), static_cast<unsigned char>(colour >> 8),
                              static_cast<unsigned char>(colour >> 16)};
      std::fwrite(rgb, 1, 3, out);
    }
  }
  effect.dispatch(OP_EDITOR_CLOSE);
  return std::fclose(out) == 0 ? 0 : 1;
}
