/*
 * Holds the module's instance handle, null until the loader writes it.
 */
#include "platform/ModuleInstance.h"

void* moduleInstance = nullptr;
