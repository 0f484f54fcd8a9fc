// The line editor both native displays edit read-outs with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/LineEditor.h"

namespace {

using headless::EditKey;
using headless::LineEditor;

// One user action: text to type, or a key when the text is empty.
struct Action {
  std::string typed;
  // Read only when typed is empty.
  EditKey key;
};

Action typed(std::string text) { return {std::move(text), EditKey::End}; }
Action key(EditKey k) { return {"", k}; }

struct Case {
  const char* what;
  std::vector<Action> actions;
  std::string text;
  // Expected caret position in the final text.
  size_t caret;
};

TEST(LineEditor, EditsAsASingleLineControlDoes) {
  // Every case starts from "50%" fully selected, so the first key or text acts on the whole
  // selection. Left leaves the caret at 0 and Right at 3.
  const std::vector<Case> cases{
      {"typing replaces the text selected on opening", {typed("42")}, "42", 2},
      {"Backspace first removes the whole selection", {key(EditKey::Backspace)}, "", 0},
      {"Delete first removes the whole selection", {key(EditKey::Delete)}, "", 0},
      {"Left ends the selection at its start", {key(EditKey::Left), typed("-")}, "-50%", 1},
      {"Right ends the selection at its end", {key(EditKey::Right), typed("!")}, "50%!", 4},
      {"Home then typing inserts at the front", {key(EditKey::Home), typed("1")}, "150%", 1},
      {"End then Backspace removes the last character", {key(EditKey::End), key(EditKey::Backspace)}, "50", 2},
      {"Delete at the front removes the first character",
       {key(EditKey::Home), key(EditKey::Delete)}, "0%", 0},
      {"Backspace at the front does nothing", {key(EditKey::Home), key(EditKey::Backspace)}, "50%", 0},
      {"Delete at the end does nothing", {key(EditKey::End), key(EditKey::Delete)}, "50%", 3},
      {"Left stops at the front", {key(EditKey::Home), key(EditKey::Left), typed("x")}, "x50%", 1},
      {"Right stops at the end", {key(EditKey::End), key(EditKey::Right), typed("x")}, "50%x", 4},
      {"typing after a caret move inserts in the middle",
       {key(EditKey::End), key(EditKey::Left), typed(".5")}, "50.5%", 4},
  };
  for (const Case& c : cases) {
    // A fresh editor for each case keeps the cases independent; each opens with characters 0 to 3
    // selected.
    LineEditor editor("50%");
    for (const Action& action : c.actions) {
      // An empty typed string picks the key branch, so no case can type an empty string.
      if (action.typed.empty()) {
        editor.press(action.key);
      } else {
        editor.type(action.typed);
      }
    }
    EXPECT_EQ(editor.text(), c.text) << c.what;
    EXPECT_EQ(editor.caret(), c.caret) << c.what;
    // After any key or typing, the selection must be empty, first equal to last.
    EXPECT_EQ(editor.selectionFirst(), editor.selectionLast()) << c.what << ": nothing stays selected";
  }
}

TEST(LineEditor, OpensWithAllOfItsTextSelectedAndRevertsToIt) {
  LineEditor editor("1/8 T");
  EXPECT_EQ(editor.selectionFirst(), 0u);
  // selectionLast is one past the last selected character; "1/8 T" has five characters.
  EXPECT_EQ(editor.selectionLast(), 5u);
  editor.type("3");
  editor.press(EditKey::Home);
  // revert brings back the text given on opening, even after typing and a caret move.
  editor.revert();
  EXPECT_EQ(editor.text(), "1/8 T");
}

}  // namespace
