#include <windows.h>

#include "platform/ModuleInstance.h"

// Called at every attach and detach; the toolkit needs the handle for resources and its window class.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  moduleInstance = instance;
  return TRUE;
}
