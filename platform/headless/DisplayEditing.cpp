/*
 * Gives the in-memory display an edit control: a child window holding a LineEditor, its placement
 * and its font, drawn at once and after each edit. The checking calls typeText, pressEditKey,
 * pressEnter, pressEscape and moveKeyboardFocusAway each act on openEdit, the newest live window
 * with edit events, and do nothing without one. The three ending calls report editingEnds to the
 * field, which reads the text back through readEditText.
 */
#include <algorithm>

#include "platform/headless/DisplayWindow.h"

// The edit control of the in-memory display and the user's keys in it.
namespace headless {

platform::NativeWindow Display::createEditControl(platform::NativeWindow parent, const Rect& area, const char* text,
                                                  platform::TextPlacement alignment,
                                                  const platform::FontDescription& font,
                                                  platform::EditControlEvents* events) {
  Window* above = windowOf(parent);
  if (above == nullptr || !above->alive) return nullptr;
  Rect rect = area;
  // The area is relative to the parent; a parent at (10,20) with area {5,5,105,25} gives
  // {15,25,115,45} on the display.
  rect.offsetBy(above->rect.left, above->rect.top);
  // No window events and no paint area, so paint delivery passes it by and drawEdit is its only
  // painter.
  auto* edit = new Window(front_, rect, "", nullptr, emptyRect());
  edit->editEvents = events;
  edit->editor = LineEditor(text);
  edit->alignment = alignment;
  edit->font = font;
  edit->fontFace = font.faceName ? font.faceName : "";
  // The face name lives on in fontFace; the caller's pointer is dropped, and drawEdit points back
  // at the copy.
  edit->font.faceName = nullptr;
  children_.push_back(edit);
  drawEdit(edit);
  return edit;
}

void Display::readEditText(platform::NativeWindow edit, char* text, int32_t capacity) {
  const std::string& shown = windowOf(edit)->editor.text();
  // One byte is kept for the terminator: text "hello" with capacity 4 gives "hel".
  size_t length = std::min(shown.size(), static_cast<size_t>(capacity - 1));
  shown.copy(text, length);
  text[length] = '\0';
}

Display::Window* Display::openEdit() const {
  // Searching from the back makes the most recently made live edit control win.
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    if ((*child)->alive && (*child)->editEvents) return *child;
  }
  return nullptr;
}

platform::NativeWindow Display::editControl() const { return openEdit(); }

std::string Display::editText() const {
  Window* edit = openEdit();
  return edit ? edit->editor.text() : std::string();
}

platform::TextPlacement Display::editAlignment() const {
  Window* edit = openEdit();
  return edit ? edit->alignment : platform::TextPlaceLeft;
}

std::string Display::editFontFace() const {
  Window* edit = openEdit();
  return edit ? edit->fontFace : std::string();
}

int32_t Display::editFontHeight() const {
  Window* edit = openEdit();
  return edit ? edit->font.height : 0;
}

void Display::typeText(const std::string& text) {
  Window* edit = openEdit();
  if (edit == nullptr) return;
  edit->editor.type(text);
  drawEdit(edit);
}

void Display::pressEditKey(EditKey key) {
  Window* edit = openEdit();
  if (edit == nullptr) return;
  edit->editor.press(key);
  drawEdit(edit);
}

void Display::pressEnter() {
  if (Window* edit = openEdit()) edit->editEvents->editingEnds();
}

// The control ends with the text it opened with, so its field sees nothing changed.
void Display::pressEscape() {
  Window* edit = openEdit();
  if (edit == nullptr) return;
  edit->editor.revert();
  edit->editEvents->editingEnds();
}

void Display::moveKeyboardFocusAway() {
  if (Window* edit = openEdit()) edit->editEvents->editingEnds();
}

// The control in the colours its field asks for, with its text in its own font.
void Display::drawEdit(Window* edit) {
  platform::FontDescription description = edit->font;
  description.faceName = edit->fontFace.c_str();
  platform::NativeContext context = platform::windowContext(edit);
  platform::NativeBrush paper = platform::createSolidBrush(edit->editEvents->editPaperColor());
  platform::NativeFont font = platform::createFont(description);
  // The previous font goes back into the context before the new one is deleted at the end.
  platform::NativeFont previousFont = platform::select(context, font);
  Rect area{0, 0, edit->rect.width(), edit->rect.height()};
  platform::fillRect(context, area, paper);
  platform::setTextColor(context, edit->editEvents->editInkColor());
  // Transparent, so the text leaves the paper fill around its letters.
  platform::setTransparentBackground(context, true);
  platform::drawText(context, edit->editor.text().c_str(), area, edit->alignment);
  platform::select(context, previousFont);
  platform::deleteObject(font);
  platform::deleteObject(paper);
  platform::releaseWindowContext(edit, context);
}

}  // namespace headless
