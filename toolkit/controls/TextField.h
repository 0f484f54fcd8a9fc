#pragma once
#include <cstdint>

#include "platform/Platform.h"
#include "toolkit/controls/DisplayText.h"
#include "toolkit/controls/ValueDisplay.h"

// A value display that shows a text of its own and lets the user edit it: a click (or a double
// click, with EditOnDoubleClick) opens the platform's single-line edit control exactly over the
// field with all text selected; Enter or the loss of the keyboard focus closes it, stores the text
// and tells the listener when the user changed the text the box opened with. A field taken out of
// its frame (the editor closing) closes the box and drops what was typed.
class TextField : public ValueDisplay, private platform::EditControlEvents {
 public:
  // Write the text shown for the field's text.
  using TextConverter = void (*)(const char* text, DisplayText& shown);
  using TextConverterWithData = void (*)(const char* text, DisplayText& shown, void* data);

  // Texts longer than 255 characters are cut.
  TextField(Rect bounds, ValueListener* listener, int32_t tag, const char* text, Bitmap* background, int32_t style);
  ~TextField() override;

  void paint(Canvas* canvas) override;
  void onMouseDown(Canvas* canvas, Point where) override;
  // Ends editing: a text that differs from the one the box opened with is stored and the listener
  // hears of it; a box left as it opened changes nothing.
  void focusLost(Canvas* canvas) override;
  // Starts editing.
  void focusGained(Canvas* canvas) override;
  // Enter starts editing; the value typed reaches the host as one edit gesture.
  bool onKeyDown(Canvas* canvas, const platform::KeyEvent& key) override;
  bool attachedTo(View* container) override;
  bool detachedFrom(View* container) override;

  virtual void setFieldText(const char* newText);
  // Copies at most 255 characters and a terminator.
  virtual void fieldText(char* out);
  // Takes precedence over the plain text converter.
  virtual void setTextConverterWithData(TextConverterWithData routine, void* data);
  virtual void setTextConverter(TextConverter routine);

  // True for the second click of a pair within the double-click time; any other click starts a pair.
  bool isDoubleClick();

  platform::NativeBrush editBrush = nullptr;
  platform::NativeWindow editWindow = nullptr;
  platform::NativeFont editFont = nullptr;
  DisplayText text;
  // Tick counts wrap after 49 days; only their differences are compared.
  uint32_t lastClickTicks = 0;
  bool clickPending = false;
  uint32_t doubleClickTicks;
  TextConverter textConverter = nullptr;
  TextConverterWithData textConverterWithData = nullptr;

  // The typed text is read back through a buffer of this size: at most 254 characters.
  static constexpr int32_t editReadCapacity = 255;
  static constexpr uint32_t shortestDoubleClick = 250;

 private:
  void editingEnds() override;
  uint32_t editInkColor() override;
  uint32_t editPaperColor() override;
  void takeEditBrush(platform::NativeBrush brush) override;

  void readDoubleClickTime(platform::NativeWindow window);
  // Destroys the edit control and frees its font and brush.
  void releaseEditControl();
  DisplayText editControlText() const;
  // False when the listener's work closed the editor and the field with it.
  bool tellListenerOfChange(Canvas* canvas);
  void sendLooseFocusNotice();

  DisplayText textWhenOpened_;
  bool openedByKey_ = false;
};
