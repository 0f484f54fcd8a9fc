#pragma once
#include <cstddef>

namespace platform {

constexpr size_t shortcutPathSize = 1024;

// When `path` names a shortcut file (".lnk" from its last dot, in any letter case), replaces it by
// the short path of the shortcut's target and returns true. A path that is no shortcut, or one that
// cannot be resolved within half a second without asking the user, is left as it was.
bool resolveShortcut(char (&path)[shortcutPathSize]);

}  // namespace platform
