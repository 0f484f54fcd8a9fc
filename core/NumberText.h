#pragma once

// Reads the number a text begins with, as "%f" would in the C locale, whatever locale the host
// process has set. Returns false when the text does not begin with a number.
bool readLeadingNumber(const char* text, double& value);
