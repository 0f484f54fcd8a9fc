#pragma once

// Every backend counts what it makes and frees here, so tests can see leaks on either one.
namespace platform {
void countNativeObjectMade();
void countNativeObjectFreed();
}  // namespace platform
