/*
 * Checks instance setup and teardown, and that instances of one module share nothing a host can
 * see. checkColdLoad loads the module on its own and runs before the shared load, while the
 * lifecycle checks use the shared module in the context. Independence is judged by processed audio
 * and by the text describeSettings builds.
 */
#include "checks/Validation.h"
#include "plugin/Opcodes.h"

namespace {

constexpr float checkRate = 44100.0f;
constexpr int32_t checkBlock = 256;
constexpr int warmRounds = 3;

// The host's picture of an effect's settings, to compare two instances.
std::string describeSettings(HostedEffect& effect) {
  // Program number and name, then each parameter's name, value and read-out, so any difference
  // shows in one string compare.
  std::string text = std::to_string(effect.dispatch(OP_GET_PROGRAM)) + " \"" + effect.readText(OP_GET_PROGRAM_NAME) + "\"";
  for (int32_t i = 0; i < effect.record()->paramCount; ++i) {
    text += ", " + effect.readText(OP_GET_PARAM_NAME, i) + "=" + std::to_string(effect.param(i)) + " (" +
            effect.readText(OP_GET_PARAM_TEXT, i) + ")";
  }
  return text;
}

void openAndClose(const LoadedModule& module, const std::string& path) {
  ToolHost host;
  auto effect = createEffect(module, host, path);
  effect->start(checkRate, checkBlock);
  effect->stop();
  // Any nonzero answer passes.
  if (effect->close() == 0) throw CheckFailure("the close opcode answered 0");
}

// Everything one instance is told, the other must not notice: settings, names, audio.
void checkInstancesIndependent(ValidationContext& context) {
  CheckedEffect changed(context, checkRate, checkBlock);
  CheckedEffect watched(context, checkRate, checkBlock);
  // watched and reference are started alike and fed the same input, while changed is renamed,
  // reprogrammed and automated. So watched must match reference sample for sample.
  CheckedEffect reference(context, checkRate, checkBlock);
  const int32_t params = changed->record()->paramCount;

  // A writable array, as the opcode takes a non-const pointer.
  char newName[] = "Renamed by validate";
  changed->dispatch(OP_SET_PROGRAM_NAME, 0, 0, newName);
  // Selects the last program, e.g. program 9 of 10.
  changed->dispatch(OP_SET_PROGRAM, 0, changed->record()->programCount - 1);
  ChannelBuffers changedInput = inputBuffersFor(*changed, checkBlock);
  ChannelBuffers sharedInput = inputBuffersFor(*watched, checkBlock);
  ChannelBuffers changedOutput = outputBuffersFor(*changed, checkBlock);
  ChannelBuffers watchedOutput = outputBuffersFor(*watched, checkBlock);
  ChannelBuffers referenceOutput = outputBuffersFor(*reference, checkBlock);
  // 64 blocks of 256 frames, each with fresh random values on every parameter of changed.
  for (int block = 0; block < 64; ++block) {
    for (int32_t i = 0; i < params; ++i) changed->setParam(i, context.uniform(0.0f, 1.0f));
    fillWithNoise(context, changedInput);
    fillWithNoise(context, sharedInput);
    processReplacing(*changed, changedInput, changedOutput, 0, checkBlock);
    processReplacing(*watched, sharedInput, watchedOutput, 0, checkBlock);
    processReplacing(*reference, sharedInput, referenceOutput, 0, checkBlock);
    requireIdentical(referenceOutput, watchedOutput, "block " + std::to_string(block) + " changed beside another instance");
  }
  if (describeSettings(*watched) != describeSettings(*reference)) {
    throw CheckFailure("settings changed beside another instance: " + describeSettings(*watched));
  }
}

}  // namespace

void checkColdLoad(const std::string& modulePath) {
  auto module = loadModule(modulePath);
  openAndClose(*module, modulePath);
}

void runLifecycleChecks(ValidationContext& context, ValidationReport& report) {
  report.run("open and close warm, " + std::to_string(warmRounds) + " times", [&] {
    for (int round = 0; round < warmRounds; ++round) openAndClose(context.module, context.modulePath);
  });
  report.run("two instances side by side stay independent", [&] { checkInstancesIndependent(context); });
}
