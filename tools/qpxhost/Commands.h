#pragma once
#include "Arguments.h"

// Each returns the process's exit code and throws ToolError for failures it cannot report itself.
int runVersion(const Options& options);
int runInfo(const Options& options);
int runRender(const Options& options);
int runValidate(const Options& options);
int runSnapshot(const Options& options);
