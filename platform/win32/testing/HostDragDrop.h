#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

struct IDropTarget;

// What a test needs of OLE to play the program that drags data onto an editor window, and of the
// shell to make the files it drags, without including windows.h itself.
namespace win32 {

enum DropEffect : uint32_t { DropEffectNone = 0, DropEffectCopy = 1, DropEffectMove = 2 };
constexpr uint32_t copyOrMove = DropEffectCopy | DropEffectMove;
// Key state bits as OLE reports them during a drag.
enum DragKey : uint32_t { DragKeyLeftButton = 1, DragKeyControl = 8 };

// What the dragging program offers: text as the exact bytes of its memory block (a terminating zero
// only when the test puts one in), files as a list of paths.
struct DragOffer {
  bool offersText = false;
  std::string textBlock;
  bool offersFiles = false;
  std::vector<std::string> paths;
};

// The data object of the dragging program. Each storage medium it hands out belongs to an object the
// receiver must release, so a test sees how many media are still held.
class DraggedData {
 public:
  explicit DraggedData(DragOffer offer);
  ~DraggedData();
  DraggedData(const DraggedData&) = delete;
  DraggedData& operator=(const DraggedData&) = delete;

  int32_t mediaHeld() const;
  // References to the data object besides the test's own.
  int32_t referencesHeldByOthers() const;

  struct Object;
  Object* object() const { return object_; }

 private:
  Object* object_;
};

// The drop target OLE keeps for `window`, driven as OLE drives it during a drag. Holds a reference
// while it lives.
class RegisteredDropTarget {
 public:
  explicit RegisteredDropTarget(platform::NativeWindow window);
  ~RegisteredDropTarget();
  RegisteredDropTarget(const RegisteredDropTarget&) = delete;
  RegisteredDropTarget& operator=(const RegisteredDropTarget&) = delete;

  bool found() const { return target_ != nullptr; }
  // Each returns the effect the target announces; `allowed` is what the dragging program permits.
  uint32_t enter(DraggedData& data, uint32_t keys, uint32_t allowed = copyOrMove);
  uint32_t over(uint32_t keys, uint32_t allowed = copyOrMove);
  void leave();
  uint32_t drop(DraggedData& data, uint32_t keys, uint32_t allowed = copyOrMove);
  // A drop that OLE reports at `screen`, wherever the cursor is.
  uint32_t dropAt(DraggedData& data, Point screen, uint32_t keys, uint32_t allowed = copyOrMove);
  // References to the target besides this object's own: OLE's and anyone else's.
  int32_t referencesHeldByOthers();

 private:
  IDropTarget* target_;
};

// Whether OLE has a drop target registered for the window.
bool isDropTargetRegistered(platform::NativeWindow window);
void placeCursor(Point screen);

std::string temporaryFolder();
bool writeFile(const std::string& path, const std::string& contents);
bool deleteFile(const std::string& path);
// A shortcut file made with the shell's link object.
bool makeShortcut(const std::string& shortcutPath, const std::string& targetPath);
// The path as the short names of its folders and file spell it.
std::string shortPath(const std::string& path);

// A drag with real pointer input (UserInput): the left button goes down at `from` (screen pixels),
// and while DoDragDrop runs the pointer moves to `to` and lets go.
struct DragOutcome {
  bool started;   // the button was seen down before the drag began
  bool dropped;   // DoDragDrop reported a drop
  uint32_t effect;
};
DragOutcome dragWithPointer(DraggedData& data, Point from, Point to);

}  // namespace win32
