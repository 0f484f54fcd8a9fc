/*
 * Edits a single line of text with an anchor and a caret, and the selection is the range between
 * them. Construction selects all of the text. Typing and the two delete keys erase the selection
 * first. Every caret move collapses the selection, and a saved copy of the opening text lets
 * revert restore it.
 */
#include "platform/headless/LineEditor.h"

#include <algorithm>
#include <utility>

namespace headless {

// original_ and text_ are declared in that order, so original_ copies the text before it is moved.
// caret_ then reads the moved-in text_: anchor 0 with caret at the end selects everything.
LineEditor::LineEditor(std::string text)
    : original_(text), text_(std::move(text)), anchor_(0), caret_(text_.size()) {}

size_t LineEditor::selectionFirst() const { return std::min(anchor_, caret_); }
size_t LineEditor::selectionLast() const { return std::max(anchor_, caret_); }

void LineEditor::eraseSelection() {
  size_t first = selectionFirst();
  text_.erase(first, selectionLast() - first);
  anchor_ = caret_ = first;
}

// A caret that moves without Shift leaves no selection behind.
void LineEditor::moveCaret(size_t to) { anchor_ = caret_ = std::min(to, text_.size()); }

void LineEditor::type(const std::string& typed) {
  eraseSelection();
  text_.insert(caret_, typed);
  moveCaret(caret_ + typed.size());
}

// With a selection, Backspace and Delete remove it and the arrows end it at its own side.
void LineEditor::press(EditKey key) {
  bool selected = hasSelection();
  switch (key) {
    case EditKey::Backspace:
      // With no selection, Backspace selects the one character before the caret and erases it; at
      // caret 0 it does nothing.
      if (!selected && caret_ > 0) anchor_ = caret_ - 1;
      eraseSelection();
      break;
    case EditKey::Delete:
      if (!selected && caret_ < text_.size()) anchor_ = caret_ + 1;
      eraseSelection();
      break;
    case EditKey::Left:
      moveCaret(selected ? selectionFirst() : (caret_ > 0 ? caret_ - 1 : 0));
      break;
    case EditKey::Right:
      // Right may step past the end; moveCaret clamps it to the text size.
      moveCaret(selected ? selectionLast() : caret_ + 1);
      break;
    case EditKey::Home:
      moveCaret(0);
      break;
    case EditKey::End:
      moveCaret(text_.size());
      break;
  }
}

void LineEditor::revert() {
  text_ = original_;
  // Unlike a newly opened control, the reverted text is left unselected with the caret at its end.
  moveCaret(text_.size());
}

}  // namespace headless
