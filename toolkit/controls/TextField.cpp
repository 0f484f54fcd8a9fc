/*
 * Keeps a text of its own and edits it through a platform edit control laid over the field. A
 * click, a double click or Enter moves the frame's focus here, and focusGained creates the control
 * together with a font the field owns. focusLost, or the platform's editingEnds callback, reads
 * the typed text back and destroys the control. When the text changed, it stores the text and
 * notifies the listener; in every case where the field still exists, it then sends a LooseFocus
 * notice. The control and its font are freed only in releaseEditControl. Calls that run code
 * outside the field are wrapped in survives, so the field stops if it was destroyed meanwhile.
 */
#include "toolkit/controls/TextField.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Fonts.h"
#include "platform/InputFlags.h"
#include "toolkit/Canvas.h"
#include "toolkit/Frame.h"
#include "toolkit/ViewWatch.h"
#include "toolkit/WindowCanvas.h"

namespace {

platform::TextPlacement editPlacement(int32_t alignment) {
  // Any alignment other than left or right opens the box centred.
  if (alignment == AlignLeft) return platform::TextPlaceLeft;
  return alignment == AlignRight ? platform::TextPlaceRight : platform::TextPlaceCenter;
}

// Normal weight even for the ids that paint bold, in the sans-serif family.
platform::NativeFont createEditFont(int32_t fontId, platform::DisplayScale scale) {
  // An id outside the font table falls back to FontBold's face and height.
  if (fontId < 0 || fontId >= fontCount) fontId = FontBold;
  const FontTableEntry& entry = fontTableEntry(fontId);
  return platform::createFont(
      {-platform::devicePixels(entry.defaultHeight, scale), 400, false, false, SwissVariablePitch, entry.face});
}

}  // namespace

TextField::TextField(Rect bounds, ValueListener* listener, int32_t tag, const char* text, Bitmap* background,
                     int32_t style)
    : ValueDisplay(bounds, background, style), text(text) {
  // Set here because ValueDisplay passes no listener and tag 0 to Control.
  this->listener = listener;
  this->tag = tag;
  // Gives doubleClickTicks a value before the field is attached; attachedTo reads it again from
  // the frame's window.
  readDoubleClickTime(nullptr);
}

// A field destroyed while editing still frees its control; the frame normally ends editing first.
TextField::~TextField() { releaseEditControl(); }

// The display the field is shown on answers for the double-click time.
bool TextField::attachedTo(View* container) {
  bool attached = ValueDisplay::attachedTo(container);
  if (ownerFrame && ownerFrame->window) readDoubleClickTime(ownerFrame->window);
  return attached;
}

bool TextField::detachedFrom(View* container) {
  releaseEditControl();
  return ValueDisplay::detachedFrom(container);
}

void TextField::readDoubleClickTime(platform::NativeWindow window) {
  // Never shorter than 250 ms, whatever the platform reports.
  doubleClickTicks = std::max(platform::doubleClickMillis(window), shortestDoubleClick);
}

void TextField::paint(Canvas* canvas) {
  DisplayText shown;
  // A converter changes only what is shown; text keeps the stored value.
  if (textConverterWithData) {
    textConverterWithData(text.c_str(), shown, converterData);
  } else if (textConverter) {
    textConverter(text.c_str(), shown);
  } else {
    shown.assign(text.c_str());
  }
  paintValueText(canvas, shown.c_str(), nullptr);
}

void TextField::onMouseDown(Canvas* canvas, Point) {
  if (!mouseEnabled || canvas == nullptr || ownerFrame == nullptr) return;
  // A field that already has the focus is editing, so the press is ignored.
  if ((canvas->mouseButtons() & ButtonLeft) == 0 || ownerFrame->focusView() == this) return;
  // With EditOnDoubleClick, the first click of a pair only starts the pair and opens nothing.
  if ((style & EditOnDoubleClick) && !isDoubleClick()) return;
  // Moving the focus runs code outside the field; survives reports whether the field outlived that
  // call, and a destroyed field stops here.
  if (!survives(this, [this] { ownerFrame->moveFocusTo(this); })) return;
  focusGained(canvas);
}

bool TextField::isDoubleClick() {
  uint32_t now = ownerFrame ? ownerFrame->tickCount() : 0;
  // Unsigned subtraction stays right across a wrap: a last click at 4294967200 and now at 50 give
  // 146, under a 250 ms limit, so this is a double click.
  if (clickPending && now - lastClickTicks < doubleClickTicks) {
    clickPending = false;
    return true;
  }
  lastClickTicks = now;
  clickPending = true;
  return false;
}

void TextField::focusGained(Canvas* canvas) {
  // At most one box is open at a time, and without a frame there is no window to put it in.
  if (ownerFrame == nullptr || editWindow) return;
  // Widened by one pixel on the right and bottom, moved by the canvas offset into window
  // coordinates, then scaled to device pixels.
  Rect area{bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1};
  if (canvas) area.offsetBy(canvas->offset.x, canvas->offset.y);
  area = platform::deviceRect(area, ownerFrame->displayScale);
  editFont = createEditFont(fontId, ownerFrame->displayScale);
  // The brush arrives later, through takeEditBrush.
  editBrush = nullptr;
  editWindow = platform::createEditControl(ownerFrame->window, area, text.c_str(), editPlacement(alignment), editFont,
                                           this);
  if (editWindow == nullptr) {
    // Frees the font created above when the platform gives no control.
    releaseEditControl();
    return;
  }
  // Read back as the typed text will be, so a text the control cut does not count as typing.
  textWhenOpened_ = editControlText();
}

void TextField::focusLost(Canvas* canvas) {
  // Only the open box of the focused field is closed; any other call does nothing.
  if (editWindow == nullptr || ownerFrame == nullptr || ownerFrame->focusView() != this) return;
  ownerFrame->moveFocusTo(nullptr);
  // Read before the control is destroyed, since the typed text lives in the control.
  DisplayText typed = editControlText();
  releaseEditControl();
  // Cleared at once, so a later edit opened by the mouse is not taken for a key edit.
  bool byKey = std::exchange(openedByKey_, false);
  // The field's own text may have moved on while the box was open (automation, a program change):
  // a box left as it opened must not put the old text back.
  if (std::strcmp(typed.c_str(), textWhenOpened_.c_str()) != 0) {
    text = typed;
    // For a key edit, the notification sits between beginEdits and endEdits. If beginEdits or the
    // listener destroys the field, the method returns at once.
    if (byKey && !survives(this, [this] { beginEdits(); })) return;
    if (!tellListenerOfChange(canvas)) return;
    if (byKey) endEdits();
  }
  // Sent whether or not the text changed.
  sendLooseFocusNotice();
}

bool TextField::onKeyDown(Canvas* canvas, const platform::KeyEvent& key) {
  if (!mouseEnabled || ownerFrame == nullptr || key.code != platform::KeyCode::Enter) return false;
  // Enter is taken and ignored while the box is already open.
  if (ownerFrame->focusView() == this) return true;
  if (!survives(this, [this] { ownerFrame->moveFocusTo(this); })) return true;
  // Set before the box opens, so that focusLost groups the change as one edit.
  openedByKey_ = true;
  focusGained(canvas);
  return true;
}

DisplayText TextField::editControlText() const {
  char typed[editReadCapacity];
  platform::readEditControlText(editWindow, typed, editReadCapacity);
  return DisplayText(typed);
}

void TextField::releaseEditControl() {
  // Every handle is nulled, so repeated calls from the destructor, from detach or after a failed
  // open free nothing twice.
  if (editWindow) platform::destroyEditControl(editWindow);
  if (editFont) platform::deleteObject(editFont);
  if (editBrush) platform::deleteObject(editBrush);
  editWindow = nullptr;
  editFont = nullptr;
  editBrush = nullptr;
}

bool TextField::tellListenerOfChange(Canvas* canvas) {
  // Without a listener nothing runs, so the field still exists.
  if (listener == nullptr) return true;
  if (canvas) return notifyListener(canvas);
  // With no canvas, as when the platform ends the edit through editingEnds, a temporary canvas is
  // made on the frame's window. It is offset by the container's top-left, so the field's bounds
  // map to where they are drawn.
  WindowCanvas temporary(ownerFrame, ownerFrame->window);
  if (container) temporary.get()->offset = {container->bounds.left, container->bounds.top};
  return notifyListener(temporary.get());
}

void TextField::sendLooseFocusNotice() {
  if (container) {
    container->receiveNotice(this, "LooseFocus");
  } else if (ownerFrame) {
    ownerFrame->receiveNotice(this, "LooseFocus");
  }
}

void TextField::setFieldText(const char* newText) {
  if (newText == nullptr) return;
  // Compared after the cut to 255 characters, so a longer text whose first 255 characters match
  // the stored text changes nothing; the listener is not told in either case.
  DisplayText candidate(newText);
  if (std::strcmp(candidate.c_str(), text.c_str()) == 0) return;
  text = candidate;
  markForRedraw(true);
}

void TextField::fieldText(char* out) {
  // Copies the terminator too, so out needs room for the text's length plus one.
  if (out) std::memcpy(out, text.c_str(), text.length() + 1);
}

void TextField::setTextConverterWithData(TextConverterWithData routine, void* data) {
  textConverterWithData = routine;
  converterData = data;
}

void TextField::setTextConverter(TextConverter routine) { textConverter = routine; }

// The platform ends editing without a canvas; focusLost makes its own canvas when it has to
// notify.
void TextField::editingEnds() { focusLost(nullptr); }
uint32_t TextField::editInkColor() { return inkColor.nativeValue(); }
uint32_t TextField::editPaperColor() { return paperColor.nativeValue(); }

void TextField::takeEditBrush(platform::NativeBrush brush) {
  // Only the latest brush is kept: the one it replaces is freed here, and releaseEditControl frees
  // the last.
  if (editBrush) platform::deleteObject(editBrush);
  editBrush = brush;
}
