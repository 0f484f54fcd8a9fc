/*
 * Saves a PNG of a module's editor: the effect is started, typed values applied, and the editor
 * opened on an off-screen display sized from its rectangle at the requested scale. After a first
 * paint and idle step, each click is delivered in device coordinates followed by idle time, and
 * the pixels are written through a PendingFile.
 */
#include <png.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Commands.h"
#include "EffectModule.h"
#include "PendingFile.h"
#include "commandline/ToolError.h"
#include "platform/InputFlags.h"
#include "platform/scripted/ScriptedDisplay.h"
#include "plugin/EditorRect.h"
#include "plugin/Opcodes.h"

namespace {

// Long enough for the editor's idle work to run at least once between steps.
constexpr uint32_t idleStepMillis = 200;

void writePng(const headless::Display& display, const std::string& path) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(display.width()) * static_cast<size_t>(display.height()) * 3);
  for (int32_t y = 0; y < display.height(); y++) {
    for (int32_t x = 0; x < display.width(); x++) {
      uint32_t pixel = display.pixel(x, y);
      // Pixel bytes map from low to high onto red, green and blue; the top byte is dropped.
      rgb.push_back(static_cast<uint8_t>(pixel));
      rgb.push_back(static_cast<uint8_t>(pixel >> 8));
      rgb.push_back(static_cast<uint8_t>(pixel >> 16));
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(display.width());
  image.height = static_cast<png_uint_32>(display.height());
  image.format = PNG_FORMAT_RGB;
  // Not png_image_write_to_file: it removes the file it failed to write, even a device.
  PendingFile output(path);
  int descriptor = output.takeDescriptor();
  // The descriptor was taken from the PendingFile, so a failing fdopen must close it here.
  FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    close(descriptor);
    throw ToolError("cannot write " + path + ": " + strerror(errno));
  }
  bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
  // The write result is kept until fclose has run, so the file is closed even when libpng failed,
  // and a flush error at close is still caught.
  bool closed = fclose(file) == 0;
  if (!written) throw ToolError("cannot write " + path + ": " + image.message);
  if (!closed) throw ToolError("cannot write " + path + ": " + strerror(errno));
  // Committed only after both succeeded; a throw above leaves OUT unchanged.
  output.commit();
}

// The idle time a host gives its editor between two user actions, and the paints it delivers.
void letIdle(HostedEffect& effect, headless::Display& display) {
  display.advanceTicks(idleStepMillis);
  effect.dispatch(OP_EDITOR_IDLE);
  display.paintAll();
}

void click(HostedEffect& effect, headless::Display& display, Point at) {
  // Pointer down, press, pointer up, then idle time so the editor can react and repaint.
  display.placePointer(at, ButtonLeft);
  display.press(at);
  display.placePointer(at, 0);
  letIdle(effect, display);
}

}  // namespace

int runSnapshot(const Options& options) {
  std::string path = chosenModulePath(options);
  refuseToOverwrite(options.outputPath, path, "the module");
  OpenedEffect effect(path);
  effect->start(44100.0f, 512, options.program ? findProgram(*effect, *options.program) : 0);
  for (const TypedValue& typed : options.typedValues) setTypedValue(*effect, findParam(*effect, typed.param), typed, options.lenient);
  EditorRect* rect = nullptr;
  if (effect->dispatch(OP_EDITOR_GET_RECT, 0, 0, &rect) == 0 || rect == nullptr) {
    throw ToolError(path + " has no editor");
  }
  // The editor's rectangle, right minus left by bottom minus top, scaled to device pixels.
  Rect picture = platform::deviceRect({0, 0, rect->right - rect->left, rect->bottom - rect->top}, options.scale);
  headless::Display display(picture.width(), picture.height(), {0, 0}, options.scale);
  effect->dispatch(OP_EDITOR_OPEN, 0, 0, display.window());
  display.paintAll();
  letIdle(*effect, display);
  // Clicks are scaled like the picture, so they land where the editor drew.
  for (Point at : options.clicks) click(*effect, display, platform::devicePoint(at, options.scale));
  writePng(display, options.outputPath);
  effect->dispatch(OP_EDITOR_CLOSE);
  effect->stop();
  return 0;
}
