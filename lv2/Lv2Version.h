#pragma once
#include "core/Version.h"

// LV2 reads a minor version that is odd or zero as a development release, which hosts and linters
// flag as unstable, so the project's version is mapped onto LV2's rather than copied: minor m is
// LV2's 2 (m + 1), even, never zero and growing with m; the patch is LV2's micro version. The
// major version is the plug-in's URI.
constexpr int lv2MinorVersion = 2 * (versionMinor + 1);
constexpr int lv2MicroVersion = versionPatch;
static_assert(lv2MinorVersion > 0 && lv2MinorVersion % 2 == 0, "LV2 calls only an even, non-zero minor version stable");
