#pragma once

// The value a checking host fills an output with before a process call: a NaN of a pattern no
// processing produces, so that a frame the call left alone tells itself apart from any it wrote.
float outputCanary();
bool isOutputCanary(float sample);
