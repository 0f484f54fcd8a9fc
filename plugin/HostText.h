#pragma once
#include <cstddef>

// Texts cross the interface in buffers the host owns and sizes; no text the module writes there is
// longer than this, NUL included (a program name of 64 characters is the longest).
constexpr size_t hostTextCapacity = 65;

// Copies source into a host buffer, cut to hostTextCapacity; a null buffer is left alone.
void writeHostText(char* text, const char* source);

// Writes value with "%d" (or the given printf integer format), cut to capacity bytes.
void writeHostInt(char* text, long long value, const char* format = "%lld", size_t capacity = hostTextCapacity);

// Writes value in at most eight characters, with a '.' as decimal mark whatever the locale.
void writeFixedWidth8(double value, char* text);
