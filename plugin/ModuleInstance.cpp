/*
 * Defines the module-wide instance pointer, which starts out null.
 */
#include "plugin/ModuleInstance.h"

void* moduleInstance = nullptr;
