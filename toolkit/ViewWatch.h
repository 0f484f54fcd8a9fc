#pragma once
#include <utility>

class Frame;
class View;

// Watches a view across a call that leaves it: to a listener, or to the host through the editor
// (an edit gesture, an automation), or into a native menu's loop. The host may close the editor
// there, which detaches and destroys the view and its frame. Code that goes on after such a call
// first asks survived(), and when it is false returns without touching the view or its frame.
// Watches live on the stack; a view tells those watching it when it is destroyed.
class ViewWatch {
 public:
  explicit ViewWatch(View* view);
  ~ViewWatch();
  ViewWatch(const ViewWatch&) = delete;
  ViewWatch& operator=(const ViewWatch&) = delete;

  // The view still exists and is still in the frame it was in when the watch began.
  bool survived() const;

 private:
  friend class View;

  View* view_;
  Frame* frame_;
  ViewWatch* next_;
};

// Runs `call` under a watch of `view`; false when the view did not survive it.
template <typename Call>
bool survives(View* view, Call&& call) {
  ViewWatch watch(view);
  std::forward<Call>(call)();
  return watch.survived();
}
