/*
 * Keeps a stack of live traps, innermost first, linked through outer_, all sharing the one handler
 * record(). Each trap restores the stack top and handler it found, so traps must end in reverse
 * order of creation.
 */
#include "platform/x11/ErrorTrap.h"

namespace x11 {

ErrorTrap* ErrorTrap::innermost = nullptr;

ErrorTrap::ErrorTrap(::Display* connection)
    : connection_(connection), outer_(innermost), previous_(XSetErrorHandler(&ErrorTrap::record)) {
  innermost = this;
}

ErrorTrap::~ErrorTrap() {
  // Syncing before unlinking lets errors of requests already sent reach this trap.
  XSync(connection_, False);
  innermost = outer_;
  XSetErrorHandler(previous_);
}

bool ErrorTrap::failed() {
  XSync(connection_, False);
  return failed_;
}

int ErrorTrap::record(::Display* connection, XErrorEvent* error) {
  for (ErrorTrap* trap = innermost; trap != nullptr; trap = trap->outer_) {
    if (trap->connection_ == connection) {
      trap->failed_ = true;
      return 0;
    }
  }
  // No trap is watching this connection, so the handler from before the whole stack gets the
  // error.
  ErrorTrap* outermost = innermost;
  while (outermost->outer_ != nullptr) outermost = outermost->outer_;
  return outermost->previous_ ? outermost->previous_(connection, error) : 0;
}

}  // namespace x11
