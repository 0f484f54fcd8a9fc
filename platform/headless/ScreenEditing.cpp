/*
 * Runs the screen's edit controls and the keyboard's path into them. createEditControl adds a
 * child window that carries EditControlEvents, a LineEditor with the text, and its own copy of the
 * font face. Every key path (pressKey through editKey, typeText, pressEditKey, Enter, Escape, a
 * focus change) acts on openEdit, so only the newest open control takes input. Typing and editing
 * keys are followed by drawEdit, which redraws the whole control into its window's pixels. Ending
 * an edit only tells the events; none of these methods destroys the control.
 */
#include <algorithm>

#include "platform/headless/ScreenWindow.h"
#include "platform/headless/HeadlessObjects.h"

// The edit control of the screen and the user's keys in it.
namespace headless {

platform::NativeWindow Screen::createEditControl(platform::NativeWindow parent, const Rect& area, const char* text,
                                                  platform::TextPlacement alignment,
                                                  const platform::FontDescription& font,
                                                  platform::EditControlEvents* events) {
  Window* above = windowOf(parent);
  if (above == nullptr || !above->alive) return nullptr;
  Rect rect = area;
  // The area is relative to the parent, so it is moved to display pixels: an area at left 10 in a
  // parent at left 100 lands at 110.
  rect.offsetBy(above->rect.left, above->rect.top);
  // With no WindowEvents and an empty pending paint, paintAll never paints the control; only
  // drawEdit draws it.
  auto* edit = new Window(this, probe_, rect, "", nullptr, emptyRect());
  edit->editEvents = events;
  edit->editor = LineEditor(text);
  edit->alignment = alignment;
  edit->font = font;
  // The face name is copied into the window's own string and the pointer is cleared, so the
  // control never keeps the caller's pointer. drawEdit points a copy of the font at fontFace each
  // time.
  edit->fontFace = font.faceName ? font.faceName : "";
  edit->font.faceName = nullptr;
  children_.push_back(edit);
  drawEdit(edit);
  return edit;
}

void Screen::readEditText(platform::NativeWindow edit, char* text, int32_t capacity) {
  const std::string& shown = windowOf(edit)->editor.text();
  // One byte is kept for the terminating zero: with capacity 8, the text "abcdefghij" copies 7
  // characters.
  size_t length = std::min(shown.size(), static_cast<size_t>(capacity - 1));
  shown.copy(text, length);
  text[length] = '\0';
}

Screen::Window* Screen::openEdit() const {
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    // Searching from the back finds the newest control, passing over dead windows and ordinary
    // ones.
    if ((*child)->alive && (*child)->editEvents) return *child;
  }
  return nullptr;
}

platform::NativeWindow Screen::editControl() const { return openEdit(); }

std::string Screen::editText() const {
  Window* edit = openEdit();
  return edit ? edit->editor.text() : std::string();
}

platform::TextPlacement Screen::editAlignment() const {
  Window* edit = openEdit();
  return edit ? edit->alignment : platform::TextPlaceLeft;
}

std::string Screen::editFontFace() const {
  Window* edit = openEdit();
  return edit ? edit->fontFace : std::string();
}

int32_t Screen::editFontHeight() const {
  Window* edit = openEdit();
  return edit ? edit->font.height : 0;
}

void Screen::typeText(const std::string& text) {
  Window* edit = openEdit();
  if (edit == nullptr) return;
  edit->editor.type(text);
  drawEdit(edit);
}

void Screen::pressEditKey(EditKey key) {
  Window* edit = openEdit();
  if (edit == nullptr) return;
  edit->editor.press(key);
  drawEdit(edit);
}

void Screen::pressEnter() {
  if (Window* edit = openEdit()) edit->editEvents->editingEnds();
}

// The control ends with the text it opened with, so its field sees nothing changed.
void Screen::pressEscape() {
  Window* edit = openEdit();
  if (edit == nullptr) return;
  // Reverting comes first, so whatever editingEnds reads is already the opening text.
  edit->editor.revert();
  edit->editEvents->editingEnds();
}

// An open edit control takes every key: its editing keys and what they type.
bool Screen::editKey(const platform::KeyEvent& key) {
  using platform::KeyCode;
  switch (key.code) {
    case KeyCode::Enter: pressEnter(); return true;
    case KeyCode::Escape: pressEscape(); return true;
    case KeyCode::Left: pressEditKey(EditKey::Left); return true;
    case KeyCode::Right: pressEditKey(EditKey::Right); return true;
    case KeyCode::Home: pressEditKey(EditKey::Home); return true;
    case KeyCode::End: pressEditKey(EditKey::End); return true;
    case KeyCode::Delete: pressEditKey(EditKey::Delete); return true;
    case KeyCode::Backspace: pressEditKey(EditKey::Backspace); return true;
    default:
      // Keys that type nothing are still reported as used, so they never reach a window behind the
      // control.
      if (key.text != 0) typeText(std::string(1, key.text));
      return true;
  }
}

void Screen::moveKeyboardFocusAway() {
  if (Window* edit = openEdit()) edit->editEvents->editingEnds();
}

namespace {

constexpr int32_t caretInset = 1;  // the caret leaves a pixel free above and below

// Where the text's characters start and end on a line drawn as drawText places it.
class TextLine {
 public:
  TextLine(platform::NativeContext context, const std::string& text, const Rect& area, platform::TextPlacement placement)
      : context_(context), text_(text), left_(area.left) {
    int32_t width = platform::textWidth(context, text.c_str());
    // Centred text 40 wide in an area 100 wide from left 0 starts at 30; right-placed text starts
    // at 60.
    if (placement == platform::TextPlaceCenter) left_ = area.left + (area.width() - width) / 2;
    if (placement == platform::TextPlaceRight) left_ = area.right - width;
  }

  int32_t xBefore(size_t character) const {
    // xBefore measures the prefix, so xBefore(0) is left_ and xBefore(text size) is where the text
    // ends.
    return left_ + platform::textWidth(context_, text_.substr(0, character).c_str());
  }

 private:
  platform::NativeContext context_;
  // This is a reference, so a TextLine must not outlive its string; drawEdit builds and uses it
  // within one call.
  const std::string& text_;
  int32_t left_;
};

void fillWith(platform::NativeContext context, const Rect& r, uint32_t color) {
  platform::NativeBrush brush = platform::createSolidBrush(color);
  platform::fillRect(context, r, brush);
  platform::deleteObject(brush);
}

}  // namespace

// The control in the colours its field asks for, with its text in its own font: the selection in
// inverted colours, otherwise a caret before the character it stands at.
void Screen::drawEdit(Window* edit) {
  platform::FontDescription description = edit->font;
  description.faceName = edit->fontFace.c_str();
  platform::NativeContext context = platform::windowContext(edit);
  platform::NativeFont font = platform::createFont(description);
  platform::NativeFont previousFont = platform::select(context, font);
  uint32_t ink = edit->editEvents->editInkColor();
  uint32_t paper = edit->editEvents->editPaperColor();
  const LineEditor& editor = edit->editor;
  Rect area{0, 0, edit->rect.width(), edit->rect.height()};
  // Paper covers the whole control first, erasing the previous text and caret.
  fillWith(context, area, paper);
  platform::setTextColor(context, ink);
  platform::setTransparentBackground(context, true);
  platform::drawText(context, editor.text().c_str(), area, edit->alignment);
  TextLine line(context, editor.text(), area, edit->alignment);
  // Equal selection ends mean nothing is selected. The caret is one pixel wide; in a control 20
  // high it runs from y 1 to 19.
  if (editor.selectionFirst() == editor.selectionLast()) {
    int32_t x = line.xBefore(editor.caret());
    fillWith(context, {x, area.top + caretInset, x + 1, area.bottom - caretInset}, ink);
  } else {
    Rect selected{line.xBefore(editor.selectionFirst()), area.top, line.xBefore(editor.selectionLast()), area.bottom};
    fillWith(context, selected, ink);
    platform::setTextColor(context, paper);
    // The selected part is redrawn in paper colour, left-placed from where it starts in the full
    // line, so it covers the same glyphs.
    std::string part = editor.text().substr(editor.selectionFirst(), editor.selectionLast() - editor.selectionFirst());
    platform::drawText(context, part.c_str(), selected, platform::TextPlaceLeft);
  }
  // The old font goes back in before the created one is deleted, so the context never holds a
  // deleted font.
  platform::select(context, previousFont);
  platform::deleteObject(font);
  platform::releaseWindowContext(edit, context);
}

}  // namespace headless
