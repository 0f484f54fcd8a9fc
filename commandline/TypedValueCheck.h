#pragma once
#include <string>

// Whether a value typed with --set came back, in the module's read-out, as what the user wrote: a
// number as about that number (read-outs may truncate to their last digit), a word ("On",
// "Stereo") as that word. A module reads text its own way; "Sync=On" may well read as 0.
bool readsAsTyped(const std::string& typed, const std::string& readOut, const std::string& unit);
