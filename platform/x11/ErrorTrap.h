#pragma once
#include <X11/Xlib.h>

// Catches the X errors of one connection while it lives, and gives the process back the error
// handler it had before it ends: a plug-in must not leave its handler installed in a host. Errors
// of other connections go to that previous handler as before.
namespace x11 {

class ErrorTrap {
 public:
  explicit ErrorTrap(::Display* connection);
  // Waits for the server to answer everything sent so far, then puts the previous handler back.
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server's answers; true when any request of the connection failed so far.
  bool failed();

 private:
  ::Display* connection_;
  ErrorTrap* outer_;
  int (*previous_)(::Display*, XErrorEvent*);
  bool failed_ = false;

  static int record(::Display* connection, XErrorEvent* error);
  static ErrorTrap* innermost;
};

}  // namespace x11
