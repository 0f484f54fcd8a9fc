#pragma once

// The module's own instance handle, written once when the operating system loads the module.
extern void* moduleInstance;
