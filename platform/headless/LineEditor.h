#pragma once
#include <cstddef>
#include <string>

// The text of a single-line edit control while the user edits it: the caret, the selected part and
// the keys a line editor knows. The in-memory display and the X11 display both edit through it.
namespace headless {

enum class EditKey { Backspace, Delete, Left, Right, Home, End };

class LineEditor {
 public:
  // All of the text selected, as a control opens.
  explicit LineEditor(std::string text = "");

  const std::string& text() const { return text_; }
  size_t caret() const { return caret_; }
  // The selected characters as [first, last); empty when nothing is selected.
  size_t selectionFirst() const;
  size_t selectionLast() const;

  // Replaces the selection, or inserts at the caret.
  void type(const std::string& typed);
  void press(EditKey key);
  // Back to the text the control opened with, as Escape leaves it.
  void revert();

 private:
  bool hasSelection() const { return anchor_ != caret_; }
  void eraseSelection();
  void moveCaret(size_t to);

  std::string original_;
  std::string text_;
  size_t anchor_;
  size_t caret_;
};

}  // namespace headless
