/*
 * Loads the module once per process; a load failure reports its error and returns null.
 */
#include "TestHost.h"

#include <gtest/gtest.h>

ModuleMain TestHost::entry() {
  static LoadedModule module(pathBesideExecutable(moduleFileName));
  EXPECT_NE(module.entry(), nullptr) << module.error();
  return module.entry();
}
