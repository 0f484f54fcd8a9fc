/*
 * Validates the chosen module, seeded from the options or, failing that, randomly.
 */
#include <random>

#include "Commands.h"
#include "EffectModule.h"
#include "checks/Validate.h"

int runValidate(const Options& options) {
  return validateModule(chosenModulePath(options), options.seed.value_or(std::random_device{}()),
                        options.editorFuzzSeeds);
}
